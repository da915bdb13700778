#include "camera/CameraManager.h"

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
    const Vec3 origin = currentTileMap->Place().Position() + currentTileMap->TileOrigin();
    const Vec2 tile = currentTileMap->TileSize();
    const Vec2 far{origin.x + tile.x * static_cast<float>(currentTileMap->Width()),
                      origin.y + tile.y * static_cast<float>(currentTileMap->Height())};
    const Camera* camera = Get<Camera>();
    const Vec3 bl = camera->ViewToWorld({0.0f, 0.0f, 0.0f});
    const Vec3 tr = camera->ViewToWorld({1.0f, 1.0f, 0.0f});
    minXAndY = {origin.x - bl.x, origin.y - bl.y};
    maxXAndY = {far.x - tr.x, far.y - tr.y};
}

void CameraManager::EveryPhysicsStep() {
    if (followTarget) (this->*followTarget)();
}

Vec2 CameraManager::PlayerVelocity() const {
    return _playerBody ? _playerBody->Velocity() : Vec2{};
}

void CameraManager::FollowPlayer() {
    const Vec2 velocity = PlayerVelocity();
    _X_Offset = velocity.x;
    _Y_Offset = velocity.y * Y_LOOK_AHEAD;
    const float t = smooth * GameClock().StepTime();
    const Vec3 at = Place().Position();
    const Vec3 target = player->Place().Position();
    _targetX = math::Lerp(at.x, target.x + _X_Offset, t);
    _targetY = math::Lerp(at.y, target.y + _Y_Offset, t);
    MoveTo(_targetX, _targetY);
}

void CameraManager::FollowPlayerOnTube() {
    const float t = TUBE_SMOOTH * GameClock().StepTime();
    const Vec3 at = Place().Position();
    const Vec3 target = player->Place().Position();
    _targetX = math::Lerp(at.x, target.x, t);
    _targetY = math::Lerp(at.y, target.y, t);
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
