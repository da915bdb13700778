#pragma once
// The game camera's follower: each physics step it runs the follow function bound to the current
// CameraTarget, and clamps every position to the bounds of the level last loaded.
//
// In play the view moves smoothly: the look-ahead reads the runner's velocity no faster than it
// runs and swings towards it gradually, and each step's move has a speed limit. Only when the view
// has far to go (the pan from the goal at the level start, a respawn out of sight) does it travel
// at its plain rate, until it has caught up. A map narrower (or lower) than the view is centred on
// that axis, and the bounds follow the window when it changes shape.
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
    /// The look-ahead reads the velocity up to the running speed: the step in which a jump's
    /// force acts would otherwise read three times that.
    static constexpr float LOOK_AHEAD_SPEED = 220.0f;
    /// Per second: how fast the look-ahead swings to a new velocity (a take-off, a turn).
    static constexpr float LEAD_RATE = 2.0f;
    /// Speed limits of the view, units per second: a little over the running speed, and a
    /// little over the tube speed.
    static constexpr float MAX_FOLLOW_SPEED = 300.0f;
    static constexpr float MAX_TUBE_FOLLOW_SPEED = 600.0f;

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

    /// Whether the view is travelling at its plain rate (after the level start or a respawn).
    bool IsCatchingUp() const { return _catchingUp; }

private:
    void SetBounds(Vec3 bl, Vec3 tr);
    void FitBoundsToView();
    void MoveTo(float x, float y);
    Vec2 PlayerVelocity() const;
    /// Moves towards the runner plus the eased look-ahead `lead` by `rate` per second, no faster
    /// than `maxSpeed` unless catching up.
    void Follow(Vec2 lead, float rate, float maxSpeed);

    float _targetX = 0.0f;
    float _targetY = 0.0f;
    float _X_Offset = 0.0f;
    float _Y_Offset = 0.0f;
    bool _catchingUp = false;
    float _boundsAspect = 0.0f;  ///< the screen's shape the bounds were worked out for
    Ref<TileMap> _tileMap;
    Ref<Body> _playerBody;
};

}  // namespace tw
