#pragma once
// The full-edition panel: hidden until opened, raised one view height into place when opened and
// put back when closed.
#include "engine/api/Core.h"

namespace tw {

class UIGetFullVersionManager : public Component {
public:
    /// How far the panel rises when it opens, in world units (one view height).
    static constexpr float RISE = 320.0f;
    static constexpr float OPEN_DEPTH = -5.0f;

    void OnCreate() override;
    void OpenPanel();
    void ClosePanel();

private:
    Placement* _rect = nullptr;
    Vec2 _panelInitPosition;
};

}  // namespace tw
