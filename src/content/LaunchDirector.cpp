#include "content/LaunchDirector.h"

#include "app/MainManager.h"
#include "gameplay/GameDataManager.h"

namespace tw::content {

void LaunchDirector::EveryFrame() {
    SetEnabled(false);
    if (startLevel <= 0) return;
    GameDataManager::Instance()->SetCurrentLevel(startLevel);
    MainManager::Instance()->SetMainState(MainState::GAME);
}

}  // namespace tw::content
