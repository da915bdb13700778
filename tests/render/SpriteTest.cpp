// Atlases, sprites and tiled sprites on the fixture atlas (frames a, b 8x8 and wide 16x8 at 1x).
#include <gtest/gtest.h>

#include "RenderTestSupport.h"
#include "engine/render/AtlasRegistry.h"
#include "engine/api/Sprites.h"

namespace tw {
namespace {

// Checks the path from atlas file to draw quad: looking up atlases and frames per art set, then
// what Sprite and TiledSprite add to a DrawList. The quad tests build a scene, call Submit
// directly without running an engine frame, and compare the quads' geometry in world units and
// their source rectangles in atlas pixels.
class SpriteTest : public RenderTest {};

TEST_F(SpriteTest, FramesHaveTheSameWorldSizeInEveryVariant) {
    const SpriteAtlas* one = SpriteAtlas::Get("test");
    ASSERT_NE(one, nullptr);
    SpriteToolkit::SetArtSet("2x");
    EXPECT_EQ(SpriteToolkit::ArtScale(), 2.0f);
    const SpriteAtlas* two = SpriteAtlas::Get("test");
    ASSERT_NE(two, nullptr);
    EXPECT_NE(one->Id(), two->Id());
    const SpriteFrame* wide1 = one->Find("wide");
    const SpriteFrame* wide2 = two->Find("wide");
    ASSERT_TRUE(wide1 && wide2);
    // Twice the pixels of the 1x frame over the same 16 x 8 world units, so switching the art set
    // moves nothing on screen.
    EXPECT_EQ(wide2->pixels.width, 32.0f);
    EXPECT_EQ(wide1->worldSize, (Vec2{16.0f, 8.0f}));
    EXPECT_EQ(wide2->worldSize, wide1->worldSize);
    EXPECT_EQ(one->Find("missing"), nullptr);
    EXPECT_EQ(AtlasRegistry::Instance().ById(two->Id()), two);
}

TEST_F(SpriteTest, UnknownVariantKeepsTheCurrentOne) {
    SpriteToolkit::SetArtSet("2x");
    SpriteToolkit::SetArtSet("3x");
    EXPECT_EQ(SpriteToolkit::ArtSet(), "2x");
}

TEST_F(SpriteTest, BrokenAtlasesLoadAsNothing) {
    for (const char* name : {"absent", "bad", "noimage"}) {
        EXPECT_EQ(SpriteAtlas::Get(name), nullptr) << name;
        // A failed load must give null again, not a half-built atlas left behind by the first
        // attempt.
        EXPECT_EQ(SpriteAtlas::Get(name), nullptr) << name << " (second time, cached)";
    }
}

TEST_F(SpriteTest, SpriteQuadFollowsItsObject) {
    Sprite* sprite = nullptr;
    ReplaceScene({}, [&](Scene& s) {
        SceneObject* parent = s.CreateObject("parent");
        parent->Place().SetLocalPosition({100.0f, 50.0f, 0.0f});
        // The parent's scale stretches the child's offset as well as its size: x = 100 + 2 x 10 =
        // 120, and the 16-wide frame becomes 32.
        parent->Place().SetLocalScale({2.0f, 1.0f, 1.0f});
        SceneObject* go = s.CreateObject("sprite", parent);
        go->Place().SetLocalPosition({10.0f, 0.0f, 0.0f});
        // A negative scale reaches the quad as flipX, while its size stays positive.
        go->Place().SetLocalScale({-1.0f, 1.0f, 1.0f});
        go->Place().SetLocalRotation(30.0f);
        sprite = go->Add<Sprite>();
        sprite->atlas = "test";
        sprite->frame = "wide";
        sprite->sortingOrder = 7;
    });
    DrawList list;
    sprite->Submit(list);
    ASSERT_EQ(list.quads.size(), 1u);
    const DrawQuad& q = list.quads[0];
    EXPECT_EQ(q.center, (Vec2{120.0f, 50.0f}));
    EXPECT_EQ(q.size, (Vec2{32.0f, 8.0f}));
    EXPECT_TRUE(q.flipX);
    EXPECT_FALSE(q.flipY);
    EXPECT_FLOAT_EQ(q.rotation, 30.0f);
    EXPECT_EQ(q.sortingOrder, 7);
    EXPECT_FALSE(q.ui);
    EXPECT_EQ(q.source.x, 0.0f);
    EXPECT_EQ(q.source.y, 8.0f);
    EXPECT_EQ(q.texture, SpriteAtlas::Get("test")->Id());

    // An explicit size does not stand in for a missing frame: with no such name in the atlas,
    // nothing is drawn.
    sprite->size = {4.0f, 4.0f};
    sprite->SetFrame("nothing-by-this-name");
    list.Clear();
    sprite->Submit(list);
    EXPECT_TRUE(list.quads.empty());
}

TEST_F(SpriteTest, TiledSpriteCutsTheLastTileAndSkipsTilesOutOfView) {
    TiledSprite* tiled = nullptr;
    ReplaceScene({}, [&](Scene& s) {
        tiled = s.CreateObject("sky")->Add<TiledSprite>();
        tiled->atlas = "test";
        tiled->frame = "a";
        // The area is centred on the object, so it spans x -10 to 10 and the tiles are centred at
        // -6, 2 and 8.
        tiled->dimensions = {20.0f, 8.0f};  // 8 + 8 + 4
    });
    DrawList list;
    tiled->Submit(list);
    ASSERT_EQ(list.quads.size(), 3u);
    EXPECT_EQ(list.quads[0].center, (Vec2{-6.0f, 0.0f}));
    EXPECT_EQ(list.quads[2].center, (Vec2{8.0f, 0.0f}));
    EXPECT_EQ(list.quads[2].size, (Vec2{4.0f, 8.0f}));
    // The source is cut along with the quad, so the last tile is cropped and not squeezed.
    EXPECT_EQ(list.quads[2].source.width, 4.0f);

    list.Clear();
    // The first tile ends at x = -2, left of the view; the second spans -2 to 6 and is kept whole
    // although the view starts at 3.
    list.view = Rect{3.0f, -10.0f, 100.0f, 20.0f};  // sees only the last two tiles
    tiled->Submit(list);
    EXPECT_EQ(list.quads.size(), 2u);
}

}  // namespace
}  // namespace tw
