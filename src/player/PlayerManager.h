#pragma once
// The player character: a state machine of PlayerState values, the taps that make it jump or turn,
// the running force, tube travel, ground and wall contacts, hazards, death and respawn.
//
// Two rules carry the whole behaviour:
// - The control slot currentPlatformControl holds exactly one function, run once per frame.
//   Entering a state often rebinds it, and some bound functions run once and request the next
//   state, so a change requested during a frame acts through the slot on the next frame.
// - UpdateState ignores a request for the current state, writes the state, runs the state's entry
//   action and only then raises PlayerEvent, so listeners see the new state and slot.
//
// Each physics step the running group (RUN, FALLEN, JUMP_BASIC, JUMP_DOUBLE) gets the running
// force and a velocity clamped to maxSpeed before the step's forces and gravity act; ON_TUBE gets
// the tube velocity. Everything runs on the main thread.
//
// The .cpp is split by concern: PlayerManager.cpp (state machine), PlayerManager_Controls.cpp
// (input, running, jumping), PlayerManager_Tubes.cpp, PlayerManager_Contacts.cpp (contacts,
// hazards, effects).
#include <string>

#include "gameplay/GameTypes.h"
#include "engine/api/Camera.h"
#include "engine/api/Core.h"
#include "engine/api/Event.h"

namespace tw {

class BoxShape;
class Body;
class Sprite;
class SpriteAnimator;
struct Contact;

class PlayerManager : public Component {
public:
    /// A control function: no arguments, no result.
    using CurrentPlatformControl = void (PlayerManager::*)();

    // Fixed rules of the game.
    static constexpr float MAX_SPEED = 220.0f;
    static constexpr float TUBE_VELOCITY = 550.0f;
    /// One tile: the step past a bend or an exit inside a tube.
    static constexpr float TUBE_STEP = 24.0f;
    /// Length of every ground and wall ray, from the character's centre.
    static constexpr float RAY_LENGTH = 20.0f;
    /// The playable area lies above this height; at or below it the character is dead.
    static constexpr float DEAD_HEIGHT = 0.0f;
    static constexpr int STEP_ON_DUST_FRAME = 3;
    static constexpr int SORTING_ORDER_DEFAULT = 5;
    static constexpr int SORTING_ORDER_TUBE = 2;
    static constexpr int SORTING_ORDER_INJURED = 7;
    /// Degrees per frame of the injury spin (times -facing and the time scale).
    static constexpr float INJURED_SPIN_DEGREES = 10.0f;
    /// The injury hop is this fraction of the jump force.
    static constexpr float INJURED_HOP_FACTOR = 0.25f;
    static constexpr float QUARTER_TURN_DEGREES = 90.0f;
    static constexpr float HALF_TURN_DEGREES = 180.0f;
    /// Dust and landing puffs show this far behind the character's centre, just past its heel
    /// (the shape is 20 wide), and this far above its feet, so that they sit on the ground.
    static constexpr float EFFECT_BEHIND = 14.0f;
    static constexpr float PUFF_LIFT = 5.0f;
    /// How far each puff's clouds reach from its centre: a wall behind the character pushes the
    /// puff out so that none reaches into the wall (the wall-turn puff always has one there).
    static constexpr float DUST_REACH = 8.0f;
    static constexpr float LANDING_REACH = 20.0f;
    /// An explosion shows this far above the bomb's tile centre.
    static constexpr float EFFECT_RISE = 10.0f;

    // Names in the scene content.
    static constexpr const char* GROUND_LAYER = "Ground";
    static constexpr const char* CLIP_IDLE = "Idle";
    static constexpr const char* CLIP_RUN = "Run";
    static constexpr const char* CLIP_FALLEN = "Fallen";
    static constexpr const char* CLIP_JUMP_00 = "Jump_00";
    static constexpr const char* CLIP_JUMP_01 = "Jump_01";
    static constexpr const char* CLIP_ON_TUBE = "OnTube";
    static constexpr const char* CLIP_INJURIED = "Injuried";
    static constexpr const char* EFFECT_STEP_ON_DUST = "StepOnDust";
    static constexpr const char* EFFECT_LANDING = "Landing";
    static constexpr const char* EFFECT_EXPLOSION = "Explosion";

