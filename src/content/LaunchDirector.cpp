/*
 * Acts in a single frame: it can click the drawer's sound option, then selects a positive
 * startLevel and enters the game state.
 */
#include "content/LaunchDirector.h"

#include "app/MainManager.h"
#include "content/Content.h"
#include "gameplay/GameDataManager.h"
#include "menus/SettingMenuManager.h"
#include "engine/api/Ui.h"

namespace tw::content {

namespace {
void SwitchSoundOff() {
    SettingMenuManager* drawer = SettingMenuManager::Instance();
    if (!drawer) return;
    for (const Ref<Button>& option : drawer->settingOptions)
        if (option && option->Owner()->Name() == DRAWER_SOUND_OPTION) option->Click();
}
}  // namespace

void LaunchDirector::EveryFrame() {
    // Disabled before the early return, so no second frame clicks the sound switch again.
    SetEnabled(false);
    if (mute) SwitchSoundOff();
    if (startLevel <= 0) return;
    GameDataManager::Instance()->SetCurrentLevel(startLevel);
    MainManager::Instance()->SetMainState(MainState::GAME);
}

}  // namespace tw::content
