// The names the game's code looks up in the game scene: panels, items, pools, the character's
// clips, the ground layer, every sound clip, and every atlas frame the scene or the code asks for,
// in each of the three art sets.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/MainManager.h"
#include "audio/ButtonClickFXSound.h"
#include "audio/SoundManager.h"
#include "content/Content.h"
#include "engine/core/Engine.h"
#include "gameplay/GameDataManager.h"
#include "hud/HUDManager.h"
#include "engine/api/Physics.h"
#include "engine/api/Sprites.h"
#include "engine/api/Ui.h"
#include "player/PlayerManager.h"
#include "util/ObjectPool.h"
#include "util/SpriteSwitch.h"

namespace tw {
namespace {

namespace fs = std::filesystem;

using FrameRef = std::pair<std::string, std::string>;  // atlas, frame

// The stand-in advert draws this picture itself, outside any scene.
const FrameRef HOUSE_ADVERT_PICTURE{"advert", "house_ad"};
constexpr const char* ART_SETS[] = {"1x", "2x", "4x"};
constexpr int SOUND_ASSET_COUNT = 18;

class SceneNamesTest : public ::testing::Test {
protected:
    void SetUp() override {
        scene = engine.OpenSceneNow("Game", 1, content::BuildGameScene);
        engine.RunFrame();  // the pools and the level grid are built before the first frame
        MainManager::Instance()->StateRoot(MainState::GAME)->Show();
        engine.RunFrame();  // the HUD sets itself up with the game screen
    }

    SceneObject* Named(const std::string& name) const {
        SceneObject* found = nullptr;
        scene->Walk([&](SceneObject& o) {
            if (!found && o.Name() == name) found = &o;
        });
        return found;
    }

    /// Every (atlas, frame) that the scene's pictures, sprites, clips and sprite switches show.
    std::set<FrameRef> FramesInScene() const {
        std::set<FrameRef> frames{HOUSE_ADVERT_PICTURE};
        scene->Walk([&](SceneObject& o) {
            auto* sprite = o.Get<Sprite>();
            auto* image = o.Get<UiImage>();
            if (sprite) frames.insert({sprite->atlas, sprite->frame});
            if (image && !image->frame.empty()) frames.insert({image->atlas, image->frame});
            if (auto* tiled = o.Get<TiledSprite>()) frames.insert({tiled->atlas, tiled->frame});
            if (auto* animator = o.Get<SpriteAnimator>(); animator && sprite)
                for (const SpriteAnimationClip& clip : animator->library)
                    for (const std::string& frame : clip.frames) frames.insert({sprite->atlas, frame});
            // The switch changes the sprite when the object has one, else the picture.
            if (auto* look = o.Get<SpriteSwitch>()) {
                const std::string atlas = sprite ? sprite->atlas : image ? image->atlas : "";
                frames.insert({atlas, look->newSpriteName});
            }
        });
        return frames;
    }

