#include "menus/SettingMenuManager.h"

#include <cmath>

#include "app/MainManager.h"
#include "platform/Application.h"
#include "platform/Audio.h"
#include "platform/Time.h"
#include "platform/UI.h"
#include "util/TK2_SwitchTk2Sprite.h"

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
    const GameObject* gameRoot = main->StateRoot(MainState::GAME);
    return gameRoot && gameRoot->activeInHierarchy();
}
}  // namespace

SettingMenuManager* SettingMenuManager::Instance() { return SingletonInstance<SettingMenuManager>(); }

void SettingMenuManager::Awake() {
    if (panel) panel->SetActive(false);
    _buttonInitPosition = &buttonOnOff->transform();
    _buttonRect = buttonOnOff->GetComponent<RectTransform>();
    _switchTk2Sprite = buttonOnOff->GetComponent<TK2_SwitchTk2Sprite>();
    InitPositions();
    _open = false;
}

void SettingMenuManager::OnEnable() {
    InitPositions();
    _wasFocused = Application::isFocused();
}

void SettingMenuManager::OnDisable() {
    StopAllCoroutines();
    // An animation cut off here would otherwise leave UI input blocked.
    if (_animations > 0) EventSystemSetActive(true);
    _animations = 0;
}

void SettingMenuManager::Update() { CheckFocus(); }

void SettingMenuManager::CheckFocus() {
    // Losing focus during a level opens the drawer, which pauses play by its own rules.
    const bool focused = Application::isFocused();
    if (_wasFocused && !focused && !_open && LevelRunning()) {
        if (_switchTk2Sprite) _switchTk2Sprite->ChangeTk2Sprite();
        SwitchOptions();
    }
    _wasFocused = focused;
}

void SettingMenuManager::InitPositions() {
    const Vector3 origin = buttonOnOff->transform().position();
    for (const Ref<Button>& option : settingOptions) {
        option->transform().SetPosition(origin);
        option->gameObject()->SetActive(true);
        option->gameObject()->SetActive(false);
    }
}

void SettingMenuManager::EventSystemSetActive(bool interactivity) {
    if (eventSystem) eventSystem->SetActive(interactivity);
}

void SettingMenuManager::SwitchOptions() {
    _open = !_open;
    EventSystemSetActive(false);
    AudioListener::SetVolume(_open ? OPEN_VOLUME : CLOSED_VOLUME);
    StartAnimation(_open);
}

void SettingMenuManager::CheckAutoCloseOptions() {
    if (!_open) return;
    _open = false;
    if (_switchTk2Sprite) _switchTk2Sprite->ChangeTk2Sprite();
    AudioListener::SetVolume(CLOSED_VOLUME);
    EventSystemSetActive(false);
    StartAnimation(false);
}

void SettingMenuManager::StartAnimation(bool open) {
    _currentRoutine = StartCoroutine(open ? OpenOptions() : CloseOptions());
}

void SettingMenuManager::SetOptionHeight(Button& option, float height, float z) const {
    const Vector3 at = option.transform().position();
    option.transform().SetPosition({at.x, height, z});
}

Routine SettingMenuManager::OpenOptions() {
    ++_animations;
    _buttonInitPosition = &buttonOnOff->transform();
    const float startHeight = std::floor(_buttonInitPosition->position().y);
    const float spacing = _buttonRect->height();
    bool active = true;
    switch (CurrentMainState()) {
        case MainState::GAME:
            Time::SetTimeScale(0.0f);
            if (panel) panel->SetActive(_open);
            _availableOptions = static_cast<int>(settingOptions.size());
            break;
        case MainState::MENU:
            if (panel) panel->SetActive(false);
            _availableOptions = 1;
            break;
        default:
            break;
    }
    if (OnSwitchOptions.HasListeners()) OnSwitchOptions.Invoke(_open);
    const float endHeight = startHeight - spacing * static_cast<float>(_availableOptions);
    while (active) {
        const float z = _buttonInitPosition->position().z;
        for (int i = 0; i < _availableOptions; ++i) {
            Button& option = *settingOptions[static_cast<std::size_t>(i)];
            if (!option.isActiveAndEnabled()) option.gameObject()->SetActive(true);
            const float target = startHeight - spacing * static_cast<float>(i + 1);
            const float height = std::floor(Mathf::Lerp(SnapToWhole(option.transform().position().y), target, speed));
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
    _buttonInitPosition = &buttonOnOff->transform();
    const float endHeight = std::ceil(_buttonInitPosition->position().y);
    bool active = true;
    if (panel) panel->SetActive(false);
    while (active) {
        const float z = _buttonInitPosition->position().z + 1.0f;
        for (int i = 0; i < _availableOptions; ++i) {
            Button& option = *settingOptions[static_cast<std::size_t>(i)];
            const float height = std::ceil(Mathf::Lerp(SnapToWhole(option.transform().position().y), endHeight, speed));
            SetOptionHeight(option, height, z);
            if (height == endHeight && option.isActiveAndEnabled()) option.gameObject()->SetActive(false);
            if (i == _availableOptions - 1 && height == endHeight) active = false;
        }
        co_await NextFrame();
    }
    EventSystemSetActive(true);
    Time::SetTimeScale(1.0f);
    if (OnSwitchOptions.HasListeners()) OnSwitchOptions.Invoke(_open);
    --_animations;
}

}  // namespace tw
