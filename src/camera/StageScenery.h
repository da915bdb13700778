#pragma once
// The scenery of the stage being played: the meadow's sky, clouds and hills for the first stage,
// the castle's dusk, smoke and ramparts for the second. It swaps the atlas and frames of the layers
// the camera carries when the current level moves into another stage: each stage's layers are an
// atlas of their own, and only the shown stage's is kept as a texture. The swap releases the other
// stage's atlas before the new one's texture is made, so that the two are never held at once.
//
// The stage not shown is decoded ahead, away from the frame, while the game may turn to it, so
// that the swap (as a fade begins) does not wait for it: the castle once a castle level is open or
// next; the meadow while the castle is shown and the game heads for the menu, whose level select
// reaches the meadow again. Heading for a castle level instead drops the meadow's decoding.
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

    /// Whether the castle's atlas was asked to be decoded ahead since it was last released.
    bool castlePrepared() const { return _castlePrepared; }
    /// Whether the meadow's atlas was asked to be decoded ahead while the castle is shown.
    bool meadowPrepared() const { return _meadowPrepared; }

private:
    void Swap(int stage);
    void PrepareCastle(int level, int levelsCompleted);
    void PrepareMeadow();

    int _stage = 0;
    int _framesSeen = 0;
    bool _castlePrepared = false;
    bool _meadowPrepared = false;
};

}  // namespace tw
