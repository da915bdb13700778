// The character's scene object: body, shape, sprite, clips and the PlayerManager's scene values.
#include <string>
#include <vector>

#include "content/Content.h"
#include "content/PlayerTuning.h"
#include "engine/api/Log.h"
#include "engine/api/Physics.h"
#include "engine/api/Sprites.h"
#include "player/PlayerManager.h"

namespace tw::content {

namespace {

constexpr const char* PLAYER_OBJECT = "Player";
constexpr const char* SPRITE_OBJECT = "PlayerSprite";
constexpr const char* CHARACTER_ATLAS = "character";
constexpr const char* FIRST_FRAME = "Idle_0";

/// Frames "<prefix>0" .. "<prefix><count - 1>" of the character atlas.
SpriteAnimationClip Clip(const char* name, const std::string& framePrefix, int count, float fps,
                         WrapMode wrap) {
    SpriteAnimationClip clip;
    clip.name = name;
    for (int i = 0; i < count; ++i) clip.frames.push_back(framePrefix + std::to_string(i));
    clip.fps = fps;
    clip.wrapMode = wrap;
    return clip;
}

/// "Idle" first: it is the default clip.
std::vector<SpriteAnimationClip> CharacterClips() {
    using namespace player_tuning;
    return {
        Clip(PlayerManager::CLIP_IDLE, "Idle_", 4, IDLE_FPS, WrapMode::Loop),
        Clip(PlayerManager::CLIP_RUN, "Run_", 8, RUN_FPS, WrapMode::Loop),
        Clip(PlayerManager::CLIP_FALLEN, "Fallen_", 2, FALLEN_FPS, WrapMode::Loop),
        Clip(PlayerManager::CLIP_JUMP_00, "Jump_00_", 3, JUMP_FPS, WrapMode::Once),
        Clip(PlayerManager::CLIP_JUMP_01, "Jump_01_", 4, JUMP_FPS, WrapMode::Once),
        Clip(PlayerManager::CLIP_ON_TUBE, "OnTube_", 4, ON_TUBE_FPS, WrapMode::Loop),
        Clip(PlayerManager::CLIP_INJURIED, "Injuried_", 4, INJURIED_FPS, WrapMode::Loop),
    };
}

void AddBody(SceneObject& player) {
    auto* body = player.Add<Body>();
    body->SetMass(player_tuning::MASS);
    body->SetGravityScale(player_tuning::GRAVITY_SCALE);
    body->fixedRotation = true;
    auto* shape = player.Add<BoxShape>();
    shape->SetSize({player_tuning::COLLIDER_WIDTH, player_tuning::COLLIDER_HEIGHT});
    shape->friction = 0.0f;
}

// On a child, so that the drawn feet can meet the shape's bottom.
void AddLook(Scene& scene, SceneObject& player) {
    SceneObject* look = scene.CreateObject(SPRITE_OBJECT, &player);
    look->Place().SetLocalPosition({0.0f, player_tuning::SPRITE_RISE, 0.0f});
    auto* sprite = look->Add<Sprite>();
    sprite->atlas = CHARACTER_ATLAS;
    sprite->frame = FIRST_FRAME;
    sprite->sortingOrder = PlayerManager::SORTING_ORDER_DEFAULT;
    auto* animator = look->Add<SpriteAnimator>();
    animator->library = CharacterClips();
    animator->defaultClipId = 0;
}

}  // namespace

// The character sits under the game screen's root so that it is enabled with the game screen, and
// it sets the world gravity because it is the only body that falls.
void BuildPlayer(Scene& scene, GameSceneRefs& refs) {
    if (!refs.gameRoot) {
        LogError("Game scene: the character needs the game screen's root; build it before BuildPlayer");
        return;
    }
    physics::SetGravity({0.0f, player_tuning::PHYSICS_GRAVITY_Y});
    SceneObject* player = scene.CreateObject(PLAYER_OBJECT, refs.gameRoot);
    AddBody(*player);
    AddLook(scene, *player);
    auto* manager = player->Add<PlayerManager>();
    manager->addSpeedReference = player_tuning::ADD_SPEED_REFERENCE;
    manager->jumpForce = player_tuning::JUMP_FORCE;
    refs.player = player;
}

}  // namespace tw::content