    static PlayerManager* Instance();

    /// Raised by UpdateState after every state change, with the new state.
    Event<PlayerManager, PlayerState> PlayerEvent;
    /// The control slot; run each frame.
    CurrentPlatformControl currentPlatformControl = nullptr;
    /// The world ray of the last tap or click.
    Ray ray;
    /// World x of the last tap or click.
    float inputPoint = 0.0f;
    PlayerState currentState = PlayerState::VOID;
    PlayerState previousState = PlayerState::VOID;
    SpriteAnimator* animator = nullptr;
    /// The spawn position copied at each reset.
    Vec2 playerInitPosition;
    /// 1 right, -1 left.
    int facing = 1;
    /// The speed limit of the running group; set at creation.
    float maxSpeed = 0.0f;
    /// The running force (scene).
    float addSpeedReference = 0.0f;
    /// The jump force (scene).
    int jumpForce = 0;
    /// The speed inside a tube; set at creation.
    float tubeVelocity = 0.0f;

    // Lifecycle.
    void OnCreate() override;
    void OnEnabled() override;
    void EveryFrame() override;
    void EveryPhysicsStep() override;

    // State machine (PlayerManager.cpp).
    /// Changes the state: see the rules at the top of this file. PlayerEvent's listeners run
    /// inside this call and may request further states.
    void UpdateState(PlayerState nextState);
    /// Listener of GamePlayManager::GamePlayEvent; runs inside the gameplay's UpdateState.
    void CheckGamePlayState(GamePlayState gamePlayState);
    /// Replaces the bound control function: removeFunction is the slot's current content.
    void ControlDelegateManager(CurrentPlatformControl removeFunction, CurrentPlatformControl addFunction);
    /// Places the character at the spawn point for a fresh start and requests WAIT.
    void InitValues();
    /// Undoes what tubes and injuries change: sorting order, gravity, rotation, shape.
    void ResetInitValues();
    void InGoal();
    /// Holds the character where it is, its clip stopped, until the next reset (InitValues).
    void HoldStill();
    void VoidControl() {}
    void Wait() {}
    void CPU_Control() {}
    void InitLevel();
    void Continue();

    // Controls, running and jumping (PlayerManager_Controls.cpp).
    /// Binds TouchInput on phones and MouseInput elsewhere.
    void SetPlatformControl();
    void TouchInput();
    void MouseInput();
    void ControlManager();
    /// A tap on a side of the screen (-1 left, 1 right): jump when it is the side faced, else turn.
    void TapSide(int side);
    /// Whether the taps steer the character now (an input function is in the control slot).
    bool UnderControl() const;
    void Flip();
    void JumpManager();
    /// The running force and the speed limit; once per physics step in the running group.
    void VelocityManager();
    void CheckGrounded();
    /// A ray of RAY_LENGTH against the ground layer; true when it hits a shape.
    bool CheckCollisionByRaycast(Vec2 positionCheck, Vec2 directionCheck) const;
    void CheckDead();

    // Tube travel (PlayerManager_Tubes.cpp).
    void EntryTubeControl();
    /// The tube velocity; once per physics step while ON_TUBE.
    void OnTubeControl();
    void OnTubeChangeDirection();
    void ExitTubeControl();

    // Contacts, hazards and effects (PlayerManager_Contacts.cpp).
    /// Listener of GamePlayManager::TileIdEvent; runs inside the physics step's probe. The tube
    /// functions read what it stores one frame later.
    void TileIdEffect(std::string tileNameId, Vec2 tileCoords, Vec2 tubeDirection);
    void Item_Dead_00();
    void Item_Dead_02();
    void PlayerInjuried();
    void PlayerDead();
    /// One puff of dust and a step sound each time the "Run" clip passes its step frame.
    void CheckStepOnDust();
    /// Shows one effect from the pool of that name at the position; none when the pool is empty.
    void SettingAnimationEffect(const std::string& type, Vec2 animationPosition);
    void OnContact(const Contact& contact) override;

