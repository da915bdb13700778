#include "app/BasicState.h"

#include "app/MainManager.h"

namespace tw {

void BasicState::Awake() {
    MainManagerRef = MainManager::Instance();
    MainManagerRef->AddState(state, gameObject());
    gameObject()->SetActive(false);
}

void BasicState::ChangeState() { MainManagerRef->SetMainState(nextState); }

}  // namespace tw
