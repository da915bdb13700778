#include "camera/StageScenery.h"

#include "gameplay/GameDataManager.h"
#include "engine/api/Camera.h"
#include "engine/api/Sprites.h"

namespace tw {

void StageScenery::EveryFrame() {
    const GameDataManager* data = GameDataManager::Instance();
    const int level = data ? data->CurrentLevel() : 0;
    const int stage = level > GameDataManager::LEVELS_PER_STAGE ? 2 : 1;
    if (data) PrepareCastle(level, data->levelsCompleted());
    if (stage == _stage) return;
    _stage = stage;
    const std::string& atlas = stage == 2 ? castleAtlas : meadowAtlas;
    const auto pick = [stage](const Frames& f) -> const std::string& { return stage == 2 ? f.castle : f.meadow; };
    if (sky) {
        sky->atlas = atlas;
        sky->frame = pick(skyFrames);
    }
    for (auto& [layer, frames] : layers) {
        if (!layer) continue;
        layer->atlas = atlas;
        layer->frame = pick(frames);
    }
    if (camera) camera->clearColor = stage == 2 ? castleColor : meadowColor;
}

// Not in the first frame: what it draws is decoded first, and start-up waits for that.
void StageScenery::PrepareCastle(int level, int levelsCompleted) {
    if (_castlePrepared || ++_framesSeen < 2) return;
    const int last = GameDataManager::LEVELS_PER_STAGE;
    if (level < last && levelsCompleted <= last) return;  // levelsCompleted counts the open levels
    SpriteToolkit::PrepareAtlas(castleAtlas);
    _castlePrepared = true;
}

}  // namespace tw
