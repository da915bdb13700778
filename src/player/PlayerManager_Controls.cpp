// Controls, running and jumping: the input functions of the control slot, the jump-or-turn choice,
// the jump, the running force with its speed limit, the ground check and the fall check.
#include <cmath>
#include <vector>

#include "audio/SoundManager.h"
#include "gameplay/GamePlayManager.h"
#include "hud/HUDManager.h"
#include "platform/Application.h"
#include "platform/Camera.h"
#include "platform/Input.h"
#include "platform/Physics.h"
#include "platform/UI.h"
#include "player/PlayerManager.h"

namespace tw {

namespace {
constexpr const char* FIRE_BUTTON = "Fire1";
}  // namespace

void PlayerManager::SetPlatformControl() {
    ControlDelegateManager(currentPlatformControl, nullptr);
    const CurrentPlatformControl input =
        Application::isMobilePlatform() ? &PlayerManager::TouchInput : &PlayerManager::MouseInput;
    ControlDelegateManager(currentPlatformControl, input);
}

void PlayerManager::TouchInput() {
    CheckGrounded();
    const bool began = Input::touchCount() >= 1 && Input::GetTouch(0).phase == TouchPhase::Began;
    ReadTap(began, began ? Vector3(Input::GetTouch(0).position) : Vector3{});
    CheckDead();
}

void PlayerManager::MouseInput() {
    CheckGrounded();
    ReadTap(Input::GetButtonDown(FIRE_BUTTON), Input::mousePosition());
    CheckDead();
}

// A tap on a HUD button belongs to the button, never to the character.
void PlayerManager::ReadTap(bool tapped, Vector3 screenPoint) {
    if (!tapped || EventSystem::IsPointerOverGameObject()) return;
    ray = Camera::main()->ScreenPointToRay(screenPoint);
    inputPoint = ray.origin.x + ray.direction.x;
    ControlManager();
}

void PlayerManager::ControlManager() {
    const int side = inputPoint < Camera::main()->transform().position().x ? -1 : 1;
    _direction = side;
    if (side == facing) {
        JumpManager();
    } else {
        Flip();
    }
}

// Callers set _direction to the new facing just before, so the running force follows the turn.
void PlayerManager::Flip() {
    facing = -facing;
    if (_grounded) PlaySound(SoundAssets::DRIFT_00);
    Vector3 scale = transform().localScale();
    scale.x = -scale.x;
    transform().SetLocalScale(scale);
    HUDManager::Instance()->HUDControlsDirection(-1.0f);
}

// A pass-through counts as a jump but needs no free jump; a real jump is a force, not an impulse,
// so it acts over the next physics step.
void PlayerManager::JumpManager() {
    const Vector2 target = GamePlayManager::Instance()->CheckPassThroughPlatform(facing);
    if (target.magnitude() != 0.0f) {
        _playerBody->SetVelocity({0.0f, 0.0f});
        MoveTo(target);
        ++_jumpCounter;
        return;
    }
    if (_jumpCounter > 1 || std::fabs(_playerBody->velocity().y) >= static_cast<float>(jumpForce)) return;
    _grounded = false;
    _playerBody->AddForce({0.0f, static_cast<float>(jumpForce)});
    const int jumpsBefore = _jumpCounter++;
    UpdateState(jumpsBefore == 0 ? PlayerState::JUMP_BASIC : PlayerState::JUMP_DOUBLE);
    SoundManager::Instance()->RandomizeSfx({SoundAssets::JUMP_00, SoundAssets::JUMP_01});
}

// The limit applies to the whole velocity, falling included, before this step's forces act.
void PlayerManager::VelocityManager() {
    _playerBody->AddForce({static_cast<float>(_direction) * _addSpeed, 0.0f});
    _playerBody->SetVelocity(Vector2::ClampMagnitude(_playerBody->velocity(), maxSpeed));
}

void PlayerManager::CheckGrounded() {
    if (_grounded) {
        if (currentState == PlayerState::RUN) {
            CheckStepOnDust();
        } else {
            UpdateState(PlayerState::RUN);
        }
    } else if (currentState == PlayerState::RUN) {
        UpdateState(PlayerState::FALLEN);
    }
}

bool PlayerManager::CheckCollisionByRaycast(Vector2 positionCheck, Vector2 directionCheck) const {
    return static_cast<bool>(Physics2D::Raycast(positionCheck, directionCheck, RAY_LENGTH, _groundLayer));
}

void PlayerManager::CheckDead() {
    if (Position().y <= DEAD_HEIGHT) UpdateState(PlayerState::DEAD);
}

}  // namespace tw
