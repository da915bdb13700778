#include "menus/SettingMenuManager.h"

#include <algorithm>
#include <cmath>

#include "app/MainManager.h"
#include "gameplay/GamePlayManager.h"
#include "engine/api/App.h"
#include "engine/api/Audio.h"
#include "engine/api/Clock.h"
#include "engine/api/Ui.h"
#include "util/SpriteSwitch.h"

namespace tw {

namespace {
/// The canvas follows a camera at fractional positions, so a world -> local -> world round trip
/// can come back an ulp off a whole height; without snapping, the exact end test could miss.
constexpr float SNAP_EPSILON = 1e-3f;

float SnapToWhole(float y) {
    const float whole = std::round(y);
    return std::fabs(y - whole) < SNAP_EPSILON ? whole : y;
}

MainState CurrentMainState() {
    const MainManager* main = MainManager::Instance();
    return main ? main->mainState : MainState::NULL_STATE;
}

bool Fading() {
    const MainManager* main = MainManager::Instance();
    return main && main->Fading();
}

/// A level plays on the game screen: shown (not only requested, as during the fade towards it),
/// no fade under way, and the level neither over nor gone.
bool LevelPlaying() {
    const MainManager* main = MainManager::Instance();
    if (!main || main->mainState != MainState::GAME || main->Fading()) return false;
    const SceneObject* gameRoot = main->StateRoot(MainState::GAME);
    if (!gameRoot || !gameRoot->IsShownInTree()) return false;
    const GamePlayManager* gameplay = GamePlayManager::Instance();
    return !gameplay || gameplay->CanPause();
}
}  // namespace

SettingMenuManager* SettingMenuManager::Instance() { return SingletonInstance<SettingMenuManager>(); }

void SettingMenuManager::OnCreate() {
    if (panel) panel->Hide();
    _buttonInitPosition = &buttonOnOff->Place();
    _buttonRect = buttonOnOff->Get<UiRect>();
    _switchTk2Sprite = buttonOnOff->Get<SpriteSwitch>();
    InitPositions();
    _open = false;
}

void SettingMenuManager::OnEnabled() {
    InitPositions();
    _wasFocused = App::HasFocus();
}

void SettingMenuManager::OnDisabled() {
    StopAllRoutines();
    // An animation cut off here would otherwise leave UI input blocked.
    if (_moving) EventSystemSetActive(true);
    _moving = false;
}

void SettingMenuManager::EveryFrame() {
    CheckFocus();
    ShowToggleWhereUsable();
    KeepOptionsInPlace();
}

// Where an opening leaves them: one toggle height apart below the toggle.
void SettingMenuManager::KeepOptionsInPlace() {
    if (!_open || _moving || !buttonOnOff || !_buttonRect) return;
    const Vec3 toggle = buttonOnOff->Place().Position();
    const float startHeight = std::floor(toggle.y);
    const float spacing = _buttonRect->Height();
    for (int i = 0; i < _availableOptions; ++i) {
        Button& option = *settingOptions[static_cast<std::size_t>(i)];
        const float height = startHeight - spacing * static_cast<float>(i + 1);
        const Vec3 at = option.Place().Position();
        if (std::fabs(at.y - height) > SNAP_EPSILON) SetOptionHeight(option, height, toggle.z);
    }
}

// Losing focus during a level opens the drawer, which pauses play by its own rules. During a fade
// the drawer would stop the fade's game-time waits with the overlay half drawn, so it waits for
// the fade's end.
void SettingMenuManager::CheckFocus() {
    const bool focused = App::HasFocus();
    if (_wasFocused && !focused && !_open) {
        if (Fading()) {
            _openAfterFade = true;
        } else if (LevelPlaying()) {
            OpenOnFocusLoss();
        }
    }
    _wasFocused = focused;
    if (_openAfterFade && !Fading()) {
        _openAfterFade = false;
        if (!_open && LevelPlaying()) OpenOnFocusLoss();
    }
}

void SettingMenuManager::OpenOnFocusLoss() {
    if (SwitchOptions() && _switchTk2Sprite) _switchTk2Sprite->ChangeTk2Sprite();
}

void SettingMenuManager::ShowToggleWhereUsable() {
    if (SceneObject* toggle = buttonOnOff ? buttonOnOff->Owner() : nullptr)
        toggle->SetShown(_open || _moving || CanOpen());
}

int SettingMenuManager::OptionCountFor(MainState state) const {
    const int all = static_cast<int>(settingOptions.size());
    switch (state) {
        case MainState::GAME: return all;
        case MainState::MENU: return std::min(all, 1);
        default: return 0;
    }
}

bool SettingMenuManager::CanOpen() const {
    const MainState state = CurrentMainState();
    if (OptionCountFor(state) == 0) return false;
    if (state == MainState::MENU) return !Fading();
    return state == MainState::GAME && LevelPlaying();
}

void SettingMenuManager::InitPositions() {
    const Vec3 origin = buttonOnOff->Place().Position();
    for (const Ref<Button>& option : settingOptions) {
        option->Place().SetPosition(origin);
        option->Owner()->Show();
        option->Owner()->Hide();
    }
}

void SettingMenuManager::EventSystemSetActive(bool interactivity) {
    if (eventSystem) eventSystem->SetShown(interactivity);
}

bool SettingMenuManager::SwitchOptions() {
    if (!_open && !CanOpen()) return false;
    _open = !_open;
    EventSystemSetActive(false);
    SetMasterVolume(_open ? OPEN_VOLUME : CLOSED_VOLUME);
    StartAnimation(_open);
    return true;
}

void SettingMenuManager::CheckAutoCloseOptions() {
    if (!_open) return;
    _open = false;
    if (_switchTk2Sprite) _switchTk2Sprite->ChangeTk2Sprite();
    SetMasterVolume(CLOSED_VOLUME);
    EventSystemSetActive(false);
    StartAnimation(false);
}

// The movement under way stops where it is: an opening during a closing turns the options back
// down (and a closing during an opening back up) without a second announcement.
void SettingMenuManager::StartAnimation(bool open) {
    StopRoutines(MOVE_ROUTINE);
    StartRoutine(MOVE_ROUTINE, open ? OpenOptions() : CloseOptions());
}

void SettingMenuManager::SetOptionHeight(Button& option, float height, float z) const {
    const Vec3 at = option.Place().Position();
    option.Place().SetPosition({at.x, height, z});
}

Routine SettingMenuManager::OpenOptions() {
    _moving = true;
    _buttonInitPosition = &buttonOnOff->Place();
    const float startHeight = std::floor(_buttonInitPosition->Position().y);
    const float spacing = _buttonRect->Height();
    const MainState state = CurrentMainState();
    if (state == MainState::GAME) {
        GameClock().SetTimeScale(0.0f);
        if (panel) panel->SetShown(_open);
    } else if (state == MainState::MENU && panel) {
        panel->Hide();
    }
    _availableOptions = OptionCountFor(state);
    // With no option to move the end test could never succeed.
    bool active = _availableOptions > 0;
    if (!_announcedOpen) {
        _announcedOpen = true;
        OnSwitchOptions.Publish(_open);
    }
    const float endHeight = startHeight - spacing * static_cast<float>(_availableOptions);
    while (active) {
        const float z = _buttonInitPosition->Position().z;
        for (int i = 0; i < _availableOptions; ++i) {
            Button& option = *settingOptions[static_cast<std::size_t>(i)];
            if (!option.IsEnabledAndShown()) option.Owner()->Show();
            const float target = startHeight - spacing * static_cast<float>(i + 1);
            const float height = std::floor(math::Lerp(SnapToWhole(option.Place().Position().y), target, speed));
            SetOptionHeight(option, height, z);
            if (i == _availableOptions - 1 && height == endHeight) active = false;
        }
        co_await NextFrame();
    }
    EventSystemSetActive(true);
    _moving = false;
}

Routine SettingMenuManager::CloseOptions() {
    _moving = true;
    _buttonInitPosition = &buttonOnOff->Place();
    const float endHeight = std::ceil(_buttonInitPosition->Position().y);
    bool active = _availableOptions > 0;
    if (panel) panel->Hide();
    while (active) {
        const float z = _buttonInitPosition->Position().z + 1.0f;
        for (int i = 0; i < _availableOptions; ++i) {
            Button& option = *settingOptions[static_cast<std::size_t>(i)];
            const float height = std::ceil(math::Lerp(SnapToWhole(option.Place().Position().y), endHeight, speed));
            SetOptionHeight(option, height, z);
            if (height == endHeight && option.IsEnabledAndShown()) option.Owner()->Hide();
            if (i == _availableOptions - 1 && height == endHeight) active = false;
        }
        co_await NextFrame();
    }
    EventSystemSetActive(true);
    GameClock().SetTimeScale(1.0f);
    _announcedOpen = false;
    OnSwitchOptions.Publish(_open);
    _moving = false;
}

}  // namespace tw
