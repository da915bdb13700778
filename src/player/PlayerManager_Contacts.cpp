// Contacts, hazards and effects: landing, losing the ground and turning at walls, the reactions to
// announced hazard tiles, injury, death and respawn, and the dust, landing and explosion puffs.
//
// Ground and walls are found by rays against the ground layer, not by contact normals: a merged
// ground outline is one shape, so floor and wall arrive as one contact.
#include "audio/SoundManager.h"
#include "gameplay/GameDataManager.h"
#include "engine/api/Physics.h"
#include "engine/api/Sprites.h"
#include "engine/api/Clock.h"
#include "player/PlayerManager.h"
#include "util/ObjectPool.h"

namespace tw {

namespace {
constexpr Vec2 DOWN{0.0f, -1.0f};
}  // namespace

// ---------------------------------------------------------------- rays

bool PlayerManager::GroundUnder(Vec2 point) const { return CheckCollisionByRaycast(point, DOWN); }

// The front side first, then the back: either side over ground is a landing.
bool PlayerManager::GroundUnderEitherSide() const {
    const Vec2 at = Position();
    const float side = _sensitivityLevelForCheckGrounded * static_cast<float>(facing);
    return GroundUnder({at.x + side, at.y}) || GroundUnder({at.x - side, at.y});
}

bool PlayerManager::WallAhead() const {
    return CheckCollisionByRaycast(Position(), {static_cast<float>(facing), 0.0f});
}

void PlayerManager::Land() {
    _grounded = true;
    PlaySound(SoundAssets::LANDING);
    if (_jumpCounter > 0) _jumpCounter = 0;
}

void PlayerManager::TurnAtWall() {
    _direction = -_direction;
    Flip();
}

// ---------------------------------------------------------------- contacts

// Sensors carry no ground: only solid contacts move the runner's state.
void PlayerManager::OnContact(const Contact& contact) {
    if (contact.sensor) return;
    switch (contact.phase) {
        case ContactPhase::Begins: ContactBegins(); break;
        case ContactPhase::Lasts: ContactLasts(); break;
        case ContactPhase::Ends: ContactEnds(); break;
    }
}

void PlayerManager::ContactBegins() {
    if (GroundUnderEitherSide()) {
        SettingAnimationEffect(EFFECT_LANDING, BehindCharacter(LANDING_REACH));
        Land();
    }
    if (_grounded && WallAhead()) TurnAtWall();
}

// The puff goes on the wall's side (placed with the new facing), in front of its face.
void PlayerManager::ContactLasts() {
    if (_grounded) {
        if (!WallAhead()) return;
        TurnAtWall();
        SettingAnimationEffect(EFFECT_LANDING, BehindCharacter(LANDING_REACH));
    } else if (GroundUnder(Position())) {
        Land();
    }
}

void PlayerManager::ContactEnds() {
    if (_grounded && !GroundUnder(Position())) _grounded = false;
}

// ---------------------------------------------------------------- tiles and hazards

// Sounds and effects play even when the state machine refuses the hazard inside a tube.
void PlayerManager::TileIdEffect(std::string tileNameId, Vec2 tileCoords, Vec2 tubeDirection) {
    if (tileNameId == GameDataManager::ITEM_DEAD_00) {
        SettingAnimationEffect(EFFECT_EXPLOSION, {tileCoords.x, tileCoords.y + EFFECT_RISE});
        PlaySound(SoundAssets::EXPLOSION);
        UpdateState(PlayerState::ITEM_DEAD_00);
    } else if (tileNameId == GameDataManager::ITEM_DEAD_01) {
        PlaySound(SoundAssets::SPIKE);
        UpdateState(PlayerState::ITEM_DEAD_01);
    } else if (tileNameId == GameDataManager::ITEM_DEAD_02) {
        // The saw takes the runner at once: a puff where it was and the hurt sound mark it.
        SettingAnimationEffect(EFFECT_EXPLOSION, Position());
        PlaySound(SoundAssets::OUCH_00);
        UpdateState(PlayerState::ITEM_DEAD_02);
    } else {
        TubeTileEffect(tileNameId);
    }
    _nextTubeDirection = tubeDirection;
    _tileWorldPosition = tileCoords;
}

void PlayerManager::Item_Dead_00() {
    UpdateState(PlayerState::INJURED);
    PlayClip(CLIP_INJURIED);
    _playerBody->SetVelocity({0.0f, 0.0f});
    _playerCollider->SetEnabled(false);
    _playerBody->ApplyForce({0.0f, static_cast<float>(jumpForce) * INJURED_HOP_FACTOR});
}

void PlayerManager::Item_Dead_02() { UpdateState(PlayerState::DEAD); }

// The spin is per frame and stops while game time is frozen.
void PlayerManager::PlayerInjuried() {
    _playerSprite->sortingOrder = SORTING_ORDER_INJURED;
    Place().Turn(static_cast<float>(facing) * -INJURED_SPIN_DEGREES * GameClock().TimeScale());
    CheckDead();
}

void PlayerManager::PlayerDead() {
    UpdateState(_timeOver ? PlayerState::TIME_OVER_DEAD : PlayerState::CONTINUE);
}

// ---------------------------------------------------------------- effects

float PlayerManager::FeetHeight() const {
    const float centre = Position().y;
    return _playerCollider ? centre + _playerCollider->Offset().y - _playerCollider->Size().y * 0.5f : centre;
}

Vec2 PlayerManager::BehindCharacter(float reach) const {
    const Vec2 at = Position();
    const float back = -static_cast<float>(facing);
    float distance = EFFECT_BEHIND;
    if (const RayHit wall = physics::CastRay(at, {back, 0.0f}, EFFECT_BEHIND + reach, _groundLayer))
        distance = wall.distance - reach;  // may come out in front of the character
    return {at.x + back * distance, FeetHeight() + PUFF_LIFT};
}

// One puff per pass of the "Run" clip through its step frame, however long the frame shows.
void PlayerManager::CheckStepOnDust() {
    const int frame = animator->CurrentFrame();
    if (frame == _stepOnDustFrame && !_stepOnDustSwicht) {
        _stepOnDustSwicht = true;
        SettingAnimationEffect(EFFECT_STEP_ON_DUST, BehindCharacter(DUST_REACH));
        PlaySound(SoundAssets::STEP);
    } else if (frame == _stepOnDustFrame + 1 && _stepOnDustSwicht) {
        _stepOnDustSwicht = false;
    }
}

void PlayerManager::SettingAnimationEffect(const std::string& type, Vec2 animationPosition) {
    SceneObject* effect = ObjectPool::Instance()->GetFromPool(type);
    if (!effect) return;
    effect->Show();
    effect->Place().SetPosition({animationPosition.x, animationPosition.y, 0.0f});
    if (type == EFFECT_EXPLOSION) return;
    Vec3 scale = effect->Place().LocalScale();
    scale.y *= static_cast<float>(facing);
    effect->Place().SetLocalScale(scale);
}

}  // namespace tw
