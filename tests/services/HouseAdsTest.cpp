// The house advert: which result each --ads mode gives, in which frame, and when a tap may skip.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "platform/null/ScriptedInput.h"
#include "platform/desktop/HouseAds.h"
#include "engine/api/Adverts.h"
#include "engine/api/Sprites.h"

namespace tw {
namespace {

// The frame numbers in these tests assume this step: 120 / 60 = 2 s and 300 / 60 = 5 s, so
// changing it alone moves both expected frames.
constexpr float FRAME = 1.0f / 60.0f;
constexpr int SKIP_FRAME = 120;    // 2 s
constexpr int FINISH_FRAME = 300;  // 5 s

// A network that is present, for tests where only the mode and the taps should decide the result.
NetworkState Online() { return NetworkState::LocalNetwork; }

struct Outcome {
    std::optional<ShowResult> result;
    int frame = -1;  ///< the Advance (1 = the first after Show) that delivered it
    // ShowAndUpdate stops at the first result, so a count above 1 means that the callback ran
    // twice within one Advance.
    int calls = 0;
};

/// Shows an advert and updates it frame by frame, tapping on the frames listed.
Outcome ShowAndUpdate(HouseAds& ads, const std::vector<int>& tapFrames, int maxFrames = 400) {
    Outcome out;
    // Declared outside the loop because the callback reads it to learn which Advance is running;
    // it is still 0 while Show runs. The callback refers to these locals, so it must not run after
    // this function has returned.
    int frame = 0;
    ads.Show([&](ShowResult r) {
        out.result = r;
        out.frame = frame;
        ++out.calls;
    });
    EXPECT_EQ(out.calls, 0) << "the result must wait for a later frame";
    // The callback stores the frame before the loop increments it, so a result in the 120th
    // Advance is recorded as 120, not 121. If none comes within maxFrames, the result stays empty
    // and the frame stays -1.
    for (frame = 1; frame <= maxFrames && !out.result; ++frame) {
        InputFrame input;
        // The input is new each frame, so a tap lasts for one frame only; the OR keeps a match
        // from being cleared by later entries in the list.
        for (int t : tapFrames) input.mouseDown[0] = input.mouseDown[0] || t == frame;
        ads.Advance(FRAME, input);
    }
    return out;
}

TEST(HouseAdsTest, EachModeEndsWithItsResultInItsFrame) {
    struct Case {
        const char* mode;
        NetworkState network;
        bool ready;
        std::vector<int> taps;
        ShowResult result;
        int frame;
    };
    constexpr NetworkState LOCAL = NetworkState::LocalNetwork;
    constexpr NetworkState CARRIER = NetworkState::CarrierData;
    constexpr NetworkState NONE = NetworkState::None;
    // The taps probe both sides of the skip limit: one in frame 119 is ignored and not remembered,
    // so alone it leaves the advert running to 300, while one in frame 120 ends it there.
    const Case cases[] = {
        {"ok", LOCAL, true, {}, ShowResult::Finished, FINISH_FRAME},
        {"ok", LOCAL, true, {1, 60, SKIP_FRAME - 1}, ShowResult::Finished, FINISH_FRAME},  // too early to skip
        {"ok", LOCAL, true, {SKIP_FRAME - 1, SKIP_FRAME}, ShowResult::Skipped, SKIP_FRAME},
        {"ok", CARRIER, true, {200}, ShowResult::Skipped, 200},
        {"skip", LOCAL, true, {}, ShowResult::Skipped, SKIP_FRAME},
        {"fail", LOCAL, true, {}, ShowResult::Failed, 1},
        {"none", LOCAL, false, {}, ShowResult::Failed, 1},
        // Without a network there is no advert to show, whatever the mode.
        {"ok", NONE, false, {}, ShowResult::Failed, 1},
        {"skip", NONE, false, {}, ShowResult::Failed, 1},
        {"fail", NONE, false, {}, ShowResult::Failed, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.mode) + " with " + std::to_string(c.taps.size()) + " taps, network " +
                     std::to_string(static_cast<int>(c.network)));
        HouseAdsMode mode{};
        ASSERT_TRUE(HouseAds::ParseMode(c.mode, mode));
        HouseAds ads(mode, [&c] { return c.network; });
        EXPECT_EQ(ads.IsReady(), c.ready);
        const Outcome out = ShowAndUpdate(ads, c.taps);
        // Stops the test here if no result came, since the next check dereferences the optional.
        ASSERT_TRUE(out.result.has_value());
        EXPECT_EQ(*out.result, c.result);
        EXPECT_EQ(out.frame, c.frame);
        EXPECT_EQ(out.calls, 1);
        EXPECT_FALSE(ads.IsShowing());
        // Readiness returns to what it was before the show, so a finished, skipped or failed
        // advert does not use anything up.
        EXPECT_EQ(ads.IsReady(), c.ready);
    }
    HouseAdsMode mode{};
    EXPECT_FALSE(HouseAds::ParseMode("sometimes", mode));
}

TEST(HouseAdsTest, TheAdvertHoldsTheInputWhileShownIncludingTheTapThatSkipsIt) {
    HouseAds ads(HouseAdsMode::Ok, Online);
    std::optional<ShowResult> result;
    InputFrame tap;
    // A touch this time, where ShowAndUpdate presses the mouse button: either one can skip.
    tap.touches.push_back(Touch{0, {10.0f, 10.0f}, TouchStage::Down});
    EXPECT_FALSE(ads.Advance(FRAME, tap));  // nothing shown yet: the game gets the tap
    ads.Show([&](ShowResult r) { result = r; });
    EXPECT_FALSE(ads.IsReady());  // one advert at a time
    // Frames 1 to 119 are withheld from the game though the tap does nothing yet. The Advance made
    // before Show added no time, or the skip would come a frame early.
    for (int frame = 1; frame < SKIP_FRAME; ++frame) EXPECT_TRUE(ads.Advance(FRAME, tap));
    EXPECT_FALSE(result.has_value());
    EXPECT_TRUE(ads.Advance(FRAME, tap));
    EXPECT_EQ(result, ShowResult::Skipped);
    // The same tap reaches the game again in the very next frame.
    EXPECT_FALSE(ads.Advance(FRAME, tap));
}

TEST(HouseAdsTest, ASecondShowWhileOneRunsFailsAndTheFirstGoesOn) {
    HouseAds ads(HouseAdsMode::Ok, Online);
    std::vector<ShowResult> first;
    std::vector<ShowResult> second;
    ads.Show([&](ShowResult r) { first.push_back(r); });
    ads.Show([&](ShowResult r) { second.push_back(r); });
    EXPECT_TRUE(second.empty());
    // The refused request also gets its answer from Advance, never from inside Show.
    ads.Advance(FRAME, InputFrame{});
    EXPECT_EQ(second, std::vector<ShowResult>{ShowResult::Failed});
    EXPECT_TRUE(ads.IsShowing());
    // Starts at 2 because the Advance above was the first advert's frame 1; 1 + 299 makes the full
    // 300.
    for (int frame = 2; frame <= FINISH_FRAME; ++frame) ads.Advance(FRAME, InputFrame{});
    EXPECT_EQ(first, std::vector<ShowResult>{ShowResult::Finished});
}

TEST(HouseAdsTest, TheCaptionCountsDownToTheSkip) {
    HouseAds ads(HouseAdsMode::Ok, Online);
    ads.Show([](ShowResult) {});
    struct Step {
        int frames;
        const char* caption;
    };
    // Frames add up across the steps, to 0, 1, 60, 119 and 120. Part seconds count as whole ones:
    // after 1 frame about 1.98 s remain and it still says 2, and after 119 about 0.02 s remain and
    // it still says 1.
    const Step steps[] = {{0, "Skip in 2"}, {1, "Skip in 2"}, {59, "Skip in 1"}, {59, "Skip in 1"}, {1, "Tap to skip"}};
    for (const Step& s : steps) {
        for (int i = 0; i < s.frames; ++i) ads.Advance(FRAME, InputFrame{});
        EXPECT_EQ(ads.Caption(), s.caption) << ads.elapsed();
    }
}

TEST(HouseAdsTest, WhileShownItCoversTheViewInFrontOfEveryCanvas) {
    Engine engine{EngineConfig{}};
    HouseAds ads(HouseAdsMode::Ok, Online);
    DrawList list;
    // Centred on the origin (-240 + 480 / 2 = 0, -160 + 320 / 2 = 0), hence the backdrop's
    // expected centre.
    list.view = Rect{-240.0f, -160.0f, 480.0f, 320.0f};
    ads.Submit(list);
    EXPECT_TRUE(list.quads.empty());

    ads.Show([](ShowResult) {});
    ads.Submit(list);
    ASSERT_GE(list.quads.size(), 2u);
    const DrawQuad& backdrop = list.quads.front();
    EXPECT_EQ(backdrop.center, (Vec2{0.0f, 0.0f}));
    EXPECT_EQ(backdrop.size, (Vec2{480.0f, 320.0f}));
    EXPECT_EQ(backdrop.texture, -1);
    const SpriteAtlas* advert = SpriteAtlas::Get("advert");
    ASSERT_NE(advert, nullptr);
    bool advertImage = false;
    for (const DrawQuad& q : list.quads) {
        EXPECT_TRUE(q.ui);
        EXPECT_EQ(q.canvasOrder, HouseAds::CANVAS_ORDER);
        EXPECT_LE(q.size.x, 480.0f);
        EXPECT_LE(q.size.y, 320.0f);
        // One quad from the advert atlas at sorting order 1 is enough; the others may use any
        // texture.
        advertImage = advertImage || (q.texture == advert->Id() && q.sortingOrder == 1);
    }
    EXPECT_TRUE(advertImage) << "the advert atlas frame house_ad was not drawn";
}

TEST(HouseAdsTest, InTheEngineTheResultArrivesInTheFrameItIsDue) {
    Engine engine{EngineConfig{}};
    // The engine is captured by reference and asked at each call. Skip mode needs no tap, so plain
    // RunFrame calls bring the result.
    engine.SetAds(CreateHouseAds(HouseAdsMode::Skip, [&engine] { return engine.Services().Network(); }));
    engine.RunFrame();
    ASSERT_TRUE(Adverts::IsReady());
    // Show is called between frames, so the next RunFrame is the advert's first and the 120th
    // delivers the result.
    const long long shownIn = engine.Frame();
    long long resultIn = -1;
    Adverts::Show([&](ShowResult r) {
        EXPECT_EQ(r, ShowResult::Skipped);
        resultIn = engine.Frame();
    });
    EXPECT_TRUE(Adverts::IsShowing());
    // The five spare frames let a late result still be recorded, and a second delivery would
    // overwrite the frame number and fail the check.
    for (int i = 0; i < SKIP_FRAME + 5; ++i) engine.RunFrame();
    EXPECT_EQ(resultIn, shownIn + SKIP_FRAME);
    EXPECT_FALSE(Adverts::IsShowing());
}

// The network is asked each time: the stand-in is ready again once the device is back online, and
// it has no answer of its own without a way to ask.
TEST(HouseAdsTest, ReadinessFollowsTheNetworkAsItComesAndGoes) {
    NetworkState network = NetworkState::LocalNetwork;
    // Captured by reference, so each assignment to the variable changes the next answer.
    HouseAds ads(HouseAdsMode::Ok, [&network] { return network; });
    EXPECT_TRUE(ads.IsReady());
    network = NetworkState::None;
    EXPECT_FALSE(ads.IsReady());
    std::optional<ShowResult> result;
    ads.Show([&](ShowResult r) { result = r; });
    // With no network the advert never starts, yet the caller still gets Failed from the next
    // Advance.
    EXPECT_FALSE(ads.IsShowing());
    ads.Advance(FRAME, InputFrame{});
    EXPECT_EQ(result, ShowResult::Failed);
    network = NetworkState::CarrierData;
    EXPECT_TRUE(ads.IsReady());
    EXPECT_FALSE(HouseAds(HouseAdsMode::Ok, nullptr).IsReady());
}

}  // namespace
}  // namespace tw
