// The object pools: one-shot effects (dust, landing, explosion) and the flying coins of the coin
// effect and the magnet. Templates are hidden children of the pool root; the pooler clones them
// before play and parks free copies at its own position, below the levels.
#include <string>

#include "content/Content.h"
#include "engine/api/Sprites.h"
#include "util/EffectAnimation.h"
#include "util/ObjectPool.h"

namespace tw::content {

namespace {
constexpr const char* EFFECTS_ATLAS = "effects";
constexpr Vec3 PARKING_POSITION{0.0f, -4800.0f, 0.0f};
constexpr float EFFECT_FPS = 15.0f;
constexpr float COIN_FPS = 10.0f;
constexpr int EFFECT_SORTING_ORDER = 20;
constexpr int COIN_SORTING_ORDER = 15;
// The game places a coin by its cell's lower-left corner; its sprite sits half a tile up and right.
constexpr Vec3 COIN_SPRITE_OFFSET{12.0f, 12.0f, 0.0f};

struct PoolEntry {
    const char* name;
    int frames;
    int amount;
    bool isCoin;
};
constexpr PoolEntry POOLS[] = {
    {"StepOnDust", 5, 6, false}, {"Landing", 6, 3, false},   {"Explosion", 8, 2, false},
    {"CoinNormal", 6, 12, true}, {"CoinExtra", 6, 4, true},
};

SpriteAnimationClip MakeClip(const PoolEntry& entry, WrapMode wrap, float fps) {
    SpriteAnimationClip clip;
    clip.name = entry.name;
    for (int i = 0; i < entry.frames; ++i) clip.frames.push_back(std::string(entry.name) + "_" + std::to_string(i));
    clip.fps = fps;
    clip.wrapMode = wrap;
    return clip;
}

void AddAnimatedSprite(SceneObject* object, const PoolEntry& entry, WrapMode wrap, float fps, int order) {
    auto* sprite = object->Add<Sprite>();
    sprite->atlas = EFFECTS_ATLAS;
    sprite->frame = std::string(entry.name) + "_0";
    sprite->sortingOrder = order;
    auto* animator = object->Add<SpriteAnimator>();
    animator->library.push_back(MakeClip(entry, wrap, fps));
    animator->playAutomatically = wrap == WrapMode::Loop;
}

SceneObject* MakeTemplate(Scene& scene, SceneObject* parent, const PoolEntry& entry) {
    SceneObject* object = scene.CreateObject(entry.name, parent);
    if (entry.isCoin) {
        SceneObject* look = scene.CreateObject("Sprite", object);
        look->Place().SetLocalPosition(COIN_SPRITE_OFFSET);
        AddAnimatedSprite(look, entry, WrapMode::Loop, COIN_FPS, COIN_SORTING_ORDER);
    } else {
        AddAnimatedSprite(object, entry, WrapMode::Once, EFFECT_FPS, EFFECT_SORTING_ORDER);
        object->Add<EffectAnimation>();
    }
    object->Hide();
    return object;
}
}  // namespace

void BuildPools(Scene& scene, GameSceneRefs& refs) {
    refs.poolRoot->Place().SetPosition(PARKING_POSITION);
    auto* pooler = refs.poolRoot->Add<ObjectPool>();
    for (const PoolEntry& entry : POOLS) {
        pooler->pooledObjectsType.push_back(MakeTemplate(scene, refs.poolRoot, entry));
        pooler->pooledAmount.push_back(entry.amount);
    }
}

}  // namespace tw::content
