#include "camera/CameraManager.h"

#include <algorithm>

#include "gameplay/GameDataManager.h"
#include "gameplay/LoadLevelManager.h"
#include "engine/api/Camera.h"
#include "engine/api/Physics.h"
#include "engine/api/TileMap.h"
#include "engine/api/Clock.h"

namespace tw {

namespace {
// Tested in this order, so with lo > hi every v not below lo gives hi.
float ClampBounds(float v, float lo, float hi) {
    if (v < lo) return lo;
    if (v > hi) return hi;
    return v;
}
}  // namespace

CameraManager* CameraManager::Instance() { return SingletonInstance<CameraManager>(); }

void CameraManager::BeforeFirstFrame() {
    cameraInitPosition = Place().Position();
    if (player) _playerBody = player->Get<Body>();
    SetCameraTarget(CameraTarget::NO_TARGET);
}

void CameraManager::OnEnabled() {
    if (LoadLevelManager* loader = LoadLevelManager::Instance())
        loader->OnLoadTileMap.Connect(this, &CameraManager::OnLoadMap);
}

void CameraManager::SetCameraTarget(CameraTarget target) {
    // From the goal (or a standstill) to the runner is the level start's long pan.
    const bool fromAfar = followTarget == &CameraManager::FollowGoal || followTarget == &CameraManager::FollowNoTarget ||
                          followTarget == nullptr;
    if (target == CameraTarget::PLAYER && fromAfar) _catchingUp = true;
    followTarget = nullptr;
    switch (target) {
        case CameraTarget::NO_TARGET: followTarget = &CameraManager::FollowNoTarget; break;
        case CameraTarget::PLAYER: followTarget = &CameraManager::FollowPlayer; break;
        case CameraTarget::PLAYER_ON_TUBE: followTarget = &CameraManager::FollowPlayerOnTube; break;
        case CameraTarget::GOAL: followTarget = &CameraManager::FollowGoal; break;
    }
}

void CameraManager::OnLoadMap(TileMap* currentTileMap) {
    if (!currentTileMap) return;
    Place().SetPosition(cameraInitPosition);
    _tileMap = currentTileMap;
    const Camera* camera = Get<Camera>();
    SetBounds(camera->ViewToWorld({0.0f, 0.0f, 0.0f}), camera->ViewToWorld({1.0f, 1.0f, 0.0f}));
    _X_Offset = 0.0f;
    _Y_Offset = 0.0f;
}

// bl, tr: the view's lower-left and upper-right corners with the camera at its start position.
void CameraManager::SetBounds(Vec3 bl, Vec3 tr) {
    const TileMap* map = _tileMap.get();
    if (!map) return;
    const Vec3 origin = map->Place().Position() + map->TileOrigin();
    const Vec2 tile = map->TileSize();
    const Vec2 far{origin.x + tile.x * static_cast<float>(map->Width()),
                      origin.y + tile.y * static_cast<float>(map->Height())};
    minXAndY = {origin.x - bl.x, origin.y - bl.y};
    maxXAndY = {far.x - tr.x, far.y - tr.y};
    // A map narrower than the view: both clamps would fight over every step; hold it centred.
    if (minXAndY.x > maxXAndY.x) minXAndY.x = maxXAndY.x = (origin.x + far.x) * 0.5f;
    if (minXAndY.y > maxXAndY.y) minXAndY.y = maxXAndY.y = (origin.y + far.y) * 0.5f;
    _boundsAspect = Get<Camera>()->Aspect();
}

// The window changed shape: the bounds follow the new view, wherever the camera is now.
void CameraManager::FitBoundsToView() {
    const Camera* camera = Get<Camera>();
    if (!_tileMap || camera->Aspect() == _boundsAspect) return;
    const Vec3 at = Place().Position();
    SetBounds(camera->ViewToWorld({0.0f, 0.0f, 0.0f}) - at + cameraInitPosition,
              camera->ViewToWorld({1.0f, 1.0f, 0.0f}) - at + cameraInitPosition);
}

void CameraManager::EveryPhysicsStep() {
    FitBoundsToView();
    if (followTarget) (this->*followTarget)();
}

Vec2 CameraManager::PlayerVelocity() const {
    return _playerBody ? _playerBody->Velocity() : Vec2{};
}

void CameraManager::FollowPlayer() {
    const Vec2 velocity = PlayerVelocity();
    const Vec2 lead{std::clamp(velocity.x, -LOOK_AHEAD_SPEED, LOOK_AHEAD_SPEED),
                    std::clamp(velocity.y, -LOOK_AHEAD_SPEED, LOOK_AHEAD_SPEED) * Y_LOOK_AHEAD};
    Follow(lead, smooth, MAX_FOLLOW_SPEED);
}

// No look-ahead in a tube: the lead the view had eases away instead of vanishing in one step.
void CameraManager::FollowPlayerOnTube() { Follow({}, TUBE_SMOOTH, MAX_TUBE_FOLLOW_SPEED); }

void CameraManager::Follow(Vec2 lead, float rate, float maxSpeed) {
    const float dt = GameClock().StepTime();
    const float ease = LEAD_RATE * dt;
    _X_Offset = math::Lerp(_X_Offset, lead.x, ease);
    _Y_Offset = math::Lerp(_Y_Offset, lead.y, ease);
    const Vec3 at = Place().Position();
    const Vec2 runner = player->Place().Position().XY();
    if (!Get<Camera>()->ViewRect().Contains(runner)) _catchingUp = true;  // out of sight: a respawn
    const float t = rate * dt;
    Vec2 move{math::Lerp(at.x, runner.x + _X_Offset, t) - at.x, math::Lerp(at.y, runner.y + _Y_Offset, t) - at.y};
    const float limit = maxSpeed * dt;
    if (_catchingUp) {
        // Caught up once the plain rate, within the bounds, moves no faster than the limit.
        const Vec2 bounded{ClampBounds(at.x + move.x, minXAndY.x, maxXAndY.x) - at.x,
                           ClampBounds(at.y + move.y, minXAndY.y, maxXAndY.y) - at.y};
        if (bounded.Length() <= limit) _catchingUp = false;
    }
    if (!_catchingUp) move = ClampLength(move, limit);
    _targetX = at.x + move.x;
    _targetY = at.y + move.y;
    MoveTo(_targetX, _targetY);
}

void CameraManager::FollowGoal() {
    const Vec2 goal = GameDataManager::Instance()->levelGoalPosition;
    MoveTo(goal.x, goal.y);
}

void CameraManager::MoveTo(float x, float y) {
    _targetX = ClampBounds(x, minXAndY.x, maxXAndY.x);
    _targetY = ClampBounds(y, minXAndY.y, maxXAndY.y);
    Place().SetPosition({_targetX, _targetY, Place().Position().z});
}

}  // namespace tw