    // Read access for the other managers and the tests.
    bool grounded() const { return _grounded; }
    int jumpCounter() const { return _jumpCounter; }
    int direction() const { return _direction; }
    bool timeOver() const { return _timeOver; }
    PlayerState stateBeforePause() const { return _stateBeforePause; }
    Vec2 currentTubeDirection() const { return _currentTubeDirection; }
    Vec2 nextTubeDirection() const { return _nextTubeDirection; }
    Vec2 tileWorldPosition() const { return _tileWorldPosition; }
    float currentGravityScale() const { return _currentGravityScale; }
    float originalRotationValue() const { return _originalRotationValue; }
    float sensitivityLevelForCheckGrounded() const { return _sensitivityLevelForCheckGrounded; }
    int groundLayer() const { return _groundLayer; }
    float addSpeed() const { return _addSpeed; }
    Body* playerBody() const { return _playerBody; }
    BoxShape* playerCollider() const { return _playerCollider; }
    Sprite* playerSprite() const { return _playerSprite; }

private:
    void ContactBegins();
    void ContactLasts();
    void ContactEnds();
    // Entry actions, one per state (PlayerManager.cpp).
    using EntryAction = void (PlayerManager::*)();
    void RunEntryAction(PlayerState state);
    void EnterInitLevelValues();
    void EnterStartLevel();
    void EnterContinue();
    void EnterWait();
    void EnterRun();
    void EnterFallen();
    void EnterJumpBasic();
    void EnterJumpDouble();
    void EnterEntryTube();
    void EnterOnTube();
    void EnterOnTubeChangeDirection();
    void EnterExitTube();
    void EnterItemDeadInjuring();
    void EnterItemDeadKilling();
    void EnterItemDeadByTimeOver();
    void EnterInjured();
    void EnterDead();
    /// Hazards cannot reach a character inside a tube: the state goes back to ON_TUBE.
    bool RefusedInTube();
    void Bind(CurrentPlatformControl function);
    void PauseIn();
    void PauseOut();
    /// The level's time is up: the character dies for good.
    void TimeOver();
    /// Hurt or dead and on the way to the respawn (or, after a time-out, the final death).
    bool Dying() const;

    // Helpers (by concern).
    Vec2 Position() const;
    void MoveTo(Vec2 position);
    void PlayClip(const char* clip);
    static void PlaySound(SoundAssets sound);
    void ReadTap(bool tapped, Vec3 screenPoint);
    bool GroundUnder(Vec2 point) const;
    bool GroundUnderEitherSide() const;
    bool WallAhead() const;
    void Land();
    void TurnAtWall();
    /// The bottom of the shape: the position is its centre.
    float FeetHeight() const;
    /// Where a puff shows: EFFECT_BEHIND behind the character (by the current facing), on the
    /// ground, and no nearer a wall behind it than `reach`.
    Vec2 BehindCharacter(float reach) const;
    void TubeTileEffect(const std::string& tileNameId);

    PlayerState _stateBeforePause = PlayerState::VOID;
    CurrentPlatformControl _controlBeforePause = nullptr;
    std::string _clipBeforePause;
    bool _paused = false;
    Sprite* _playerSprite = nullptr;
    Body* _playerBody = nullptr;
    BoxShape* _playerCollider = nullptr;
    float _sensitivityLevelForCheckGrounded = 0.0f;
    int _direction = 1;
    bool _grounded = false;
    int _groundLayer = 0;
    int _jumpCounter = 0;
    float _currentGravityScale = 0.0f;
    float _addSpeed = 0.0f;
    Vec2 _currentTubeDirection;
    Vec2 _nextTubeDirection;
    float _originalRotationValue = 0.0f;
    Vec2 _tileWorldPosition;
    bool _timeOver = false;
    int _stepOnDustFrame = 0;
    bool _stepOnDustSwicht = false;
};

}  // namespace tw
