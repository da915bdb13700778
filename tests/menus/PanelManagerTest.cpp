// The sliding menu panels and the full-edition panel.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "gameplay/GameDataManager.h"
#include "menus/UIGetFullVersionManager.h"
#include "menus/UIPanelManager.h"
#include "engine/api/Ui.h"

namespace tw {
namespace {

// Checks the menu's panel switching and the full-edition panel by their exact positions. The first
// fixture holds three panels and an input object that UIPanelManager hides during a slide, so that
// object's shown state tells whether a slide is running. OpenPanel makes the first step itself and
// later steps come with RunFrame; hiding and showing the menu resets it to its initial panel. The
// second fixture has a lone panel that OpenPanel and ClosePanel move at once, with no frames run.
class PanelManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine.OpenSceneNow("s", 0, [&](Scene& s) {
            SceneObject* managers = s.CreateObject("Managers");
            data = managers->Add<GameDataManager>();
            managers->Hide();
            eventSystem = s.CreateObject("UiInput");
            eventSystem->Add<UiInput>();
            menu = s.CreateObject("Menu");
            manager = menu->Add<UIPanelManager>();
            manager->eventSystem = eventSystem;
            manager->speed = 0.2f;
            // The three widths differ so that a panel moved by another one's width shows up in the
            // numbers.
            const std::vector<std::pair<const char*, float>> panels = {
                {"Start", 480.0f}, {"EndGame", 400.0f}, {"Stage_1", 300.0f}};
            for (const auto& [name, width] : panels) {
                SceneObject* panel = s.CreateObject(name, menu);
                auto* rect = panel->Add<UiRect>();
                rect->SetSize({width, 320.0f});
                // The y of 15 serves as a marker: a panel that has been opened fully is at y 0,
                // one that was merely parked or is still sliding keeps 15.
                rect->SetAnchoredPosition({0.0f, 15.0f});
                // List order matters: index 0 is the panel the menu opens on, and Panel() and At()
                // take these same indices.
                manager->panelList.emplace_back(panel);
            }
        });
    }
    SceneObject* Panel(int i) const { return manager->panelList[static_cast<std::size_t>(i)].get(); }
    Vec2 At(int i) const { return Panel(i)->Get<UiRect>()->AnchoredPosition(); }
    bool InputOn() const { return eventSystem->IsShown(); }
    // Stands for leaving the menu and coming back. The manager resets inside these calls, so its
    // state can be read without running a frame.
    void ReturnToMenu() {
        menu->Hide();
        menu->Show();
    }
    /// Frames until the slide has ended (input back), at most `limit`.
    int FramesUntilInput(int limit = 200) {
        // Gives 0 if input is already on. A slide that does not end returns the limit, so the test
        // fails on the count instead of hanging.
        int frames = 0;
        while (!InputOn() && frames < limit) {
            engine.RunFrame();
            ++frames;
        }
        return frames;
    }

    Engine engine{EngineConfig{}};
    GameDataManager* data = nullptr;
    SceneObject* eventSystem = nullptr;
    SceneObject* menu = nullptr;
    UIPanelManager* manager = nullptr;
};

TEST_F(PanelManagerTest, TheMenuOpensOnTheInitialPanelWithTheOthersParkedAWidthToTheLeft) {
    engine.RunFrame();
    EXPECT_TRUE(Panel(0)->IsShown());
    EXPECT_EQ(At(0), (Vec2{0.0f, 0.0f}));
    EXPECT_FALSE(Panel(1)->IsShown());
    EXPECT_EQ(At(1), (Vec2{-400.0f, 15.0f}));
    EXPECT_FALSE(Panel(2)->IsShown());
    EXPECT_EQ(At(2), (Vec2{-300.0f, 15.0f}));
}

TEST_F(PanelManagerTest, AfterTheLastLevelTheEndGamePanelShowsOnceAndClearsTheFlag) {
    // Set before the first frame, because that is when the manager picks the panel to open on.
    data->endGame = true;
    engine.RunFrame();
    EXPECT_EQ(manager->currentPanel(), Panel(1));
    EXPECT_TRUE(Panel(1)->IsShown());
    EXPECT_FALSE(Panel(0)->IsShown());
    EXPECT_FALSE(data->endGame);
    ReturnToMenu();
    EXPECT_EQ(manager->currentPanel(), Panel(0));
    EXPECT_FALSE(Panel(1)->IsShown());
}

TEST_F(PanelManagerTest, ASlideBlocksInputUntilTheFrameItEndsAndMovesBothPanels) {
    engine.RunFrame();
    // The direction has to be set before OpenPanel, which starts the slide at once; -1 moves the
    // panels to the left.
    manager->SetDirection(-1);
    manager->OpenPanel("Stage_1");
    EXPECT_FALSE(InputOn());
    EXPECT_TRUE(Panel(2)->IsShown());
    // The new panel starts a width to the right and both move left.
    EXPECT_NEAR(At(2).x, 300.0f * 0.8f, 1e-3f);
    // Each step covers a fifth of the distance left. The old panel heads for -480, so its first
    // step takes it to -96, while the new one goes from 300 to 240.
    EXPECT_NEAR(At(0).x, -480.0f * 0.2f, 1e-3f);
    EXPECT_EQ(At(2).y, 15.0f);
    engine.RunFrame();
    EXPECT_NEAR(At(2).x, 300.0f * 0.64f, 1e-3f);
    EXPECT_FALSE(InputOn());

    const int frames = FramesUntilInput();
    // 26 moves while |x| > 1 (300 * 0.8^26 < 1), two of them above; the slide ends one step
    // after the last move.
    EXPECT_EQ(frames, 25);
    // The last step sets the exact position, which removes the remainder below 1 and brings y from
    // 15 to 0.
    EXPECT_EQ(At(2), (Vec2{0.0f, 0.0f}));
    // Once hidden, the old panel is parked a width to the right, not at the -480 it was sliding
    // towards.
    EXPECT_EQ(At(0), (Vec2{480.0f, 0.0f}));
    EXPECT_FALSE(Panel(0)->IsShown());
    EXPECT_EQ(manager->currentPanel(), Panel(2));
}

