#include "menus/UIPanelManager.h"

#include <cmath>

#include "gameplay/GameDataManager.h"
#include "platform/Log.h"
#include "platform/UI.h"

namespace tw {

namespace {
/// The slide ends once the incoming panel is this close to its place.
constexpr float ARRIVED_DISTANCE = 1.0f;

RectTransform& RectOf(GameObject& panel) { return *panel.GetComponent<RectTransform>(); }
}  // namespace

void UIPanelManager::Start() {
    _initPanelName = panelList.at(0)->name();
    _endGamePanelName = panelList.at(1)->name();
    _panelDictionary = std::make_unique<std::map<std::string, GameObject*>>();
    for (const Ref<GameObject>& panel : panelList) {
        if (!_panelDictionary->emplace(panel->name(), panel.get()).second)
            LogError("Menu: two panels named '%s'; give each menu panel its own name", panel->name().c_str());
    }
    InitValues();
}

void UIPanelManager::OnEnable() {
    if (_panelDictionary) InitValues();
}

void UIPanelManager::OnDisable() {
    StopAllCoroutines();
    // A slide cut off here would otherwise leave UI input blocked.
    if (_sliding) EventSystemSetActive(true);
    _sliding = false;
    _panelAnimation = nullptr;
}

void UIPanelManager::InitValues() {
    for (const Ref<GameObject>& panel : panelList) {
        panel->SetActive(false);
        RectTransform& rect = RectOf(*panel);
        rect.SetAnchoredPosition({-rect.width(), rect.anchoredPosition().y});
    }
    GameDataManager* data = GameDataManager::Instance();
    if (data && data->endGame) {
        _initPanel = _panelDictionary->at(_endGamePanelName);
        data->endGame = false;
    } else {
        _initPanel = _panelDictionary->at(_initPanelName);
    }
    _initPanel->SetActive(true);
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
    _nextPanel->SetActive(true);
    EventSystemSetActive(false);
    _sliding = true;
    _panelAnimation = StartCoroutine(PanelAnimation());
}

void UIPanelManager::EventSystemSetActive(bool interactivity) {
    if (eventSystem) eventSystem->SetActive(interactivity);
}

Routine UIPanelManager::PanelAnimation() {
    const auto outDirection = static_cast<float>(_direction);
    const float inDirection = -outDirection;
    RectTransform& in = RectOf(*_nextPanel);
    RectTransform& out = RectOf(*_currentPanel);
    in.SetAnchoredPosition({in.width() * inDirection, in.anchoredPosition().y});
    while (std::fabs(in.anchoredPosition().x) > ARRIVED_DISTANCE) {
        in.SetAnchoredPosition({Mathf::Lerp(in.anchoredPosition().x, 0.0f, speed), in.anchoredPosition().y});
        out.SetAnchoredPosition(
            {Mathf::Lerp(out.anchoredPosition().x, out.width() * outDirection, speed), out.anchoredPosition().y});
        co_await NextFrame();
    }
    in.SetAnchoredPosition({0.0f, 0.0f});
    out.SetAnchoredPosition({out.width(), 0.0f});
    EventSystemSetActive(true);
    _currentPanel->SetActive(false);
    _currentPanel = _nextPanel;
    _sliding = false;
}

}  // namespace tw
