/*
 * Moves the game between its screens. Requests from buttons, from the end of a level and from the
 * end of an advert break meet in StartTransition, which records the target in mainState and starts
 * the fade. At the dark point the fade calls back into SwitchState, which picks the work by
 * mainState: showing and hiding roots, loading or destroying the level, camera and music. The
 * advert break and a failed level load set mainState and call SwitchState directly, without a new
 * fade. Roots must be registered through AddState before BeforeFirstFrame, which looks up the fade
 * among them.
 */
#include "app/MainManager.h"

#include "app/FadeAnimation.h"
#include "audio/SoundManager.h"
#include "camera/CameraManager.h"
#include "gameplay/GameDataManager.h"
#include "gameplay/LoadLevelManager.h"
#include "hud/HUDManager.h"
#include "engine/api/App.h"
#include "engine/api/Input.h"
#include "engine/api/Log.h"
#include "engine/api/Sprites.h"
#include "engine/api/Sprites.h"

namespace tw {

namespace {
struct NamedState {
    const char* name;
    MainState state;
};
// Read in both directions, by StateName and ParseMainState. A state left out here would print as
// "?" and its name would be turned into MENU.
constexpr NamedState STATE_NAMES[] = {
    {"NULL_STATE", MainState::NULL_STATE}, {"FADE_TRANSITION", MainState::FADE_TRANSITION},
    {"MENU", MainState::MENU},             {"SETTINGS", MainState::SETTINGS},
    {"GAME", MainState::GAME},             {"RESET_LEVEL", MainState::RESET_LEVEL},
    {"SHOW_AD", MainState::SHOW_AD},
};

bool IsOnline() {
    return App::Network() != NetworkState::None;
}

/// The switches that raise the loader's event, which the fade waits for before it fades out.
bool SwitchChangesLevel(MainState state) {
    return state == MainState::MENU || state == MainState::GAME || state == MainState::RESET_LEVEL;
}
}  // namespace

const char* MainManager::StateName(MainState state) {
    for (const NamedState& entry : STATE_NAMES)
        if (entry.state == state) return entry.name;
    return "?";
}

// The match is exact and case-sensitive. "GAME" gives GAME; "SETTINGS" is in the table but changes
// no level, so it gives MENU with a warning; "menu" matches nothing and also ends as MENU.
MainState MainManager::ParseMainState(const std::string& name) {
    for (const NamedState& entry : STATE_NAMES) {
        if (name != entry.name) continue;
        if (SwitchChangesLevel(entry.state)) return entry.state;
        LogWarning("ShowAd: after the advert the game cannot go to %s; going to MENU", entry.name);
        return MainState::MENU;
    }
    LogWarning("ShowAd: \"%s\" is not a screen name; going to MENU", name.c_str());
    return MainState::MENU;
}

void MainManager::AddState(MainState stateName, SceneObject* newState) {
    if (states.count(stateName)) {
        LogError("MainManager: a second root \"%s\" for screen %d was refused; keeping \"%s\"",
                 newState->Name().c_str(), static_cast<int>(stateName), states[stateName]->Name().c_str());
        return;
    }
    states[stateName] = newState;
}

SceneObject* MainManager::StateRoot(MainState state) const {
    // A lookup with find leaves the map as it is, so asking for an unregistered screen adds no
    // null entry that AddState would then take for an existing root.
    auto found = states.find(state);
    return found == states.end() ? nullptr : found->second;
}

void MainManager::ShowRoot(MainState state, bool show) {
    SceneObject* root = StateRoot(state);
    if (!root) {
        LogError("MainManager: no root for screen %d; give one scene object a BasicState with it",
                 static_cast<int>(state));
        return;
    }
    root->SetShown(show);
}

void MainManager::OnEnabled() {
    LoadLevelManager::Instance()->OnLoadFailed.Connect(this, &MainManager::OnLevelLoadFailed);
}

void MainManager::BeforeFirstFrame() {
    SetCameraFollow(false);
    mainState = MainState::MENU;
    ShowRoot(MainState::MENU, true);
    ShowRoot(MainState::SETTINGS, true);
    // Looked up once and kept. Without this root or its component the pointer stays null, and
    // StartTransition then refuses each request with an error.
    if (SceneObject* fadeRoot = StateRoot(MainState::FADE_TRANSITION))
        _fadeAnimation = fadeRoot->Get<FadeAnimation>();
    PlayMenuMusic();
}

void MainManager::EveryFrame() {
    if (FrameInput().KeyPressed(Key::Escape)) App::Quit();
}

void MainManager::StartTransition(MainState target) {
    if (!_fadeAnimation) {
        LogError("MainManager: no switch to %s: the scene has no FADE_TRANSITION root with a FadeAnimation",
                 StateName(target));
        return;
    }
    // A second transition beside the first would switch the screen (and load the level) twice.
    if (_fadeAnimation->IsRunning()) return;
    // Set before the fade starts, because SwitchState reads it later to learn where to go. The
    // running check above comes first, so an ignored request leaves the target of the current fade
    // untouched.
    mainState = target;
    ShowRoot(MainState::FADE_TRANSITION, true);
    // The images of the next screen (a level's tiles, the character) decode during the fade.
    SpriteToolkit::PrepareArt();
    _fadeAnimation->StartFade();
}

bool MainManager::Fading() const { return _fadeAnimation && _fadeAnimation->IsRunning(); }

void MainManager::SetMainState(MainState newState) { StartTransition(newState); }

void MainManager::ResetLevel() {
    StartTransition(GameDataManager::Instance()->endGame ? MainState::MENU : MainState::RESET_LEVEL);
}

bool MainManager::SwitchState() {
    // Worked out before the switch, since the steps below can change mainState: SwitchResetLevel,
    // for one, leaves it at GAME.
    const bool changesLevel = SwitchChangesLevel(mainState);
    switch (mainState) {
        case MainState::MENU: SwitchToMenu(); break;
        case MainState::GAME: SwitchToGame(); break;
        case MainState::RESET_LEVEL: SwitchResetLevel(); break;
        case MainState::SHOW_AD: CheckLoadingAd(); break;
        case MainState::NULL_STATE:
        case MainState::FADE_TRANSITION:
        case MainState::SETTINGS: break;
    }
    return changesLevel;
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
    // A reset ends in the same state as a start from the menu. Roots, camera follow and music are
    // not touched here, so they carry on as they were.
    mainState = MainState::GAME;
}

void MainManager::SetCameraFollow(bool enabled) {
    // The camera manager is optional: without one the request is dropped silently.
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
    // Set directly, so the advert starts at once with no fade before it. For example,
    // ShowAd("RESET_LEVEL") stores RESET_LEVEL in nextState, SwitchState runs CheckLoadingAd, and
    // CloseAdSection later fades to the reset.
    mainState = MainState::SHOW_AD;
    nextState = ParseMainState(nextStateAfterAd);
    SwitchState();
}

void MainManager::CheckLoadingAd() {
    if (Adverts::IsReady()) {
        // The result may arrive after this component is gone, so the callback holds a Ref and
        // tests it before use.
        Ref<MainManager> self(this);
        Adverts::Show([self](ShowResult result) {
            if (self) self->HandleAdResult(result);
        });
    } else {
        ShowPanelAdFail();
    }
    HUDManager::Instance()->SwitchPanel(GameDataManager::PANEL_SHOW_SCORE, false);
}

void MainManager::HandleAdResult(ShowResult result) {
    switch (result) {
        // A skipped advert counts like a finished one; only a failure stops at the panel, where
        // the player's button continues to nextState.
        case ShowResult::Finished:
        case ShowResult::Skipped: CloseAdSection(); break;
        case ShowResult::Failed: ShowPanelAdFail(); break;
    }
}

void MainManager::ShowPanelAdFail() {
    // Switched on before the texts are checked, so the panel and its button still appear when a
    // text is missing.
    HUDManager::Instance()->SwitchPanel(GameDataManager::PANEL_SHOW_AD_FAIL, true);
    if (!AdFailTitle || !AdFailText) {
        LogError("MainManager: \"%s\" shows without its words: %s not set in the scene",
                 GameDataManager::PANEL_SHOW_AD_FAIL,
                 !AdFailTitle && !AdFailText ? "AdFailTitle and AdFailText are"
                 : !AdFailTitle              ? "AdFailTitle is"
                                             : "AdFailText is");
        return;
    }
    const bool online = IsOnline();
    AdFailTitle->SetText(online ? AD_FAIL_TITLE_ONLINE : AD_FAIL_TITLE_OFFLINE);
    AdFailText->SetText(online ? AD_FAIL_TEXT_ONLINE : AD_FAIL_TEXT_OFFLINE);
    AdFailText->Commit();
}

void MainManager::CloseAdSection() { StartTransition(nextState); }

// ---------------------------------------------------------------- a level that cannot be loaded

// The fade (if one runs) is waiting at its dark point for the loader's event: switching to the
// menu removes the (absent) level, which raises that event, so the fade ends on the menu.
void MainManager::OnLevelLoadFailed(std::string) {
    // Set directly because StartTransition would ignore the request while the fade is still
    // running.
    mainState = MainState::MENU;
    SwitchState();
    ShowMessage("Level " + std::to_string(GameDataManager::Instance()->CurrentLevel()) + " could not be loaded");
}

// ---------------------------------------------------------------- a line on the menu

void MainManager::ShowMessage(const std::string& text) {
    if (!messageText) return;
    messageText->SetText(text);
    messageText->Commit();
    messageText->Owner()->Show();
    // Stops the timer of an earlier message. Otherwise a line shown 3 seconds after another would
    // be hidden by the old timer after 1 second instead of 4.
    StopRoutines("HideMessage");
    StartRoutine("HideMessage", HideMessage());
}

Routine MainManager::HideMessage() {
    co_await GameSeconds(MESSAGE_SECONDS);
    // Tested again because the wait spans many frames.
    if (messageText) messageText->Owner()->Hide();
}

}  // namespace tw
