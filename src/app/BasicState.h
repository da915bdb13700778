#pragma once
// Marks its scene object as the root of one screen: registers it with MainManager at creation and
// hides it. Buttons call ChangeState to request the screen `nextState`.
#include "gameplay/GameTypes.h"
#include "engine/api/Core.h"

namespace tw {

class MainManager;

class BasicState : public Component {
public:
    MainState state = MainState::NULL_STATE;      ///< the screen this object is the root of
    MainState nextState = MainState::NULL_STATE;  ///< the screen ChangeState requests

    /// Bound to buttons: MainManager::SetMainState(nextState).
    void ChangeState();

    void OnCreate() override;

private:
    MainManager* MainManagerRef = nullptr;
};

}  // namespace tw
