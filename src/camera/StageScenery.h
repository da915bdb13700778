#pragma once
// The scenery of the stage being played: the meadow's sky, clouds and hills for the first stage,
// the castle's dusk, smoke and ramparts for the second. It swaps the atlas and frames of the layers
// the camera carries when the current level moves into another stage: each stage's layers are an
// atlas of their own, so the castle's images are neither decoded nor kept until the castle can be
// reached: once a castle level is open or next, they are decoded ahead, away from the frame, so
// that the swap (as a fade begins) does not wait for them.
#include <string>
#include <utility>
#include <vector>

#include "engine/api/Core.h"

namespace tw {

class Camera;
class Sprite;
class TiledSprite;

class StageScenery : public Component {
public:
    /// A layer's frame in each stage, stage 1 first.
    struct Frames {
        std::string meadow;
        std::string castle;
    };

    /// The atlas of each stage's frames.
    std::string meadowAtlas;
    std::string castleAtlas;
    /// The sky behind everything and the tiled layers; all are children of the camera.
    Sprite* sky = nullptr;
    Frames skyFrames;
    std::vector<std::pair<TiledSprite*, Frames>> layers;
    /// The camera's clear colour in each stage (shows wherever no layer does).
    Camera* camera = nullptr;
    Color meadowColor;
    Color castleColor;

    void EveryFrame() override;
    /// 1 or 2; 0 before the first frame.
    int stage() const { return _stage; }

    /// Whether the castle's atlas was asked to be decoded ahead.
    bool castlePrepared() const { return _castlePrepared; }

private:
    void PrepareCastle(int level, int levelsCompleted);

    int _stage = 0;
    int _framesSeen = 0;
    bool _castlePrepared = false;
};

}  // namespace tw