TEST_F(PanelManagerTest, FullSpeedOrNoDirectionSwapsThePanelsAtOnce) {
    engine.RunFrame();
    manager->speed = 1.0f;
    manager->SetDirection(1);
    // At speed 1 the first step covers the whole distance, but ending the slide is a step of its
    // own, so input comes back one frame later.
    manager->OpenPanel("Stage_1");
    EXPECT_EQ(At(2).x, 0.0f);  // there in the first step; the slide ends in the next
    EXPECT_EQ(At(0).x, 480.0f);
    engine.RunFrame();
    EXPECT_TRUE(InputOn());
    EXPECT_EQ(manager->currentPanel(), Panel(2));
    EXPECT_FALSE(Panel(0)->IsShown());

    manager->speed = 0.2f;
    ReturnToMenu();
    // Direction 0 means no slide: the swap is complete when OpenPanel returns, and input is on
    // without running a frame.
    manager->SetDirection(0);
    manager->OpenPanel("EndGame");
    EXPECT_TRUE(InputOn());
    EXPECT_EQ(manager->currentPanel(), Panel(1));
    EXPECT_EQ(At(1), (Vec2{0.0f, 0.0f}));
}

TEST_F(PanelManagerTest, OpeningTheCurrentPanelOrAnUnknownOneChangesNothing) {
    engine.RunFrame();
    // A direction is set so that a slide could start. "Start" is already open and "Settings" is
    // not in the list, so both calls must be ignored.
    manager->SetDirection(1);
    manager->OpenPanel("Start");
    manager->OpenPanel("Settings");
    EXPECT_TRUE(InputOn());
    EXPECT_EQ(manager->currentPanel(), Panel(0));
    EXPECT_FALSE(Panel(1)->IsShown());
    EXPECT_FALSE(Panel(2)->IsShown());
    // One more frame shows that no slide was left pending by the two calls.
    engine.RunFrame();
    EXPECT_EQ(At(0), (Vec2{0.0f, 0.0f}));
}

TEST_F(PanelManagerTest, LeavingTheMenuDuringASlideGivesInputBackAndTheNextVisitStartsClean) {
    engine.RunFrame();
    manager->SetDirection(-1);
    manager->OpenPanel("Stage_1");
    engine.RunFrame();
    // The slide is cut off after two steps. Hiding the menu has to turn input back on itself,
    // since no later step of this slide will do it.
    menu->Hide();
    EXPECT_TRUE(InputOn());
    menu->Show();
    EXPECT_EQ(manager->currentPanel(), Panel(0));
    EXPECT_TRUE(Panel(0)->IsShown());
    EXPECT_FALSE(Panel(2)->IsShown());
    EXPECT_EQ(At(2), (Vec2{-300.0f, 15.0f}));  // the cut-off slide never set its y
}

class FullEditionTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine.OpenSceneNow("s", 0, [&](Scene& s) {
            panel = s.CreateObject("FullEdition");
            // Each coordinate tests something: x must stay 10, y starts one view height of 320
            // below zero, and z 3 differs from both values the panel sets.
            panel->Place().SetPosition({10.0f, -320.0f, 3.0f});
            manager = panel->Add<UIGetFullVersionManager>();
        });
    }
    Engine engine{EngineConfig{}};
    SceneObject* panel = nullptr;
    UIGetFullVersionManager* manager = nullptr;
};

TEST_F(FullEditionTest, HiddenAtCreationRaisedByOneViewHeightWhenOpened) {
    // Adding the component is enough to hide the panel; no frame has run yet.
    EXPECT_FALSE(panel->IsShown());
    manager->OpenPanel();
    EXPECT_TRUE(panel->IsShown());
    EXPECT_EQ(panel->Place().Position(), (Vec3{10.0f, 0.0f, -5.0f}));
    manager->ClosePanel();
    EXPECT_FALSE(panel->IsShown());
    // Closing takes y back down by 320 but sets z to 0, not to the 3 the panel was placed at.
    EXPECT_EQ(panel->Place().Position(), (Vec3{10.0f, -320.0f, 0.0f}));
}

TEST_F(FullEditionTest, OpeningTwiceRaisesItAgainAndClosingReturnsOnlyToTheFirstRaise) {
    manager->OpenPanel();
    manager->OpenPanel();
    // The raise is relative to the current place: -320 goes to 0, then to 320. One close lowers it
    // by a single height, back to 0.
    EXPECT_EQ(panel->Place().Position(), (Vec3{10.0f, 320.0f, -5.0f}));
    manager->ClosePanel();
    EXPECT_EQ(panel->Place().Position(), (Vec3{10.0f, 0.0f, 0.0f}));
}

}  // namespace
}  // namespace tw
