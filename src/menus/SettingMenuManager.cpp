#include "menus/SettingMenuManager.h"

#include <cmath>

#include "app/MainManager.h"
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

/// The game screen is shown (not only requested, as during the fade towards it).
bool LevelRunning() {
    const MainManager* main = MainManager::Instance();
    if (!main || main->mainState != MainState::GAME) return false;
    const SceneObject* gameRoot = main->StateRoot(MainState::GAME);
    return gameRoot && gameRoot->IsShownInTree();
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
    if (_animations > 0) EventSystemSetActive(true);
    _animations = 0;
}

void SettingMenuManager::EveryFrame() {
    CheckFocus();
    KeepOptionsInPlace();
}

// Where an opening leaves them: one toggle height apart below the toggle.
void SettingMenuManager::KeepOptionsInPlace() {
    if (!_open || _animations > 0 || !buttonOnOff || !_buttonRect) return;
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

void SettingMenuManager::CheckFocus() {
    // Losing focus during a level opens the drawer, which pauses play by its own rules.
    const bool focused = App::HasFocus();
    if (_wasFocused && !focused && !_open && LevelRunning()) {
        if (_switchTk2Sprite) _switchTk2Sprite->ChangeTk2Sprite();
        SwitchOptions();
    }
    _wasFocused = focused;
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

void SettingMenuManager::SwitchOptions() {
    _open = !_open;
    EventSystemSetActive(false);
    SetMasterVolume(_open ? OPEN_VOLUME : CLOSED_VOLUME);
    StartAnimation(_open);
}

void SettingMenuManager::CheckAutoCloseOptions() {
    if (!_open) return;
    _open = false;
    if (_switchTk2Sprite) _switchTk2Sprite->ChangeTk2Sprite();
    SetMasterVolume(CLOSED_VOLUME);
    EventSystemSetActive(false);
    StartAnimation(false);
}

void SettingMenuManager::StartAnimation(bool open) {
    StartRoutine(open ? OpenOptions() : CloseOptions());
}

void SettingMenuManager::SetOptionHeight(Button& option, float height, float z) const {
    const Vec3 at = option.Place().Position();
    option.Place().SetPosition({at.x, height, z});
}

Routine SettingMenuManager::OpenOptions() {
    ++_animations;
    _buttonInitPosition = &buttonOnOff->Place();
    const float startHeight = std::floor(_buttonInitPosition->Position().y);
    const float spacing = _buttonRect->Height();
    bool active = true;
    switch (CurrentMainState()) {
        case MainState::GAME:
            GameClock().SetTimeScale(0.0f);
            if (panel) panel->SetShown(_open);
            _availableOptions = static_cast<int>(settingOptions.size());
            break;
        case MainState::MENU:
            if (panel) panel->Hide();
            _availableOptions = 1;
            break;
        default:
            break;
    }
    OnSwitchOptions.Publish(_open);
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
    --_animations;
}

Routine SettingMenuManager::CloseOptions() {
    ++_animations;
    _buttonInitPosition = &buttonOnOff->Place();
    const float endHeight = std::ceil(_buttonInitPosition->Position().y);
    bool active = true;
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
    OnSwitchOptions.Publish(_open);
    --_animations;
}

}  // namespace tw
