#pragma once
// The tuned scene values of the character: forces, mass, gravity, shape and clip rates.
// tests/player/JumpFeelTest.cpp measures what they give; change them together and run it. With
// these values it measured: a jump 2.2 tiles up and 7.9 along (0.98 s), a double jump at the peak
// 4.3 up, 230 units/s on flat ground, a two-tile step cleared from 1 to 4.7 tiles before it, and a
// ground turn moving the other way after 0.48 s.
//
// Why these numbers: in the running and jumping states the velocity is clamped to 220 at every
// physics step before the step's forces and gravity act. So the running force only decides how
// fast the character gets to the limit (and how far it overshoots it within one step: 500 * 0.02 =
// 10 units/s), and a jump's height comes from gravity and the clamp: the jump force acts in full
// for one step (a 14-unit pop), then the next clamp leaves at most 220 of it.
namespace tw::content::player_tuning {

/// World gravity: 9.81 m/s^2 at 24 units per metre (one tile is one metre). Set by BuildPlayer,
/// since the character is the only body that falls.
inline constexpr float PHYSICS_GRAVITY_Y = -9.81f * 24.0f;
/// The character falls 2.25 times harder than the world: about 530 units/s^2.
inline constexpr float GRAVITY_SCALE = 2.25f;
inline constexpr float MASS = 1.0f;
/// Running force: 500 units/s^2 at this mass, full speed 0.44 s after a standing start.
inline constexpr float ADD_SPEED_REFERENCE = 500.0f;
/// Jump force: 700 units/s of upward speed added over the one physics step it acts in.
inline constexpr int JUMP_FORCE = 35000;

/// The shape covers the body, one tile high, so the character's centre (the point the tile probe
/// reads) is a cell centre when it stands on ground: a Spawn point or a tube exit placed at the
/// centre of the cell above ground stands it on that ground. The ground rays (20 from the centre)
/// reach 8 below the feet.
inline constexpr float COLLIDER_WIDTH = 20.0f;
inline constexpr float COLLIDER_HEIGHT = 24.0f;
/// The 24 x 32 frames have the feet at their bottom edge and a sprout above the body: the sprite
/// sits this much above the shape's centre so the feet meet the shape's bottom.
inline constexpr float SPRITE_RISE = 4.0f;

/// Frames per second of the character's clips.
inline constexpr float IDLE_FPS = 6.0f;
inline constexpr float RUN_FPS = 16.0f;
inline constexpr float FALLEN_FPS = 8.0f;
inline constexpr float JUMP_FPS = 12.0f;
inline constexpr float ON_TUBE_FPS = 12.0f;
inline constexpr float INJURIED_FPS = 12.0f;

}  // namespace tw::content::player_tuning