    Engine engine{EngineConfig{}};
    Scene* scene = nullptr;
};

TEST_F(SceneNamesTest, PanelsItemsAndPoolsAreFoundByTheirNames) {
    HUDManager* hud = HUDManager::Instance();
    for (const char* name : {GameDataManager::PANEL_LEVELDATA, GameDataManager::PANEL_CONTROLS,
                             GameDataManager::PANEL_INSTRUCTIONS, GameDataManager::PANEL_TIME_OVER,
                             GameDataManager::PANEL_SHOW_SCORE, GameDataManager::PANEL_SHOW_AD_FAIL}) {
        SCOPED_TRACE(name);
        ASSERT_NE(hud->panel(name), nullptr);
        EXPECT_EQ(hud->panel(name)->Owner()->Name(), name);
    }
    for (const char* name : {GameDataManager::ITEM_X2, GameDataManager::ITEM_MAGNET}) {
        SCOPED_TRACE(name);
        ASSERT_NE(hud->item(name), nullptr);
        EXPECT_EQ(hud->item(name)->Name(), name);
    }
    ObjectPool* pooler = ObjectPool::Instance();
    ASSERT_NE(pooler, nullptr);
    for (const char* name : {"StepOnDust", "Landing", "Explosion", GameDataManager::COIN_NORMAL,
                             GameDataManager::COIN_EXTRA}) {
        SCOPED_TRACE(name);
        const std::vector<SceneObject*> pool = pooler->Pool(name);
        ASSERT_FALSE(pool.empty());
        EXPECT_FALSE(pool.front()->IsShownInTree()) << "a pooled copy must start free (hidden)";
        SceneObject* taken = pooler->GetFromPool(name);
        ASSERT_NE(taken, nullptr);
        EXPECT_EQ(taken->Name(), name);
    }
}

TEST_F(SceneNamesTest, TheCharacterHasItsSevenClipsAndTheGroundLayerIsNamed) {
    PlayerManager* player = FindInScenes<PlayerManager>();
    ASSERT_NE(player, nullptr);
    auto* animator = player->FindBelow<SpriteAnimator>(true);
    ASSERT_NE(animator, nullptr);
    for (const char* name : {PlayerManager::CLIP_IDLE, PlayerManager::CLIP_RUN, PlayerManager::CLIP_FALLEN,
                             PlayerManager::CLIP_JUMP_00, PlayerManager::CLIP_JUMP_01, PlayerManager::CLIP_ON_TUBE,
                             PlayerManager::CLIP_INJURIED}) {
        SCOPED_TRACE(name);
        const SpriteAnimationClip* clip = animator->GetClipByName(name);
        ASSERT_NE(clip, nullptr);
        EXPECT_FALSE(clip->frames.empty());
    }
    // The dust appears on the step frame and re-arms on the frame after it.
    EXPECT_GT(animator->GetClipByName(PlayerManager::CLIP_RUN)->frames.size(),
              static_cast<std::size_t>(PlayerManager::STEP_ON_DUST_FRAME + 1));
    // Named by the game scene itself, before any level is loaded.
    EXPECT_GE(physics::LayerIndex(PlayerManager::GROUND_LAYER), 0);
}

TEST_F(SceneNamesTest, EverySoundClipAndTheMusicLoadFromTheirFiles) {
    SoundManager* sound = SoundManager::Instance();
    ASSERT_NE(sound, nullptr);
    const fs::path assets = TAPWAY_ASSET_DIR;
    for (int i = 0; i < SOUND_ASSET_COUNT; ++i) {
        SCOPED_TRACE("SoundAssets " + std::to_string(i));
        const SoundClipRef clip = sound->GetAudioClip(static_cast<SoundAssets>(i));
        ASSERT_NE(clip, nullptr);
        EXPECT_TRUE(fs::is_regular_file(assets / "sound" / (clip->Name() + ".wav"))) << clip->Name();
        EXPECT_GT(clip->Seconds(), 0.0f) << clip->Name();
    }
    for (const SoundClipRef& music : {sound->musicInMenu, sound->musicInGame}) {
        ASSERT_NE(music, nullptr);
        EXPECT_TRUE(fs::is_regular_file(assets / "music" / (music->Name() + ".wav"))) << music->Name();
    }
    ASSERT_NE(sound->musicSource.get(), nullptr);
    EXPECT_TRUE(sound->musicSource->loop);
    ASSERT_NE(sound->efxSource.get(), nullptr);
}

TEST_F(SceneNamesTest, EveryButtonClicksAudibly) {
    int buttons = 0;
    scene->Walk([&](SceneObject& o) {
        if (!o.Get<Button>()) return;
        ++buttons;
        auto* click = o.Get<ButtonClickFXSound>();
        SCOPED_TRACE(o.Parent() ? o.Parent()->Name() + "/" + o.Name() : o.Name());
        ASSERT_NE(click, nullptr);
        EXPECT_NE(click->fxSound, nullptr);
    });
    EXPECT_GT(buttons, 0);
}

/// Puts the art set back however the test ends, so later tests draw from the set they expect.
class ArtSetRestorer {
public:
    ArtSetRestorer() : before_(SpriteToolkit::ArtSet()) {}
    ~ArtSetRestorer() { SpriteToolkit::SetArtSet(before_); }
    ArtSetRestorer(const ArtSetRestorer&) = delete;
    ArtSetRestorer& operator=(const ArtSetRestorer&) = delete;

private:
    std::string before_;
};

TEST_F(SceneNamesTest, EveryFrameTheSceneShowsExistsWithTheSameSizeInAllThreeArtSets) {
    const std::set<FrameRef> frames = FramesInScene();
    const ArtSetRestorer restorer;
    std::map<FrameRef, Vec2> sizeInFirstSet;
    for (const char* set : ART_SETS) {
        SpriteToolkit::SetArtSet(set);
        for (const FrameRef& ref : frames) {
            const std::string where = std::string(set) + " " + ref.first + ":" + ref.second;
            const SpriteAtlas* atlas = SpriteAtlas::Get(ref.first);
            const SpriteFrame* found = atlas ? atlas->Find(ref.second) : nullptr;
            if (!found) {
                ADD_FAILURE() << "missing frame " << where;
                continue;
            }
            // A frame of another world size in one set would move the layout on some screens.
            const auto [first, isNew] = sizeInFirstSet.emplace(ref, found->worldSize);
            if (isNew) continue;
            EXPECT_EQ(found->worldSize.x, first->second.x) << where;
            EXPECT_EQ(found->worldSize.y, first->second.y) << where;
        }
    }
}

TEST_F(SceneNamesTest, TheFontAndTheTileImageExistInAllThreeArtSets) {
    std::set<std::string> fonts;
    scene->Walk([&](SceneObject& o) {
        if (auto* text = o.Get<TextMesh>()) fonts.insert(text->font);
    });
    ASSERT_FALSE(fonts.empty());
    const fs::path art = fs::path(TAPWAY_ASSET_DIR) / "art";
    for (const char* set : ART_SETS) {
        for (const std::string& font : fonts) {
            EXPECT_TRUE(fs::is_regular_file(art / set / (font + ".fnt"))) << set << "/" << font;
            EXPECT_TRUE(fs::is_regular_file(art / set / (font + ".png"))) << set << "/" << font;
        }
        EXPECT_TRUE(fs::is_regular_file(art / set / "tiles.png")) << set;
    }
}

}  // namespace
}  // namespace tw
