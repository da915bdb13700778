/*
 * Stores the manager at creation and registers there; ChangeState needs that stored pointer later.
 */
#include "app/BasicState.h"

#include "app/MainManager.h"

namespace tw {

void BasicState::OnCreate() {
    MainManagerRef = MainManager::Instance();
    MainManagerRef->AddState(state, Owner());
    Owner()->Hide();
}

void BasicState::ChangeState() { MainManagerRef->SetMainState(nextState); }

}  // namespace tw
