/*
 * Keeps the HUD in step with the level: GamePlayEvent drives the score and countdown through
 * UpdateHUD, and TileIdEvent brings in collected items. BeforeFirstFrame turns the lists set on
 * the scene object into maps by name, which the panel, item and control-hint methods then look up,
 * so it has to run before them. Panels change place and visibility at once, without a routine.
 * OnDisabled ends the item flights and the routines still running.
 */
#include "hud/HUDManager.h"

#include "audio/SoundManager.h"
#include "gameplay/GameDataManager.h"
#include "gameplay/GamePlayManager.h"
#include "hud/HUD_LevelData.h"
#include "hud/ShowScoreManager.h"
#include "hud/ScoreText.h"
#include "hud/CountDownTimer.h"
#include "engine/api/Log.h"
#include "engine/api/Ui.h"
#include "util/SpriteSwitch.h"

namespace tw {

namespace {
// Goes depth first, an object's own renderers before those of its children; the order matters
// because HUDControlsResetVisibility judges by the first one.
void CollectRenderers(SceneObject& object, std::vector<Renderer*>& out) {
    for (const auto& c : object.Components())
        if (Renderer* r = c->AsRenderer()) out.push_back(r);
    for (SceneObject* child : object.Children()) CollectRenderers(*child, out);
}
}  // namespace

HUDManager* HUDManager::Instance() { return SingletonInstance<HUDManager>(); }

void HUDManager::BeforeFirstFrame() {
    for (const Ref<SceneObject>& p : panelList) {
        _currentPanel = p->Get<UiRect>();
        _currentPanel->SetAnchoredPosition({-_currentPanel->Width(), _currentPanel->AnchoredPosition().y});
        _Panels[p->Name()] = _currentPanel;
        p->Hide();
    }
    // After the loop _currentPanel is the last listed panel, and its parked place becomes the
    // shared one: a width of 640 gives x = -640.
    if (_currentPanel) _initPanelPosition = _currentPanel->AnchoredPosition();
    for (const Ref<SceneObject>& i : itemsList) _Items[i->Name()] = i.get();
    // Emptied because the same list later holds the items in flight; entries left here would fly
    // to the slot along with the first pickup.
    itemsList.clear();
    _hudRing = FindBelow<UiImage>();
    if (_hudRing) _hudRing->fillAmount = 0.0f;
    // Comes after the panel map is filled, since the hints are found through it.
    HUDControlsResetVisibility();
}

void HUDManager::OnEnabled() {
    GamePlayManager* gameplay = GamePlayManager::Instance();
    if (!gameplay) return;
    gameplay->TileIdEvent.Connect(this, &HUDManager::TileIdEffect);
    gameplay->GamePlayEvent.Connect(this, &HUDManager::UpdateHUD);
}

void HUDManager::OnDisabled() {
    // Items in flight go to the dock or slot first, then ResetItemPositions moves all mapped items
    // to the parking position. In the other order those in flight would end up back at the dock or
    // slot.
    ForgetItemsInFlight();
    ResetItemPositions();
    StopAllRoutines();
}

UiRect* HUDManager::panel(const std::string& name) const {
    const auto it = _Panels.find(name);
    return it == _Panels.end() ? nullptr : it->second;
}

void HUDManager::SwitchPanel(const std::string& currentPanel, bool panelSwitch) {
    UiRect* rect = panel(currentPanel);
    if (!rect) {
        LogWarning("HUD: no panel named '%s' in the scene; add it to the HUD's panel list",
                   currentPanel.c_str());
        return;
    }
    rect->Owner()->SetShown(panelSwitch);
    rect->SetAnchoredPosition(panelSwitch ? Vec2{} : _initPanelPosition);
    if (currentPanel == GameDataManager::PANEL_LEVELDATA)
        rect->Get<HUD_LevelData>()->CheckLevelData();
}

void HUDManager::ResetPanels() {
    for (auto& [name, rect] : _Panels) {
        rect->Owner()->Hide();
        rect->SetAnchoredPosition(_initPanelPosition);
    }
}

void HUDManager::ShowScorePanel() {
    countDownTimer->StopCountDown();
    SwitchPanel(GameDataManager::PANEL_SHOW_SCORE, true);
    ShowScoreManager::Instance()->InitShowScore();
}

// MAP_LOADED only prepares the clock and the score display; the count itself starts with
// START_LEVEL. Items in flight are dropped both at the goal and when the map goes, since a level
// can end either way.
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
        case GamePlayState::IN_GOAL:
            // The time bonus is what the clock showed at the goal.
            countDownTimer->StopCountDown();
            ForgetItemsInFlight();
            break;
        case GamePlayState::MAP_DESTROYED:
            ForgetItemsInFlight();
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
    // Starts at the panel's children, so a renderer on the panel object itself is not switched
    // with the hints. The result is empty when there is no controls panel.
    std::vector<Renderer*> out;
    if (UiRect* controls = panel(GameDataManager::PANEL_CONTROLS))
        for (SceneObject* child : controls->Owner()->Children()) CollectRenderers(*child, out);
    return out;
}

void HUDManager::SwitchControlButtons() {
    for (const Ref<Button>& button : buttonsSwitchOnOffControls)
        button->Get<SpriteSwitch>()->ChangeTk2Sprite();
}

void HUDManager::HUDControlsDirection(float direction) {
    UiRect* controls = panel(GameDataManager::PANEL_CONTROLS);
    if (!controls) return;
    Placement& t = controls->Place();
    Vec3 scale = t.LocalScale();
    scale.x = direction == 1.0f ? 1.0f : scale.x * direction;
    t.SetLocalScale(scale);
}

void HUDManager::HUDControlsSwitchVisible() {
    SwitchControlButtons();
    // Flips each renderer on its own, so hints in mixed states stay mixed.
    for (Renderer* r : ControlRenderers()) r->SetEnabled(!r->IsEnabled());
}

void HUDManager::HUDControlsResetVisibility() {
    const std::vector<Renderer*> renderers = ControlRenderers();
    // The button sprites change together with the hints, so hints that are already hidden must
    // leave the sprites untouched.
    if (renderers.empty() || !renderers.front()->IsEnabled()) return;
    SwitchControlButtons();
    for (Renderer* r : renderers) r->SetEnabled(false);
}

void HUDManager::Play(SoundAssets sound) {
    if (SoundManager* manager = SoundManager::Instance()) manager->PlaySingle(sound);
}

}  // namespace tw
