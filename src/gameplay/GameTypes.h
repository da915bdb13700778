#pragma once
// The enumerations shared by the application flow, gameplay, player, camera, HUD, menus and audio.
// The numbers are part of the contract (saved replays and tests refer to them), so never reorder.
namespace tw {

/// Screens of the application state machine.
enum class MainState : int {
    NULL_STATE = 0,
    FADE_TRANSITION = 1,
    MENU = 2,
    SETTINGS = 3,
    GAME = 4,
    RESET_LEVEL = 5,
    SHOW_AD = 6,
};

/// States of one level, published through GamePlayManager::GamePlayEvent.
enum class GamePlayState : int {
    VOID = 0,
    MAP_LOADED = 1,
    MAP_DESTROYED = 2,
    SHOW_GOAL = 3,
    SHOW_PLAYER = 4,
    SHOW_INSTRUCTIONS = 5,
    INIT_LEVEL_VALUES = 6,
    START_LEVEL = 7,
    RE_START_LEVEL = 8,
    CONTINUE = 9,
    PLAYING = 10,
    WAIT = 11,
    PAUSE_IN = 12,
    PAUSE_OUT = 13,
    INJURIED = 14,
    DEAD = 15,
    UPDATE_SCORE = 16,
    IN_GOAL = 17,
    SCORE_PANEL = 18,
    TIME_OVER = 19,
    END_LEVEL = 20,
};

/// States of the character, published through PlayerManager::PlayerEvent.
enum class PlayerState : int {
    VOID = 0,
    INIT_LEVEL_VALUES = 1,
    START_LEVEL = 2,
    RE_START_LEVEL = 3,
    CONTROL_TO_PLAYER = 4,
    CONTINUE = 5,
    WAIT = 6,
    RUN = 7,
    FALLEN = 8,
    JUMP_BASIC = 9,
    JUMP_DOUBLE = 10,
    ENTRY_TUBE = 11,
    ON_TUBE = 12,
    ON_TUBE_CHANGE_DIRECTION = 13,
    EXIT_TUBE = 14,
    ITEM_DEAD_00 = 15,
    ITEM_DEAD_01 = 16,
    ITEM_DEAD_02 = 17,
    ITEM_DEAD_BY_TIMEOVER = 18,
    INJURED = 19,
    TIME_OVER_DEAD = 20,
    DEAD = 21,
};

/// What the camera follows.
enum class CameraTarget : int {
    NO_TARGET = 0,
    PLAYER = 1,
    PLAYER_ON_TUBE = 2,
    GOAL = 3,
};

/// Sound effects by name; SoundManager maps each to its clip in this order.
enum class SoundAssets : int {
    COIN_00 = 0,
    COIN_01 = 1,
    STEP = 2,
    LANDING = 3,
    EXPLOSION = 4,
    JUMP_00 = 5,
    JUMP_01 = 6,
    SNAP = 7,
    BUBBLE = 8,
    FANFARE_00 = 9,
    VENTOLIN = 10,
    INIT_COUNTDOWN_BEEP_00 = 11,
    INIT_COUNTDOWN_BEEP_01 = 12,
    SPLASH_00 = 13,
    SPIKE = 14,
    OUCH_00 = 15,
    MAGIC_00 = 16,
    DRIFT_00 = 17,
};

}  // namespace tw
