// The main camera with its follower, and the scenery that moves with it: a sky fixed to the view,
// two ranges of hills that lag behind the camera's horizontal movement, and drifting clouds; the
// castle stage swaps them for its own (StageScenery).
#include "camera/BackgroundParallax.h"
#include "camera/BackgroundScroller.h"
#include "camera/CameraManager.h"
#include "camera/StageScenery.h"
#include "content/Content.h"
#include "engine/api/Camera.h"
#include "engine/api/Sprites.h"

namespace tw::content {

namespace {
// The follower's level bounds assume the camera starts at x 0, y 0.
constexpr Vec3 CAMERA_POSITION{0.0f, 0.0f, -10.0f};
constexpr Color SKY_COLOR{0.45f, 0.72f, 0.95f, 1.0f};
constexpr Color DUSK_COLOR{0.16f, 0.13f, 0.30f, 1.0f};
// Wide enough for the widest screens (3.2 : 1).
constexpr Vec2 SKY_SIZE{1024.0f, 320.0f};
constexpr int SKY_ORDER = -100;
constexpr int CLOUDS_ORDER = -95;
constexpr int HILLS_FAR_ORDER = -90;
constexpr int HILLS_NEAR_ORDER = -80;
// The layers are children of the camera: they keep their height on screen and, through the
// parallax, move by a fraction of the camera's travel the other way.
constexpr float LAYER_SPAN = 24000.0f;
constexpr float HILLS_HEIGHT = 160.0f;
constexpr float HILLS_FAR_Y = -20.0f;
constexpr float HILLS_NEAR_Y = -50.0f;
// Below the near hills, down past the bottom of the view: their frame's lowest rows, mirrored so the
// seam matches. It reaches a little up behind them, so no gap opens on screens of fractional scale.
constexpr float HILLS_FOOT_HEIGHT = 40.0f;
constexpr float HILLS_FOOT_OVERLAP = 2.0f;
constexpr float CLOUDS_HEIGHT = 120.0f;
constexpr float CLOUDS_Y = 90.0f;
constexpr float PARALLAX_SCALE = 0.15f;
constexpr float PARALLAX_REDUCTION = 1.0f;
// At least 1 / physics step, so each step's shift is applied whole.
constexpr float PARALLAX_SMOOTHING = 50.0f;
constexpr float CLOUD_SPEED = 6.0f;
constexpr float CLOUD_WRAP = 480.0f;  // the clouds frame's width: the tiling repeats there

SceneObject* Layer(Scene& scene, SceneObject* camera, const char* frame, float y, float height, int order) {
    SceneObject* layer = scene.CreateObject(frame, camera);
    layer->Place().SetLocalPosition({0.0f, y, 0.0f});
    auto* tiled = layer->Add<TiledSprite>();
    tiled->atlas = MEADOW_ATLAS;
    tiled->frame = frame;
    tiled->dimensions = {LAYER_SPAN, height};
    tiled->sortingOrder = order;
    return layer;
}

/// A child of the near hills, so the parallax moves both as one.
TiledSprite* AddHillsFoot(Scene& scene, SceneObject* hills) {
    SceneObject* foot = scene.CreateObject("hills_foot", hills);
    foot->Place().SetLocalPosition({0.0f, -(HILLS_HEIGHT + HILLS_FOOT_HEIGHT) * 0.5f + HILLS_FOOT_OVERLAP, 0.0f});
    foot->Place().SetLocalScale({1.0f, -1.0f, 1.0f});
    auto* tiled = foot->Add<TiledSprite>();
    tiled->atlas = MEADOW_ATLAS;
    tiled->frame = "hills_near";
    tiled->dimensions = {LAYER_SPAN, HILLS_FOOT_HEIGHT};
    tiled->sortingOrder = HILLS_NEAR_ORDER - 1;
    return tiled;
}

void BuildScenery(Scene& scene, SceneObject* camera) {
    SceneObject* sky = scene.CreateObject("sky", camera);
    auto* skySprite = sky->Add<Sprite>();
    skySprite->atlas = MEADOW_ATLAS;
    skySprite->frame = "sky";
    skySprite->size = SKY_SIZE;
    skySprite->sortingOrder = SKY_ORDER;

    SceneObject* clouds = Layer(scene, camera, "clouds", CLOUDS_Y, CLOUDS_HEIGHT, CLOUDS_ORDER);
    auto* scroller = clouds->Add<BackgroundScroller>();
    scroller->scrollSpeed = CLOUD_SPEED;
    scroller->tileSizeZ = CLOUD_WRAP;

    auto* parallax = camera->Add<BackgroundParallax>();
    SceneObject* hillsFar = Layer(scene, camera, "hills_far", HILLS_FAR_Y, HILLS_HEIGHT, HILLS_FAR_ORDER);
    parallax->backgrounds.emplace_back(hillsFar);
    SceneObject* hillsNear = Layer(scene, camera, "hills_near", HILLS_NEAR_Y, HILLS_HEIGHT, HILLS_NEAR_ORDER);
    TiledSprite* foot = AddHillsFoot(scene, hillsNear);
    parallax->backgrounds.emplace_back(hillsNear);
    parallax->parallaxScale = PARALLAX_SCALE;
    parallax->parallaxReductionFactor = PARALLAX_REDUCTION;
    parallax->smoothing = PARALLAX_SMOOTHING;

    auto* stages = camera->Add<StageScenery>();
    stages->meadowAtlas = MEADOW_ATLAS;
    stages->castleAtlas = CASTLE_ATLAS;
    stages->sky = skySprite;
    stages->skyFrames = {"sky", "castle_sky"};
    stages->layers = {{clouds->Get<TiledSprite>(), {"clouds", "castle_clouds"}},
                      {hillsFar->Get<TiledSprite>(), {"hills_far", "castle_far"}},
                      {hillsNear->Get<TiledSprite>(), {"hills_near", "castle_near"}},
                      {foot, {"hills_near", "castle_near"}}};
    stages->camera = camera->Get<Camera>();
    stages->meadowColor = SKY_COLOR;
    stages->castleColor = DUSK_COLOR;
}
}  // namespace

void BuildCamera(Scene& scene, GameSceneRefs& refs) {
    refs.camera = scene.CreateObject("ViewCamera", refs.root);
    refs.camera->Place().SetPosition(CAMERA_POSITION);
    auto* camera = refs.camera->Add<Camera>();
    camera->clearColor = SKY_COLOR;
    camera->primary = true;
    refs.camera->Add<CameraManager>();
    BuildScenery(scene, refs.camera);
}

}  // namespace tw::content
