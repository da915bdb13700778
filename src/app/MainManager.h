#pragma once
// The top-level screen state machine: which state root (menu, game, settings drawer, fade overlay)
// is shown, the switch of screens behind the fade, the advert break between levels, and Escape.
//
// Invariant: mainState always names the target of the latest request, set at the moment of the
// request; the state roots follow only when SwitchState runs at the dark point of the fade.
// One fade runs at a time: a request while a transition runs is ignored, so a screen is switched
// (and a level loaded) once per transition.
#include <map>
#include <string>

#include "gameplay/GameTypes.h"
#include "engine/api/Adverts.h"
#include "engine/api/Audio.h"
#include "engine/api/Core.h"

namespace tw {

class FadeAnimation;
class TextMesh;

class MainManager : public Component {
public:
    static constexpr const char* AD_FAIL_TITLE_ONLINE = "Ad load failed !!!";
    static constexpr const char* AD_FAIL_TEXT_ONLINE = "Sorry, something went wrong.\n We're working on it...";
    static constexpr const char* AD_FAIL_TITLE_OFFLINE = "Error saving data !!!";
    static constexpr const char* AD_FAIL_TEXT_OFFLINE =
        "Must be online to save your progress...\n PLEASE turn ON wifi or data !!!";
    /// How long a message line stays on the menu.
    static constexpr float MESSAGE_SECONDS = 4.0f;

    static MainManager* Instance() { return SingletonInstance<MainManager>(); }

    TextMesh* AdFailTitle = nullptr;  ///< title of "Panel_ShowAdFail" (scene)
    TextMesh* AdFailText = nullptr;   ///< body of "Panel_ShowAdFail" (scene)
    /// A short line shown on the menu for a while: a level that could not be loaded, a store page
    /// that this edition cannot open (scene; optional).
    TextMesh* messageText = nullptr;

    /// The current screen; written only by MainManager itself.
    MainState mainState = MainState::NULL_STATE;
    /// The screen to go to after the advert break; written only by MainManager itself.
    MainState nextState = MainState::NULL_STATE;

    /// Registers the root of a screen; a second root for the same state is refused.
    void AddState(MainState stateName, SceneObject* newState);
    SceneObject* StateRoot(MainState state) const;
    /// Requests a switch of screen through the fade (MENU or GAME); ignored while a fade runs.
    void SetMainState(MainState newState);
    /// Ends the current level: reloads it, or goes to the menu after the last level.
    void ResetLevel();
    /// Performs the switch to mainState. Called by the fade at its dark point and by ShowAd.
    /// True when the switch loads or destroys a level, so that the loader's event will come.
    bool SwitchState();
    /// A transition is running (from its request until the overlay is hidden).
    bool Fading() const;

    // The advert break.
    /// Called by the score panel's buttons with a MainState name ("RESET_LEVEL", "MENU"...).
    /// A name that is not a screen to go to (see ParseMainState) counts as "MENU".
    void ShowAd(const std::string& nextStateAfterAd);
    void CheckLoadingAd();
    void HandleAdResult(ShowResult result);
    void ShowPanelAdFail();
    /// Ends the advert break: nextState through the fade. Also the button of "Panel_ShowAdFail".
    void CloseAdSection();

    /// Shows `text` on messageText for MESSAGE_SECONDS of game time (a newer one replaces it).
    void ShowMessage(const std::string& text);

    /// The screen to go to after the advert: the MainState named exactly like its value when the
    /// switch to it loads or destroys a level (MENU, GAME, RESET_LEVEL); MENU for any other name.
    static MainState ParseMainState(const std::string& name);
    static const char* StateName(MainState state);

    void BeforeFirstFrame() override;
    void EveryFrame() override;
    void OnEnabled() override;

private:
    void StartTransition(MainState target);
    void SwitchToMenu();
    void SwitchToGame();
    void SwitchResetLevel();
    void SetCameraFollow(bool enabled);
    void PlayMenuMusic();
    void PlayGameMusic();
    void ShowRoot(MainState state, bool show);
    void OnLevelLoadFailed(std::string levelName);
    Routine HideMessage();

    std::map<MainState, SceneObject*> states;
    FadeAnimation* _fadeAnimation = nullptr;
};

}  // namespace tw
