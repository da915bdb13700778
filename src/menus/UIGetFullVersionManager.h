#pragma once
// The full-edition panel: hidden until opened, raised one view height into place when opened and
// put back when closed.
#include "platform/Core.h"

namespace tw {

class UIGetFullVersionManager : public Component {
public:
    /// How far the panel rises when it opens, in world units (one view height).
    static constexpr float RISE = 320.0f;
    static constexpr float OPEN_DEPTH = -5.0f;

    void Awake() override;
    void OpenPanel();
    void ClosePanel();

private:
    Transform* _rect = nullptr;
    Vector2 _panelInitPosition;
};

}  // namespace tw
