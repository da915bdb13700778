#include "camera/CameraManager.h"

#include "gameplay/GameDataManager.h"
#include "gameplay/LoadLevelManager.h"
#include "platform/Camera.h"
#include "platform/Physics.h"
#include "platform/TileMap.h"
#include "platform/Time.h"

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

void CameraManager::Start() {
    cameraInitPosition = transform().position();
    if (player) _playerBody = player->GetComponent<Rigidbody2D>();
    SetCameraTarget(CameraTarget::NO_TARGET);
}

void CameraManager::OnEnable() {
    if (LoadLevelManager* loader = LoadLevelManager::Instance())
        loader->OnLoadTileMap.Subscribe(this, &CameraManager::OnLoadMap);
}

void CameraManager::OnDisable() {
    if (LoadLevelManager* loader = LoadLevelManager::Instance())
        loader->OnLoadTileMap.Unsubscribe(this, &CameraManager::OnLoadMap);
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
    transform().SetPosition(cameraInitPosition);
    _tileMap = currentTileMap;
    const Vector3 origin = currentTileMap->transform().position() + currentTileMap->tileOrigin();
    const Vector2 tile = currentTileMap->tileSize();
    const Vector2 far{origin.x + tile.x * static_cast<float>(currentTileMap->width()),
                      origin.y + tile.y * static_cast<float>(currentTileMap->height())};
    const Camera* camera = GetComponent<Camera>();
    const Vector3 bl = camera->ViewportToWorldPoint({0.0f, 0.0f, 0.0f});
    const Vector3 tr = camera->ViewportToWorldPoint({1.0f, 1.0f, 0.0f});
    minXAndY = {origin.x - bl.x, origin.y - bl.y};
    maxXAndY = {far.x - tr.x, far.y - tr.y};
}

void CameraManager::FixedUpdate() {
    if (followTarget) (this->*followTarget)();
}

Vector2 CameraManager::PlayerVelocity() const {
    return _playerBody ? _playerBody->velocity() : Vector2{};
}

void CameraManager::FollowPlayer() {
    const Vector2 velocity = PlayerVelocity();
    _X_Offset = velocity.x;
    _Y_Offset = velocity.y * Y_LOOK_AHEAD;
    const float t = smooth * Time::fixedDeltaTime();
    const Vector3 at = transform().position();
    const Vector3 target = player->transform().position();
    _targetX = Mathf::Lerp(at.x, target.x + _X_Offset, t);
    _targetY = Mathf::Lerp(at.y, target.y + _Y_Offset, t);
    MoveTo(_targetX, _targetY);
}

void CameraManager::FollowPlayerOnTube() {
    const float t = TUBE_SMOOTH * Time::fixedDeltaTime();
    const Vector3 at = transform().position();
    const Vector3 target = player->transform().position();
    _targetX = Mathf::Lerp(at.x, target.x, t);
    _targetY = Mathf::Lerp(at.y, target.y, t);
    MoveTo(_targetX, _targetY);
}

void CameraManager::FollowGoal() {
    const Vector2 goal = GameDataManager::Instance()->levelGoalPosition;
    MoveTo(goal.x, goal.y);
}

void CameraManager::MoveTo(float x, float y) {
    _targetX = ClampBounds(x, minXAndY.x, maxXAndY.x);
    _targetY = ClampBounds(y, minXAndY.y, maxXAndY.y);
    transform().SetPosition({_targetX, _targetY, transform().position().z});
}

}  // namespace tw
