#pragma once
// The game camera's follower: each physics step it runs the follow function bound to the current
// CameraTarget, and clamps every position to the bounds of the level last loaded.
#include "gameplay/GameTypes.h"
#include "engine/api/Core.h"

namespace tw {

class Camera;
class Body;
class TileMap;

class CameraManager : public Component {
public:
    using FollowTarget = void (CameraManager::*)();

    static constexpr float DEFAULT_SMOOTH = 3.0f;
    /// Follow rate while the character travels in a tube.
    static constexpr float TUBE_SMOOTH = 12.0f;
    /// The camera aims one second of horizontal and half a second of vertical travel ahead.
    static constexpr float Y_LOOK_AHEAD = 0.5f;

    static CameraManager* Instance();

    FollowTarget followTarget = nullptr;
    float smooth = DEFAULT_SMOOTH;
    Vec2 maxXAndY;
    Vec2 minXAndY;
    Vec3 cameraInitPosition;
    /// The character's scene object; set in the scene.
    Ref<SceneObject> player;

    /// Binds the follow function of `target`; takes effect from the next physics step.
    void SetCameraTarget(CameraTarget target);
    /// Listener of LoadLevelManager::OnLoadTileMap: resets the camera and recomputes the bounds;
    /// a removed level (nullptr) keeps the old bounds.
    void OnLoadMap(TileMap* currentTileMap);

    void FollowNoTarget() {}
    void FollowPlayer();
    void FollowPlayerOnTube();
    void FollowGoal();

    void BeforeFirstFrame() override;
    void OnEnabled() override;
    void EveryPhysicsStep() override;

private:
    void MoveTo(float x, float y);
    Vec2 PlayerVelocity() const;

    float _targetX = 0.0f;
    float _targetY = 0.0f;
    float _X_Offset = 0.0f;
    float _Y_Offset = 0.0f;
    Ref<TileMap> _tileMap;
    Ref<Body> _playerBody;
};

}  // namespace tw
