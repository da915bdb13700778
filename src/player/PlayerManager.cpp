// The character's state machine: creation, subscriptions, UpdateState with one entry action per
// state, the reaction to the gameplay states, the reset at the start of a level and after a death,
// and the per-frame and per-physics-step dispatch.
#include "player/PlayerManager.h"

#include <array>

#include "audio/SoundManager.h"
#include "gameplay/GameDataManager.h"
#include "gameplay/GamePlayManager.h"
#include "hud/HUDManager.h"
#include "engine/api/Physics.h"
#include "engine/api/Sprites.h"

namespace tw {

namespace {
// Rests on DEAD having the highest value of the enum: a state numbered after it would have no slot
// in the table of entry actions.
constexpr int PLAYER_STATE_COUNT = static_cast<int>(PlayerState::DEAD) + 1;
}  // namespace

PlayerManager* PlayerManager::Instance() { return SingletonInstance<PlayerManager>(); }

// ---------------------------------------------------------------- lifecycle

void PlayerManager::OnCreate() {
    maxSpeed = MAX_SPEED;
    tubeVelocity = TUBE_VELOCITY;
    _addSpeed = addSpeedReference;
    // The character is usually created hidden (under the game screen), so look at hidden parts too.
    _playerSprite = FindBelow<Sprite>(true);
    _playerBody = Get<Body>();
    _playerCollider = Get<BoxShape>();
    // Half the width of the shape: a shape 20 wide gives 10.
    _sensitivityLevelForCheckGrounded = _playerCollider->Size().x * 0.5f;
    animator = FindBelow<SpriteAnimator>(true);
    // Read before play alters it: HoldStill sets the body's gravity scale to zero, and
    // ResetInitValues puts this value back.
    _currentGravityScale = _playerBody->GravityScale();
    _originalRotationValue = Place().Rotation();
    ControlDelegateManager(currentPlatformControl, &PlayerManager::VoidControl);
}

void PlayerManager::OnEnabled() {
    GamePlayManager* gameplay = GamePlayManager::Instance();
    gameplay->GamePlayEvent.Connect(this, &PlayerManager::CheckGamePlayState);
    gameplay->TileIdEvent.Connect(this, &PlayerManager::TileIdEffect);
}

void PlayerManager::EveryFrame() {
    // The copy settles which function runs this frame. If that function rebinds the slot, directly
    // or by requesting a state, the new one waits for the next frame.
    if (const CurrentPlatformControl control = currentPlatformControl) (this->*control)();
}

void PlayerManager::EveryPhysicsStep() {
    // In the states not listed, such as WAIT, no force or speed limit is applied here, and the
    // body goes on with the velocity and gravity it has.
    switch (currentState) {
        case PlayerState::RUN:
        case PlayerState::FALLEN:
        case PlayerState::JUMP_BASIC:
        case PlayerState::JUMP_DOUBLE: VelocityManager(); break;
        case PlayerState::ON_TUBE: OnTubeControl(); break;
        default: break;
    }
}

// ---------------------------------------------------------------- the state machine

void PlayerManager::UpdateState(PlayerState nextState) {
    if (nextState == currentState) return;
    // Must be written before the entry action runs, because RefusedInTube reads previousState to
    // learn where the character came from.
    previousState = currentState;
    currentState = nextState;
    RunEntryAction(nextState);
    // Publishes currentState, not nextState, since the entry action may have changed it: a hazard
    // refused in a tube is announced as ON_TUBE.
    PlayerEvent.Publish(currentState);
}

void PlayerManager::RunEntryAction(PlayerState state) {
    // Built once, at the first call. A state without a set line below keeps a null entry, and
    // entering it runs no action.
    static const std::array<EntryAction, PLAYER_STATE_COUNT> actions = [] {
        std::array<EntryAction, PLAYER_STATE_COUNT> table{};
        auto set = [&table](PlayerState s, EntryAction a) { table[static_cast<std::size_t>(s)] = a; };
        set(PlayerState::INIT_LEVEL_VALUES, &PlayerManager::EnterInitLevelValues);
        set(PlayerState::START_LEVEL, &PlayerManager::EnterStartLevel);
        set(PlayerState::RE_START_LEVEL, &PlayerManager::EnterStartLevel);
        set(PlayerState::CONTINUE, &PlayerManager::EnterContinue);
        set(PlayerState::WAIT, &PlayerManager::EnterWait);
        set(PlayerState::RUN, &PlayerManager::EnterRun);
        set(PlayerState::FALLEN, &PlayerManager::EnterFallen);
        set(PlayerState::JUMP_BASIC, &PlayerManager::EnterJumpBasic);
        set(PlayerState::JUMP_DOUBLE, &PlayerManager::EnterJumpDouble);
        set(PlayerState::ENTRY_TUBE, &PlayerManager::EnterEntryTube);
        set(PlayerState::ON_TUBE, &PlayerManager::EnterOnTube);
        set(PlayerState::ON_TUBE_CHANGE_DIRECTION, &PlayerManager::EnterOnTubeChangeDirection);
        set(PlayerState::EXIT_TUBE, &PlayerManager::EnterExitTube);
        set(PlayerState::ITEM_DEAD_00, &PlayerManager::EnterItemDeadInjuring);
        set(PlayerState::ITEM_DEAD_01, &PlayerManager::EnterItemDeadInjuring);
        set(PlayerState::ITEM_DEAD_02, &PlayerManager::EnterItemDeadKilling);
        set(PlayerState::ITEM_DEAD_BY_TIMEOVER, &PlayerManager::EnterItemDeadByTimeOver);
        set(PlayerState::INJURED, &PlayerManager::EnterInjured);
        set(PlayerState::DEAD, &PlayerManager::EnterDead);
        return table;
    }();
    // A negative value would turn into a huge index in this cast, so the single upper bound check
    // covers both ends of the range.
    const auto index = static_cast<std::size_t>(state);
    if (index < actions.size() && actions[index]) (this->*actions[index])();
}

// The reset is bound here, not called. The next EveryFrame runs InitLevel, InitValues then
// requests WAIT, and EnterWait puts Wait in the slot, so the reset happens once per request.
void PlayerManager::EnterInitLevelValues() { Bind(&PlayerManager::InitLevel); }
void PlayerManager::EnterStartLevel() { SetPlatformControl(); }
void PlayerManager::EnterContinue() { Bind(&PlayerManager::Continue); }
void PlayerManager::EnterWait() { Bind(&PlayerManager::Wait); }
// Running, falling and jumping change the clip and leave the slot alone, so the input function
// bound at the start of the level goes on reading taps through these states.
void PlayerManager::EnterRun() { PlayClip(CLIP_RUN); }
void PlayerManager::EnterFallen() { PlayClip(CLIP_FALLEN); }
void PlayerManager::EnterJumpBasic() { PlayClip(CLIP_JUMP_00); }
void PlayerManager::EnterJumpDouble() { PlayClip(CLIP_JUMP_01); }

void PlayerManager::EnterEntryTube() {
    Bind(&PlayerManager::EntryTubeControl);
    PlaySound(SoundAssets::VENTOLIN);
}

// CPU_Control does nothing, so taps have no effect in a tube; the movement comes from
// OnTubeControl in the physics step.
void PlayerManager::EnterOnTube() {
    Bind(&PlayerManager::CPU_Control);
    PlayClip(CLIP_ON_TUBE);
}

void PlayerManager::EnterOnTubeChangeDirection() { Bind(&PlayerManager::OnTubeChangeDirection); }

void PlayerManager::EnterExitTube() {
    Bind(&PlayerManager::ExitTubeControl);
    PlaySound(SoundAssets::VENTOLIN);
    PlayClip(CLIP_FALLEN);
}

// The refusal is asked before binding, so a refused hazard leaves the tube's own control function
// in the slot.
void PlayerManager::EnterItemDeadInjuring() {
    if (!RefusedInTube()) Bind(&PlayerManager::Item_Dead_00);
}

void PlayerManager::EnterItemDeadKilling() {
    if (!RefusedInTube()) Bind(&PlayerManager::Item_Dead_02);
}

// There is no tube check here: running out of time also kills inside a tube, and TimeOver has
// already undone what the tube changed.
void PlayerManager::EnterItemDeadByTimeOver() { Bind(&PlayerManager::Item_Dead_00); }
void PlayerManager::EnterInjured() { Bind(&PlayerManager::PlayerInjuried); }
void PlayerManager::EnterDead() { Bind(&PlayerManager::PlayerDead); }

// Works only from an entry action, when previousState holds the state just left. It writes
// currentState directly because a nested UpdateState would run EnterOnTube again and publish a
// second event.
bool PlayerManager::RefusedInTube() {
    if (previousState != PlayerState::ON_TUBE) return false;
    currentState = PlayerState::ON_TUBE;
    return true;
}

void PlayerManager::ControlDelegateManager(CurrentPlatformControl removeFunction,
                                           CurrentPlatformControl addFunction) {
    // The slot holds one function, so addFunction takes over even when removeFunction does not
    // match.
    if (currentPlatformControl == removeFunction) currentPlatformControl = nullptr;
    currentPlatformControl = addFunction;
}

void PlayerManager::Bind(CurrentPlatformControl function) {
    ControlDelegateManager(currentPlatformControl, function);
}

// ---------------------------------------------------------------- gameplay reactions

void PlayerManager::CheckGamePlayState(GamePlayState gamePlayState) {
    switch (gamePlayState) {
        case GamePlayState::INIT_LEVEL_VALUES: UpdateState(PlayerState::INIT_LEVEL_VALUES); break;
        case GamePlayState::START_LEVEL: UpdateState(PlayerState::START_LEVEL); break;
        case GamePlayState::RE_START_LEVEL: UpdateState(PlayerState::RE_START_LEVEL); break;
        case GamePlayState::PAUSE_IN: PauseIn(); break;
        case GamePlayState::PAUSE_OUT: PauseOut(); break;
        case GamePlayState::IN_GOAL: InGoal(); break;
        case GamePlayState::TIME_OVER: TimeOver(); break;
        default: break;
    }
}

void PlayerManager::PauseIn() {
    _paused = true;
    // State, slot and clip are saved before WAIT is requested, because EnterWait overwrites the
    // slot.
    _stateBeforePause = currentState;
    _controlBeforePause = currentPlatformControl;
    const SpriteAnimationClip* clip = animator->CurrentClip();
    // With no current clip the name stays empty, which tells PauseOut to play nothing.
    _clipBeforePause = clip ? clip->name : std::string();
    UpdateState(PlayerState::WAIT);
}

// The state, its control function and its look come back as they were. The state's entry action
// does not run again: it would repeat one-shot work (a tube exit's placement and sound, the input
// of a character that has died for good).
void PlayerManager::PauseOut() {
    // InitValues clears the flag, so if the level was reset during the pause, the old state and
    // control do not come back over the fresh start.
    if (!_paused) return;
    _paused = false;
    currentPlatformControl = _controlBeforePause;
    if (!_clipBeforePause.empty()) PlayClip(_clipBeforePause.c_str());
    // A pause that began in WAIT changed no state, so there is nothing to announce.
    if (_stateBeforePause == currentState) return;
    // A pause taken in RUN ends with previousState WAIT and currentState RUN, and listeners hear
    // RUN once more.
    previousState = currentState;
    currentState = _stateBeforePause;
    PlayerEvent.Publish(currentState);
}

// A character already hurt or dead goes on to its death, which the flag makes the final one:
// restoring its shape would land it inside the floor it is falling through.
void PlayerManager::TimeOver() {
    _timeOver = true;
    if (Dying()) return;
    // Restores the shape, gravity and rotation where the character stands, before the death
    // starts; the position is left alone.
    ResetInitValues();
    UpdateState(PlayerState::ITEM_DEAD_BY_TIMEOVER);
}

bool PlayerManager::Dying() const {
    switch (currentState) {
        case PlayerState::ITEM_DEAD_00:
        case PlayerState::ITEM_DEAD_01:
        case PlayerState::ITEM_DEAD_02:
        case PlayerState::ITEM_DEAD_BY_TIMEOVER:
        case PlayerState::INJURED:
        case PlayerState::DEAD: return true;
        default: return false;
    }
}

// The running force stops with the state, but the body keeps its velocity and gravity.
void PlayerManager::InGoal() {
    PlayClip(CLIP_IDLE);
    PlaySound(SoundAssets::MAGIC_00);
    // EnterWait plays no clip, so the idle clip chosen above stays, while the empty Wait function
    // replaces the input function.
    UpdateState(PlayerState::WAIT);
}

void PlayerManager::HoldStill() {
    Bind(&PlayerManager::VoidControl);
    _playerBody->SetVelocity({0.0f, 0.0f});
    // Zero velocity alone would not hold the character, since gravity would pull it down again at
    // the next physics step. The state is not changed, so no event is raised.
    _playerBody->SetGravityScale(0.0f);
    animator->Stop();
}

void PlayerManager::InitLevel() { InitValues(); }
void PlayerManager::Continue() { InitValues(); }

void PlayerManager::InitValues() {
    _paused = false;
    facing = 1;
    _direction = 1;
    _groundLayer = physics::LayerBit(GROUND_LAYER);
    _jumpCounter = 0;
    _timeOver = false;
    _stepOnDustSwicht = false;
    _grounded = true;
    _stepOnDustFrame = STEP_ON_DUST_FRAME;
    // Without this, a character that died falling would carry its speed to the spawn point.
    _playerBody->SetVelocity({0.0f, 0.0f});
    // Read again at each reset, so a spawn position changed during the level counts from the next
    // respawn.
    playerInitPosition = GameDataManager::Instance()->levelCurrentSpawnPosition;
    Vec3 scale = Place().LocalScale();
    // Goes with facing 1 above; the y and z scale keep their values.
    scale.x = 1.0f;
    Place().SetLocalScale(scale);
    HUDManager::Instance()->HUDControlsDirection(1.0f);
    ResetInitValues();
    MoveTo(playerInitPosition);
    PlayClip(CLIP_IDLE);
    // Comes last because listeners run inside this call: they find the character already reset and
    // standing at the spawn point.
    UpdateState(PlayerState::WAIT);
}

// Leaves position, velocity and facing as they are, which lets TimeOver use it in mid-level as
// well as InitValues at a fresh start.
void PlayerManager::ResetInitValues() {
    _playerSprite->sortingOrder = SORTING_ORDER_DEFAULT;
    _playerBody->SetGravityScale(_currentGravityScale);
    Place().SetRotation(_originalRotationValue);
    _playerCollider->SetSensor(false);
    _playerCollider->SetEnabled(true);
}

// ---------------------------------------------------------------- small helpers

Vec2 PlayerManager::Position() const { return Place().Position().XY(); }

// Moves in the plane of the game: whatever z the character had is replaced by 0.
void PlayerManager::MoveTo(Vec2 position) { Place().SetPosition({position.x, position.y, 0.0f}); }

void PlayerManager::PlayClip(const char* clip) { animator->Play(clip); }

void PlayerManager::PlaySound(SoundAssets sound) { SoundManager::Instance()->PlaySingle(sound); }

}  // namespace tw
