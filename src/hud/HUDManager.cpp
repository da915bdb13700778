#include "hud/HUDManager.h"

#include "audio/SoundManager.h"
#include "gameplay/GameDataManager.h"
#include "gameplay/GamePlayManager.h"
#include "hud/HUD_LevelData.h"
#include "hud/ShowScoreManager.h"
#include "hud/TK2_Score.h"
#include "hud/TK2_Timer_DigitalCountDown.h"
#include "platform/Log.h"
#include "platform/UI.h"
#include "util/TK2_SwitchTk2Sprite.h"

namespace tw {

namespace {
void CollectRenderers(GameObject& object, std::vector<Renderer*>& out) {
    for (const auto& c : object.components())
        if (Renderer* r = c->AsRenderer()) out.push_back(r);
    for (GameObject* child : object.children()) CollectRenderers(*child, out);
}
}  // namespace

HUDManager* HUDManager::Instance() { return SingletonInstance<HUDManager>(); }

void HUDManager::Start() {
    for (const Ref<GameObject>& p : panelList) {
        _currentPanel = p->GetComponent<RectTransform>();
        _currentPanel->SetAnchoredPosition({-_currentPanel->width(), _currentPanel->anchoredPosition().y});
        _Panels[p->name()] = _currentPanel;
        p->SetActive(false);
    }
    if (_currentPanel) _initPanelPosition = _currentPanel->anchoredPosition();
    for (const Ref<GameObject>& i : itemsList) _Items[i->name()] = i.get();
    itemsList.clear();
    _hudRing = GetComponentInChildren<Image>();
    if (_hudRing) _hudRing->fillAmount = 0.0f;
    HUDControlsResetVisibility();
}

void HUDManager::OnEnable() {
    GamePlayManager* gameplay = GamePlayManager::Instance();
    if (!gameplay) return;
    gameplay->TileIdEvent.Subscribe(this, &HUDManager::TileIdEffect);
    gameplay->GamePlayEvent.Subscribe(this, &HUDManager::UpdateHUD);
}

void HUDManager::OnDisable() {
    ResetItemPositions();
    if (GamePlayManager* gameplay = GamePlayManager::Instance()) {
        gameplay->TileIdEvent.Unsubscribe(this, &HUDManager::TileIdEffect);
        gameplay->GamePlayEvent.Unsubscribe(this, &HUDManager::UpdateHUD);
    }
    StopAllCoroutines();
}

RectTransform* HUDManager::panel(const std::string& name) const {
    const auto it = _Panels.find(name);
    return it == _Panels.end() ? nullptr : it->second;
}

void HUDManager::SwitchPanel(const std::string& currentPanel, bool panelSwitch) {
    RectTransform* rect = panel(currentPanel);
    if (!rect) {
        LogWarning("HUD: no panel named '%s' in the scene; add it to the HUD's panel list",
                   currentPanel.c_str());
        return;
    }
    rect->gameObject()->SetActive(panelSwitch);
    rect->SetAnchoredPosition(panelSwitch ? Vector2{} : _initPanelPosition);
    if (currentPanel == GameDataManager::PANEL_LEVELDATA)
        rect->GetComponent<HUD_LevelData>()->CheckLevelData();
}

void HUDManager::ResetPanels() {
    for (auto& [name, rect] : _Panels) {
        rect->gameObject()->SetActive(false);
        rect->SetAnchoredPosition(_initPanelPosition);
    }
}

void HUDManager::ShowScorePanel() {
    countDownTimer->StopCountDown();
    SwitchPanel(GameDataManager::PANEL_SHOW_SCORE, true);
    ShowScoreManager::Instance()->InitShowScore();
}

void HUDManager::UpdateHUD(GamePlayState gamePlayState) {
    switch (gamePlayState) {
        case GamePlayState::MAP_LOADED:
            SetCountDownTimer();
            score->UpdateScore(GameDataManager::Instance()->currentScore);
            break;
        case GamePlayState::START_LEVEL:
            countDownTimer->StartCountDown();
            break;
        case GamePlayState::UPDATE_SCORE:
            score->UpdateScore(GameDataManager::Instance()->currentScore);
            break;
        default:
            break;
    }
}

void HUDManager::SetCountDownTimer() {
    countDownTimer->StopCountDown();
    countDownTimer->SetCurrentSeconds(countDownTimer->amountOfSeconds);
    countDownTimer->amountOfSeconds = GameDataManager::Instance()->currentLevelDurationInSeconds;
    countDownTimer->UpdateCountDown();
}

std::vector<Renderer*> HUDManager::ControlRenderers() const {
    std::vector<Renderer*> out;
    if (RectTransform* controls = panel(GameDataManager::PANEL_CONTROLS))
        for (GameObject* child : controls->gameObject()->children()) CollectRenderers(*child, out);
    return out;
}

void HUDManager::SwitchControlButtons() {
    for (const Ref<Button>& button : buttonsSwitchOnOffControls)
        button->GetComponent<TK2_SwitchTk2Sprite>()->ChangeTk2Sprite();
}

void HUDManager::HUDControlsDirection(float direction) {
    RectTransform* controls = panel(GameDataManager::PANEL_CONTROLS);
    if (!controls) return;
    Transform& t = controls->transform();
    Vector3 scale = t.localScale();
    scale.x = direction == 1.0f ? 1.0f : scale.x * direction;
    t.SetLocalScale(scale);
}

void HUDManager::HUDControlsSwitchVisible() {
    SwitchControlButtons();
    for (Renderer* r : ControlRenderers()) r->SetEnabled(!r->enabled());
}

void HUDManager::HUDControlsResetVisibility() {
    const std::vector<Renderer*> renderers = ControlRenderers();
    if (renderers.empty() || !renderers.front()->enabled()) return;
    SwitchControlButtons();
    for (Renderer* r : renderers) r->SetEnabled(false);
}

void HUDManager::Play(SoundAssets sound) {
    if (SoundManager* manager = SoundManager::Instance()) manager->PlaySingle(sound);
}

}  // namespace tw
