// Tube travel: drawn in at a mouth, carried at tubeVelocity with gravity, shape and input off,
// turned by a right angle at each bend and let out one tile beyond the exit. Each placement snaps to
// tile positions, so the distance covered between two announced tiles never matters.
#include "camera/CameraManager.h"
#include "gameplay/GameDataManager.h"
#include "hud/HUDManager.h"
#include "engine/api/Physics.h"
#include "engine/api/Sprites.h"
#include "player/PlayerManager.h"

namespace tw {

void PlayerManager::TubeTileEffect(const std::string& tileNameId) {
    const bool inTube = currentState == PlayerState::ON_TUBE;
    if (tileNameId == GameDataManager::TUBE_CHANGE_DIRECTION) {
        if (inTube && !_timeOver) UpdateState(PlayerState::ON_TUBE_CHANGE_DIRECTION);
    } else if (tileNameId == GameDataManager::TUBE_IN_OUT) {
        if (inTube) {
            UpdateState(PlayerState::EXIT_TUBE);
        } else if (!_timeOver) {
            UpdateState(PlayerState::ENTRY_TUBE);
        }
    } else if (tileNameId == GameDataManager::TUBE_EXIT) {
        if (inTube && !_timeOver) UpdateState(PlayerState::EXIT_TUBE);
    }
}

// The "OnTube" clip faces up, so travelling up needs no rotation.
void PlayerManager::EntryTubeControl() {
    CameraManager::Instance()->SetCameraTarget(CameraTarget::PLAYER_ON_TUBE);
    HUDManager::Instance()->SwitchPanel(GameDataManager::PANEL_CONTROLS, false);
    _currentTubeDirection.x = _nextTubeDirection.x;
    if (_nextTubeDirection.x != 0.0f) Place().Turn(_currentTubeDirection.x * -QUARTER_TURN_DEGREES);
    _currentTubeDirection.y = _nextTubeDirection.y;
    if (_nextTubeDirection.y == -1.0f) Place().Turn(HALF_TURN_DEGREES);
    _playerBody->SetVelocity({0.0f, 0.0f});
    _playerSprite->sortingOrder = SORTING_ORDER_TUBE;
    MoveTo(_tileWorldPosition);
    _playerBody->SetGravityScale(0.0f);
    _playerCollider->SetEnabled(false);
    UpdateState(PlayerState::ON_TUBE);
}

void PlayerManager::OnTubeControl() { _playerBody->SetVelocity(_currentTubeDirection * tubeVelocity); }

// A bend turns by a right angle: from vertical travel only the bend's x counts, from horizontal
// only its y.
void PlayerManager::OnTubeChangeDirection() {
    _playerBody->SetVelocity({0.0f, 0.0f});
    Place().SetRotation(_originalRotationValue);
    if (_currentTubeDirection.x == 0.0f) {
        _currentTubeDirection = {_nextTubeDirection.x, 0.0f};
        Place().Turn(_currentTubeDirection.x * -QUARTER_TURN_DEGREES);
        _tileWorldPosition.x += _currentTubeDirection.x * TUBE_STEP;
    } else {
        _currentTubeDirection = {0.0f, _nextTubeDirection.y};
        if (_nextTubeDirection.y == -1.0f) Place().Turn(HALF_TURN_DEGREES);
        _tileWorldPosition.y += _currentTubeDirection.y * TUBE_STEP;
    }
    MoveTo(_tileWorldPosition);
    UpdateState(PlayerState::ON_TUBE);
}

// The character leaves facing the way it travelled horizontally; up or down keeps its facing.
void PlayerManager::ExitTubeControl() {
    CameraManager::Instance()->SetCameraTarget(CameraTarget::PLAYER);
    HUDManager::Instance()->SwitchPanel(GameDataManager::PANEL_CONTROLS, true);
    _playerBody->SetVelocity({0.0f, 0.0f});
    if (_currentTubeDirection.x != 0.0f) {
        _tileWorldPosition.x += _currentTubeDirection.x * TUBE_STEP;
        if (_currentTubeDirection.x != static_cast<float>(facing)) {
            _direction = -_direction;
            Flip();
        }
    } else if (_currentTubeDirection.y != 0.0f) {
        _tileWorldPosition.y += _currentTubeDirection.y * TUBE_STEP;
    }
    MoveTo(_tileWorldPosition);
    ResetInitValues();
    SetPlatformControl();
}

}  // namespace tw
