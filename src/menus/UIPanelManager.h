#pragma once
// The menu's panels: one shown at a time, the next one slid in sideways while the current one
// slides out, with all UI input blocked during the slide.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/api/Core.h"

namespace tw {

class UiRect;

class UIPanelManager : public Component {
public:
    /// The UI input system's object; hidden while panels slide.
    Ref<SceneObject> eventSystem;
    /// Fraction of the remaining distance covered per frame (0 < speed <= 1).
    float speed = 0.2f;
    /// Element 0 the initial panel, element 1 the end-of-game panel.
    std::vector<Ref<SceneObject>> panelList;

    void BeforeFirstFrame() override;
    void OnEnabled() override;
    void OnDisabled() override;

    /// +1: both panels move right (the new one comes in from the left); -1: both move left.
    void SetDirection(int direction) { _direction = direction; }
    /// Slides to the named panel; ignored when it is already the current panel.
    void OpenPanel(const std::string& nextPanel);
    void EventSystemSetActive(bool interactivity);
    /// Hides every panel a width to the left and shows the initial (or end-of-game) panel at (0, 0).
    void InitValues();
    Routine PanelAnimation();

    SceneObject* currentPanel() const { return _currentPanel.get(); }
    bool sliding() const { return _sliding; }

private:
    std::unique_ptr<std::map<std::string, SceneObject*>> _panelDictionary;
    std::string _initPanelName;
    std::string _endGamePanelName;
    Ref<SceneObject> _initPanel;
    Ref<SceneObject> _currentPanel;
    Ref<SceneObject> _nextPanel;
    int _direction = 0;
    bool _sliding = false;
};

}  // namespace tw
