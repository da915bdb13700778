#include "camera/StageScenery.h"

#include "app/MainManager.h"
#include "gameplay/GameDataManager.h"
#include "engine/api/Camera.h"
#include "engine/api/Sprites.h"

namespace tw {

namespace {
/// Not in the first frame: what it draws is decoded first, and start-up waits for that.
constexpr int FRAMES_BEFORE_DECODING_AHEAD = 2;
}  // namespace

void StageScenery::EveryFrame() {
    const GameDataManager* data = GameDataManager::Instance();
    const int level = data ? data->CurrentLevel() : 0;
    const int stage = level > GameDataManager::LEVELS_PER_STAGE ? 2 : 1;
    if (_framesSeen < FRAMES_BEFORE_DECODING_AHEAD) ++_framesSeen;
    // Before the swap: a castle released by it is asked for again from the next frame, once the
    // meadow's texture is made and its decoded image freed.
    if (data) PrepareCastle(level, data->levelsCompleted());
    if (stage != _stage) Swap(stage);
    PrepareMeadow();
}

void StageScenery::Swap(int stage) {
    // Released before this frame draws the new stage, whose texture is made then. In the first
    // frame the castle is kept: start-up asks for it only for a castle level swapped to next.
    const bool firstFrame = _stage == 0;
    _stage = stage;
    if (!firstFrame || stage == 2) SpriteToolkit::ReleaseAtlas(stage == 2 ? meadowAtlas : castleAtlas);
    if (stage == 1) _castlePrepared = false;
    _meadowPrepared = false;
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

void StageScenery::PrepareCastle(int level, int levelsCompleted) {
    if (_castlePrepared || _framesSeen < FRAMES_BEFORE_DECODING_AHEAD) return;
    const int last = GameDataManager::LEVELS_PER_STAGE;
    if (level < last && levelsCompleted <= last) return;  // levelsCompleted counts the open levels
    SpriteToolkit::PrepareAtlas(castleAtlas);
    _castlePrepared = true;
}

// mainState names the screen of the latest request from the moment it is made, so the meadow is
// asked for as the fade to the menu begins, and given up as the fade to a castle level does.
void StageScenery::PrepareMeadow() {
    if (_stage != 2 || _framesSeen < FRAMES_BEFORE_DECODING_AHEAD) return;
    const MainManager* main = MainManager::Instance();
    const bool towardMenu = main && main->mainState == MainState::MENU;
    if (towardMenu == _meadowPrepared) return;
    if (towardMenu) SpriteToolkit::PrepareAtlas(meadowAtlas);
    else SpriteToolkit::ReleaseAtlas(meadowAtlas);
    _meadowPrepared = towardMenu;
}

}  // namespace tw
