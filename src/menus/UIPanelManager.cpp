/*
 * Keeps one current panel and swaps it for a named one by a sideways slide. The panels are indexed
 * by object name before the first frame, then a reset places them and picks the starting one;
 * enabling the component later repeats that reset. Opening a panel blocks UI input and starts a
 * routine that moves both panels a little each frame, makes the new one current and unblocks
 * input.
 */
#include "menus/UIPanelManager.h"

#include <cmath>

#include "gameplay/GameDataManager.h"
#include "engine/api/Log.h"
#include "engine/api/Ui.h"

namespace tw {

namespace {
/// The slide ends once the incoming panel is this close to its place.
constexpr float ARRIVED_DISTANCE = 1.0f;

UiRect& RectOf(SceneObject& panel) { return *panel.Get<UiRect>(); }
}  // namespace

void UIPanelManager::BeforeFirstFrame() {
    _initPanelName = panelList.at(0)->Name();
    _endGamePanelName = panelList.at(1)->Name();
    _panelDictionary = std::make_unique<std::map<std::string, SceneObject*>>();
    for (const Ref<SceneObject>& panel : panelList) {
        // For a repeated name emplace keeps the first panel, so the later one can't be opened by
        // name.
        if (!_panelDictionary->emplace(panel->Name(), panel.get()).second)
            LogError("Menu: two panels named '%s'; give each menu panel its own name", panel->Name().c_str());
    }
    InitValues();
}

void UIPanelManager::OnEnabled() {
    // Without the map, built in BeforeFirstFrame, InitValues would have nothing to look the
    // starting panel up in.
    if (_panelDictionary) InitValues();
}

void UIPanelManager::OnDisabled() {
    StopAllRoutines();
    // A slide cut off here would otherwise leave UI input blocked.
    if (_sliding) EventSystemSetActive(true);
    _sliding = false;
}

void UIPanelManager::InitValues() {
    for (const Ref<SceneObject>& panel : panelList) {
        panel->Hide();
        UiRect& rect = RectOf(*panel);
        rect.SetAnchoredPosition({-rect.Width(), rect.AnchoredPosition().y});
    }
    GameDataManager* data = GameDataManager::Instance();
    if (data && data->endGame) {
        _initPanel = _panelDictionary->at(_endGamePanelName);
        // Used up here, so the next reset shows the initial panel unless the flag is set again.
        data->endGame = false;
    } else {
        _initPanel = _panelDictionary->at(_initPanelName);
    }
    _initPanel->Show();
    _currentPanel = _initPanel;
    RectOf(*_initPanel).SetAnchoredPosition({0.0f, 0.0f});
}

void UIPanelManager::OpenPanel(const std::string& nextPanel) {
    const auto found = _panelDictionary->find(nextPanel);
    if (found == _panelDictionary->end()) {
        LogWarning("Menu: no panel named '%s'; check the button that opens it", nextPanel.c_str());
        return;
    }
    // Sliding a panel against itself would never end and keep input blocked.
    if (found->second == _currentPanel.get()) return;
    _nextPanel = found->second;
    _nextPanel->Show();
    EventSystemSetActive(false);
    _sliding = true;
    StartRoutine(PanelAnimation());
}

void UIPanelManager::EventSystemSetActive(bool interactivity) {
    if (eventSystem) eventSystem->SetShown(interactivity);
}

Routine UIPanelManager::PanelAnimation() {
    const auto outDirection = static_cast<float>(_direction);
    const float inDirection = -outDirection;
    UiRect& in = RectOf(*_nextPanel);
    UiRect& out = RectOf(*_currentPanel);
    // With direction 1 and a width of 200 the new panel starts at -200 while the old one heads for
    // 200. Direction 0 starts it at 0, so the loop is skipped and the panels swap at once.
    in.SetAnchoredPosition({in.Width() * inDirection, in.AnchoredPosition().y});
    // The remaining distance shrinks by a fixed fraction: at speed 0.2, 200 units take 24 frames
    // to come within 1.
    while (std::fabs(in.AnchoredPosition().x) > ARRIVED_DISTANCE) {
        in.SetAnchoredPosition({math::Lerp(in.AnchoredPosition().x, 0.0f, speed), in.AnchoredPosition().y});
        out.SetAnchoredPosition(
            {math::Lerp(out.AnchoredPosition().x, out.Width() * outDirection, speed), out.AnchoredPosition().y});
        co_await NextFrame();
    }
    in.SetAnchoredPosition({0.0f, 0.0f});
    out.SetAnchoredPosition({out.Width(), 0.0f});
    EventSystemSetActive(true);
    // Hiding comes before the reassignment below, which would otherwise make this hide the new
    // panel.
    _currentPanel->Hide();
    _currentPanel = _nextPanel;
    _sliding = false;
}

}  // namespace tw
