// RATE and GET IT NOW in the real game scene: with a store address they open the edition's page
// through the app's URL service; without one (the desktop build) they say on screen where the
// edition can be rated or bought. Before, the desktop build's buttons did nothing at all.
#include "GameSceneDriver.h"
#include "engine/api/Sprites.h"

namespace tw {
namespace {

using testing_content::SECOND;

class StoreButtonsTest : public testing_content::GameSceneTest {
protected:
    NullApp& app() { return dynamic_cast<NullApp&>(engine.Services()); }
    TextMesh* Message() const { return main->messageText; }
    bool MessageShown() const { return Message() && Message()->Owner()->IsShownInTree(); }
    /// Taps the button; GET IT NOW sits on the full-edition panel, which its menu button opens.
    ::testing::AssertionResult TapStoreButton(bool buy) {
        if (!buy) return Tap(Named("Rate", "Panel_Start"), "RATE");
        if (auto r = Tap(Named("FullEdition", "Panel_Start"), "FULL EDITION"); !r) return r;
        return Tap(Named("Get", "Panel_FullEdition"), "GET IT NOW");
    }
};

TEST_F(StoreButtonsTest, WithoutAStoreAddressTheButtonsSayWhereToGoAndOpenNothing) {
    data->storeHost.clear();
    for (const bool buy : {false, true}) {
        SCOPED_TRACE(buy ? "GET IT NOW" : "RATE");
        ASSERT_TRUE(TapStoreButton(buy));
        ASSERT_TRUE(MessageShown());
        EXPECT_EQ(Message()->DisplayedText(), buy ? GameDataManager::BUY_ELSEWHERE : GameDataManager::RATE_ELSEWHERE);
        EXPECT_TRUE(app().openedUrls.empty());
        RunFrames(static_cast<int>(MainManager::MESSAGE_SECONDS * SECOND) + 1);
        EXPECT_FALSE(MessageShown()) << "a short message";
        if (buy) {
            ASSERT_TRUE(Tap(Named("Close", "Panel_FullEdition"), "the full-edition panel's X"));
        }
    }
}

TEST_F(StoreButtonsTest, WithAStoreAddressTheButtonsOpenTheEditionsPage) {
    data->storeHost = "store.invalid";
    ASSERT_TRUE(TapStoreButton(false));
    ASSERT_TRUE(TapStoreButton(true));
    EXPECT_EQ(app().openedUrls,
              (std::vector<std::string>{"https://store.invalid/store/apps/details?id=" + data->freeEditionId,
                                        "https://store.invalid/store/apps/details?id=" + data->fullEditionId}));
    EXPECT_FALSE(MessageShown());
}

}  // namespace
}  // namespace tw
