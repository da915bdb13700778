// Controls, running and jumping: the input functions of the control slot, the jump-or-turn choice,
// the jump, the running force with its speed limit, the ground check and the fall check.
#include <vector>

#include "audio/SoundManager.h"
#include "gameplay/GamePlayManager.h"
#include "hud/HUDManager.h"
#include "menus/ButtonFocus.h"
#include "engine/api/App.h"
#include "engine/api/Camera.h"
#include "engine/api/Input.h"
#include "engine/api/Physics.h"
#include "engine/api/Ui.h"
#include "player/PlayerManager.h"

namespace tw {

namespace {

/// Space, Enter, Up and the controller's A tap the side faced; Left and Right tap their side.
void ReadKeyTaps(PlayerManager& player) {
    const InputQuery& in = FrameInput();
    // A key that pressed a button this frame (GO, resume) is not a tap as well.
    if (ButtonFocus::TookKeysThisFrame()) return;
    if (in.KeyPressed(Key::Left)) player.TapSide(-1);
    if (in.KeyPressed(Key::Right)) player.TapSide(1);
    if (in.KeyPressed(Key::Press) || in.KeyPressed(Key::Up)) player.TapSide(player.facing);
}

}  // namespace

void PlayerManager::SetPlatformControl() {
    ControlDelegateManager(currentPlatformControl, nullptr);
    const CurrentPlatformControl input =
        App::IsPhone() ? &PlayerManager::TouchInput : &PlayerManager::MouseInput;
    ControlDelegateManager(currentPlatformControl, input);
}

void PlayerManager::TouchInput() {
    CheckGrounded();
    const bool began = FrameInput().TouchCount() >= 1 && FrameInput().TouchAt(0).stage == TouchStage::Down;
    ReadTap(began, began ? Vec3(FrameInput().TouchAt(0).position) : Vec3{});
    ReadKeyTaps(*this);
    CheckDead();
}

void PlayerManager::MouseInput() {
    CheckGrounded();
    ReadTap(FrameInput().TapPressed(), FrameInput().PointerPosition());
    ReadKeyTaps(*this);
    CheckDead();
}

// A tap on a UI button belongs to the button, never to the character: also one whose click hid
// the button (GO! closes the instructions and starts the level in the same frame).
void PlayerManager::ReadTap(bool tapped, Vec3 screenPoint) {
    if (!tapped || UiInput::PointerOverUi() || UiInput::TapTakenByButton()) return;
    ray = Camera::Main()->RayThroughScreen(screenPoint);
    inputPoint = ray.origin.x + ray.direction.x;
    ControlManager();
}

bool PlayerManager::UnderControl() const {
    return currentPlatformControl == &PlayerManager::MouseInput ||
           currentPlatformControl == &PlayerManager::TouchInput;
}

void PlayerManager::ControlManager() {
    TapSide(inputPoint < Camera::Main()->Place().Position().x ? -1 : 1);
}

void PlayerManager::TapSide(int side) {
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
    Vec3 scale = Place().LocalScale();
    scale.x = -scale.x;
    Place().SetLocalScale(scale);
    HUDManager::Instance()->HUDControlsDirection(-1.0f);
}

// A pass-through counts as a jump but needs no free jump; a real jump is a force, not an impulse,
// so it acts over the next physics step. Until it has acted a second tap is not a double jump: two
// stacked forces would pop higher than any jump. A double jump starts from the current motion.
void PlayerManager::JumpManager() {
    const Vec2 target = GamePlayManager::Instance()->CheckPassThroughPlatform(facing);
    if (target.Length() != 0.0f) {
        _playerBody->SetVelocity({0.0f, 0.0f});
        MoveTo(target);
        ++_jumpCounter;
        return;
    }
    if (_jumpCounter > 1 || _playerBody->PendingForce().y > 0.0f) return;
    _grounded = false;
    _playerBody->ApplyForce({0.0f, static_cast<float>(jumpForce)});
    const int jumpsBefore = _jumpCounter++;
    UpdateState(jumpsBefore == 0 ? PlayerState::JUMP_BASIC : PlayerState::JUMP_DOUBLE);
    SoundManager::Instance()->RandomizeSfx({SoundAssets::JUMP_00, SoundAssets::JUMP_01});
}

// The limit applies to the whole velocity, falling included, before this step's forces act.
void PlayerManager::VelocityManager() {
    _playerBody->ApplyForce({static_cast<float>(_direction) * _addSpeed, 0.0f});
    _playerBody->SetVelocity(ClampLength(_playerBody->Velocity(), maxSpeed));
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

bool PlayerManager::CheckCollisionByRaycast(Vec2 positionCheck, Vec2 directionCheck) const {
    return static_cast<bool>(physics::CastRay(positionCheck, directionCheck, RAY_LENGTH, _groundLayer));
}

void PlayerManager::CheckDead() {
    if (Position().y <= DEAD_HEIGHT) UpdateState(PlayerState::DEAD);
}

}  // namespace tw
