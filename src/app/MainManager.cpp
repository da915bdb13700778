#include "app/MainManager.h"

#include "app/FadeAnimation.h"
#include "audio/SoundManager.h"
#include "camera/CameraManager.h"
#include "gameplay/GameDataManager.h"
#include "gameplay/LoadLevelManager.h"
#include "hud/HUDManager.h"
#include "platform/Application.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Sprites.h"

namespace tw {

namespace {
struct StateName {
    const char* name;
    MainState state;
};
constexpr StateName STATE_NAMES[] = {
    {"NULL_STATE", MainState::NULL_STATE}, {"FADE_TRANSITION", MainState::FADE_TRANSITION},
    {"MENU", MainState::MENU},             {"SETTINGS", MainState::SETTINGS},
    {"GAME", MainState::GAME},             {"RESET_LEVEL", MainState::RESET_LEVEL},
    {"SHOW_AD", MainState::SHOW_AD},
};

bool IsOnline() {
    return Application::internetReachability() != NetworkReachability::NotReachable;
}
}  // namespace

MainState MainManager::ParseMainState(const std::string& name) {
    for (const StateName& entry : STATE_NAMES)
        if (name == entry.name) return entry.state;
    LogWarning("ShowAd: \"%s\" is not a screen name; going to MENU", name.c_str());
    return MainState::MENU;
}

void MainManager::AddState(MainState stateName, GameObject* newState) {
    if (states.count(stateName)) {
        LogError("MainManager: a second root \"%s\" for screen %d was refused; keeping \"%s\"",
                 newState->name().c_str(), static_cast<int>(stateName), states[stateName]->name().c_str());
        return;
    }
    states[stateName] = newState;
}

GameObject* MainManager::StateRoot(MainState state) const {
    auto found = states.find(state);
    return found == states.end() ? nullptr : found->second;
}

void MainManager::ShowRoot(MainState state, bool show) {
    GameObject* root = StateRoot(state);
    if (!root) {
        LogError("MainManager: no root for screen %d; give one scene object a BasicState with it",
                 static_cast<int>(state));
        return;
    }
    root->SetActive(show);
}

void MainManager::OnEnable() {
    LoadLevelManager::Instance()->OnLoadFailed.Subscribe(this, &MainManager::OnLevelLoadFailed);
}

void MainManager::OnDisable() {
    if (LoadLevelManager* loader = LoadLevelManager::Instance())
        loader->OnLoadFailed.Unsubscribe(this, &MainManager::OnLevelLoadFailed);
}

void MainManager::Start() {
    SetCameraFollow(false);
    mainState = MainState::MENU;
    ShowRoot(MainState::MENU, true);
    ShowRoot(MainState::SETTINGS, true);
    if (GameObject* fadeRoot = StateRoot(MainState::FADE_TRANSITION))
        _fadeAnimation = fadeRoot->GetComponent<FadeAnimation>();
    PlayMenuMusic();
}

void MainManager::Update() {
    if (Input::GetKeyDown(KeyCode::Escape)) Application::Quit();
}

void MainManager::StartTransition(MainState target) {
    mainState = target;
    ShowRoot(MainState::FADE_TRANSITION, true);
    _fadeAnimation->StartFade();
}

void MainManager::SetMainState(MainState newState) { StartTransition(newState); }

void MainManager::ResetLevel() {
    StartTransition(GameDataManager::Instance()->endGame ? MainState::MENU : MainState::RESET_LEVEL);
}

void MainManager::SwitchState() {
    switch (mainState) {
        case MainState::MENU: SwitchToMenu(); break;
        case MainState::GAME: SwitchToGame(); break;
        case MainState::RESET_LEVEL: SwitchResetLevel(); break;
        case MainState::SHOW_AD: CheckLoadingAd(); break;
        case MainState::NULL_STATE:
        case MainState::FADE_TRANSITION:
        case MainState::SETTINGS: break;
    }
}

void MainManager::SwitchToMenu() {
    SetCameraFollow(false);
    LoadLevelManager::Instance()->DestroyMap();
    ShowRoot(MainState::MENU, true);
    ShowRoot(MainState::GAME, false);
    PlayMenuMusic();
}

void MainManager::SwitchToGame() {
    ShowRoot(MainState::MENU, false);
    ShowRoot(MainState::GAME, true);
    LoadLevelManager::Instance()->LoadMap();
    SetCameraFollow(true);
    PlayGameMusic();
}

void MainManager::SwitchResetLevel() {
    LoadLevelManager* loader = LoadLevelManager::Instance();
    loader->DestroyMap();
    loader->LoadMap();
    mainState = MainState::GAME;
}

void MainManager::SetCameraFollow(bool enabled) {
    if (CameraManager* camera = CameraManager::Instance()) camera->SetEnabled(enabled);
}

void MainManager::PlayMenuMusic() {
    SoundManager* sound = SoundManager::Instance();
    sound->PlayMusic(sound->musicInMenu);
}

void MainManager::PlayGameMusic() {
    SoundManager* sound = SoundManager::Instance();
    sound->PlayMusic(sound->musicInGame);
}

// ---------------------------------------------------------------- advert break

void MainManager::ShowAd(const std::string& nextStateAfterAd) {
    if (GameDataManager::Instance()->endGame) {
        StartTransition(MainState::MENU);
        return;
    }
    mainState = MainState::SHOW_AD;
    nextState = ParseMainState(nextStateAfterAd);
    SwitchState();
}

void MainManager::CheckLoadingAd() {
    if (Advertisement::IsReady()) {
        Ref<MainManager> self(this);
        Advertisement::Show([self](ShowResult result) {
            if (self) self->HandleAdResult(result);
        });
    } else {
        ShowPanelAdFail();
    }
    HUDManager::Instance()->SwitchPanel(GameDataManager::PANEL_SHOW_SCORE, false);
}

void MainManager::HandleAdResult(ShowResult result) {
    switch (result) {
        case ShowResult::Finished:
        case ShowResult::Skipped: CloseAdSection(); break;
        case ShowResult::Failed: ShowPanelAdFail(); break;
    }
}

void MainManager::ShowPanelAdFail() {
    HUDManager::Instance()->SwitchPanel(GameDataManager::PANEL_SHOW_AD_FAIL, true);
    const bool online = IsOnline();
    AdFailTitle->SetText(online ? AD_FAIL_TITLE_ONLINE : AD_FAIL_TITLE_OFFLINE);
    AdFailText->SetText(online ? AD_FAIL_TEXT_ONLINE : AD_FAIL_TEXT_OFFLINE);
    AdFailText->Commit();
}

void MainManager::CloseAdSection() { StartTransition(nextState); }

// ---------------------------------------------------------------- a level that cannot be loaded

// The fade (if one runs) is waiting at its dark point for the loader's event: switching to the
// menu destroys the (absent) level, which raises that event, so the fade ends on the menu.
void MainManager::OnLevelLoadFailed(std::string) {
    mainState = MainState::MENU;
    SwitchState();
    if (!levelErrorText) return;
    levelErrorText->SetText("Level " + std::to_string(GameDataManager::Instance()->CurrentLevel()) +
                            " could not be loaded");
    levelErrorText->Commit();
    levelErrorText->gameObject()->SetActive(true);
    StartCoroutine("HideLevelError", HideLevelError());
}

Routine MainManager::HideLevelError() {
    co_await Seconds(LEVEL_ERROR_SECONDS);
    if (levelErrorText) levelErrorText->gameObject()->SetActive(false);
}

}  // namespace tw
