// The level select grid: geometry, numbering across stages, locked copies and the clicks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EventTestAccess.h"
#include "engine/core/Engine.h"
#include "gameplay/GameDataManager.h"
#include "hud/ScoreText.h"
#include "menus/UILevelButtonSettings.h"
#include "engine/api/Preferences.h"
#include "engine/api/Sprites.h"
#include "engine/api/Ui.h"

namespace tw {
namespace {

// Builds a small level select menu in a real engine scene and checks what the grid makes of it.
// Build sets up the templates, the stage panels and the level counts, then runs one frame, in
// which the grid fills data->buttonList and the panels; the tests read the result through At,
// Cells and Header. It must be called before those helpers, since data, grid and panels are empty
// until then. Progress and best scores come from Preferences, so a score meant for the first build
// has to be written before Build.
class LevelGridTest : public ::testing::Test {
protected:
    // Panel names and amounts are matched by index, and their lengths may differ on purpose.
    // Without withMarks the level template has no image, Done or Best child, so the grid also has
    // to work with a bare button.
    void Build(const std::vector<std::string>& panelNames, std::vector<int> amounts, bool withMarks = false) {
        engine.OpenSceneNow("s", 0, [&](Scene& s) {
            SceneObject* managers = s.CreateObject("Managers");
            data = managers->Add<GameDataManager>();
            managers->Hide();
            SceneObject* menu = s.CreateObject("Menu");
            grid = menu->Add<UILevelButtonSettings>();
            SceneObject* templates = s.CreateObject("Templates", menu);
            // The templates are hidden through their parent and not one by one, so the copies
            // placed under the panels come out shown.
            templates->Hide();
            SceneObject* off = s.CreateObject("Locked", templates);
            off->Add<UiRect>()->SetSize({100.0f, 100.0f});
            grid->buttonTemplateOff = off;
            SceneObject* on = s.CreateObject("Level", templates);
            on->Add<UiRect>()->SetSize({100.0f, 100.0f});
            on->Add<Button>();
            // Number has to be the first child, Done the second and Best the third: the tests find
            // them by child index 0, 1 and 2.
            SceneObject* number = s.CreateObject("Number", on);
            number->Add<TextMesh>();
            number->Add<ScoreText>()->scoreFormat = "00";
            if (withMarks) {
                on->Add<UiImage>()->frame = UILevelButtonSettings::FRAME_OPEN;
                s.CreateObject("Done", on)->Hide();
                SceneObject* best = s.CreateObject("Best", on);
                best->Add<TextMesh>();
                best->Hide();
            }
            grid->buttonTemplateOn = on;
            for (const std::string& name : panelNames) {
                SceneObject* panel = s.CreateObject(name, menu);
                panel->Add<UiRect>();
                // Created before the grid adds any cell, so the header stays child 0 of its panel,
                // where Header() looks for it.
                s.CreateObject("Header", panel)->Add<TextMesh>()->SetText("STAGE");
                grid->panelList.emplace_back(panel);
                panels.push_back(panel);
            }
        });
        // Set after the scene is open but before the first frame, because the grid reads the
        // counts when it builds.
        data->levelAmountArray = std::move(amounts);
        Preferences::Write("LevelsCompleted", 1);
        engine.RunFrame();  // the grid is built before its first frame
    }
    // Levels count from 1 across all stages while buttonList counts from 0, so level 17 is entry
    // 16. The position is relative to the button's own panel.
    Vec2 At(int level) const {
        return data->buttonList[static_cast<std::size_t>(level - 1)]->Get<UiRect>()->AnchoredPosition();
    }
    /// The level buttons and locked copies under a stage panel (the header excluded).
    std::vector<SceneObject*> Cells(int stage) const {
        // Children come in creation order, so each level gives two entries in a row, the locked
        // copy and then its button.
        std::vector<SceneObject*> out;
        for (SceneObject* child : panels[static_cast<std::size_t>(stage)]->Children())
            if (child->Name() != "Header") out.push_back(child);
        return out;
    }
    std::string Header(int stage) const {
        return panels[static_cast<std::size_t>(stage)]->Child(0)->Get<TextMesh>()->Text();
    }

    // Declared first, so it is destroyed last; the pointers below refer to objects of its scene
    // and are not freed here.
    Engine engine{EngineConfig{}};
    GameDataManager* data = nullptr;
    UILevelButtonSettings* grid = nullptr;
    std::vector<SceneObject*> panels;
};

TEST_F(LevelGridTest, WorkedExampleSixteenLevelsOfAHundredSquareButtons) {
    Build({"Panel_Stage_1", "Panel_Stage_2"}, {16, 16});
    EXPECT_EQ(grid->gridWidth(), 150.0f);
    EXPECT_EQ(grid->gridHeight(), 150.0f);
    EXPECT_EQ(grid->gridInitPosition(), (Vec2{-225.0f, 188.0f}));
    // Columns lie 150 apart and rows go down by 150. Level 7 has index 6, so column 6 % 4 = 2 and
    // row 6 / 4 = 1, which puts it at (75, 38).
    const float xs[] = {-225.0f, -75.0f, 75.0f, 225.0f};
    const float ys[] = {188.0f, 38.0f, -112.0f, -262.0f};
    for (int level = 1; level <= 16; ++level) {
        SCOPED_TRACE(level);
        EXPECT_EQ(At(level), (Vec2{xs[(level - 1) % 4], ys[(level - 1) / 4]}));
        EXPECT_EQ(At(level + 16), At(level));  // the second stage repeats the layout
    }
    ASSERT_EQ(data->buttonList.size(), 32u);
    EXPECT_EQ(Header(0), "STAGE 1");
    EXPECT_EQ(Header(1), "STAGE 2");
}

TEST_F(LevelGridTest, LevelsAreNumberedAcrossStagesEachOverItsLockedCopy) {
    Build({"Panel_Stage_1", "Panel_Stage_2"}, {16, 16});
    const std::vector<SceneObject*> cells = Cells(1);
    // Sixteen levels with two objects each.
    ASSERT_EQ(cells.size(), 32u);
    for (std::size_t i = 0; i < cells.size(); i += 2) {
        EXPECT_EQ(cells[i]->Name(), "Locked");  // created first, so drawn under the button
        EXPECT_EQ(cells[i + 1]->Name(), "Level");
        EXPECT_EQ(cells[i]->Get<UiRect>()->AnchoredPosition(),
                  cells[i + 1]->Get<UiRect>()->AnchoredPosition());
    }
    const auto label = [&](int level) {
        return data->buttonList[static_cast<std::size_t>(level - 1)]->Owner()->Child(0)
            ->Get<TextMesh>()->Text();
    };
    // The "00" format pads to two digits. Level 17 is the first button of the second stage, so
    // numbering does not restart there.
    EXPECT_EQ(label(1), "01");
    EXPECT_EQ(label(17), "17");
    EXPECT_EQ(label(32), "32");
}

TEST_F(LevelGridTest, ATenLevelStageFillsTheFirstTenCellsOfAFourByFourGrid) {
    Build({"Panel_Stage_1"}, {10});
    // The grid is square: 3 by 3 holds only 9 levels, so 10 need 4 by 4.
    EXPECT_EQ(grid->rows(), 4);
    EXPECT_EQ(grid->columns(), 4);
    ASSERT_EQ(data->buttonList.size(), 10u);
    // Only real levels get cells: 10 pairs, with nothing in the six places left over.
    EXPECT_EQ(Cells(0).size(), 20u);
    // Index 8 falls in column 0 of the third row, index 9 in column 1.
    EXPECT_EQ(At(9), (Vec2{-225.0f, -112.0f}));
    EXPECT_EQ(At(10), (Vec2{-75.0f, -112.0f}));
}

TEST_F(LevelGridTest, AnOddGridCentresItsMiddleColumnAndRow) {
    Build({"Stages_A"}, {9});
    EXPECT_EQ(grid->rows(), 3);
    EXPECT_EQ(At(2).x, 0.0f);
    EXPECT_EQ(At(1).y, 75.0f + 150.0f);  // ceiling(150 * 0.5) + cell height
    // The label is what follows the last underscore, "A" here and "1" for Panel_Stage_1.
    EXPECT_EQ(Header(0), "STAGE A");
}

TEST_F(LevelGridTest, APanelNameWithoutUnderscoreGivesTheWholeNameAsLabel) {
    Build({"Bonus"}, {4});
    EXPECT_EQ(Header(0), "STAGE Bonus");
    EXPECT_EQ(grid->rows(), 2);
}

TEST_F(LevelGridTest, OnAFreshStartOnlyLevelOneIsPlayable) {
    Build({"Panel_Stage_1", "Panel_Stage_2"}, {16, 16});
    EXPECT_TRUE(data->buttonList[0]->Owner()->IsShown());
    for (std::size_t i = 1; i < data->buttonList.size(); ++i) {
        EXPECT_FALSE(data->buttonList[i]->Owner()->IsShown());
    }
    for (SceneObject* cell : Cells(0)) {
        if (cell->Name() == "Locked") {
            // Level 1 keeps its locked copy shown as well; its button simply lies over it.
            EXPECT_TRUE(cell->IsShown());
        }
    }
}

TEST_F(LevelGridTest, MorePanelsThanLevelCountsStopsTheBuildBeforeUnlocking) {
    // Two panels but one count: the first stage gets its 4 buttons and the second gets none.
    Build({"Panel_Stage_1", "Panel_Stage_2"}, {4});
    EXPECT_EQ(data->buttonList.size(), 4u);
    // CheckLevelsCompleted never ran, so every button is still shown.
    for (Button* button : data->buttonList) EXPECT_TRUE(button->Owner()->IsShown());
}

// A level counts as finished once it has a best score; the menu shows again after every level.
TEST_F(LevelGridTest, AFinishedLevelShowsItsMarkAndBestScoreAndTheOpenOneNextDoesNot) {
    // Only the score marks level 1 as finished here, as Build still stores LevelsCompleted as 1.
    Preferences::Write("ScoreLevel_1", 3430);
    Build({"Panel_Stage_1", "Panel_Stage_2"}, {16, 16}, true);
    struct Look {
        std::string frame;
        bool mark;
        bool score;
        std::string text;
    };
    // Reads the button anew at each call, so the same lambda serves before and after the menu is
    // shown again.
    const auto look = [&](int level) {
        SceneObject* b = data->buttonList[static_cast<std::size_t>(level - 1)]->Owner();
        return Look{b->Get<UiImage>()->frame, b->Child(1)->IsShown(), b->Child(2)->IsShown(),
                    b->Child(2)->Get<TextMesh>()->Text()};
    };
    EXPECT_EQ(look(1).frame, UILevelButtonSettings::FRAME_FINISHED);
    EXPECT_TRUE(look(1).mark);
    EXPECT_TRUE(look(1).score);
    EXPECT_EQ(look(1).text, "3430");
    EXPECT_EQ(look(2).frame, UILevelButtonSettings::FRAME_OPEN);
    EXPECT_FALSE(look(2).mark);
    EXPECT_FALSE(look(2).score);

    Preferences::Write("ScoreLevel_2", 2990);
    SceneObject* menu = grid->Owner();
    // Hiding and showing is enough to pick up the new score; no frame runs in between.
    menu->Hide();
    menu->Show();
    EXPECT_EQ(look(2).frame, UILevelButtonSettings::FRAME_FINISHED);
    EXPECT_TRUE(look(2).mark);
    EXPECT_EQ(look(2).text, "2990");
    EXPECT_EQ(look(3).frame, UILevelButtonSettings::FRAME_OPEN);
}

TEST_F(LevelGridTest, ClickingAButtonChoosesItsLevel) {
    Build({"Panel_Stage_1", "Panel_Stage_2"}, {16, 16});
    // Entry 19 is level 20, the fourth of stage 2. Its button is hidden on a fresh start, yet a
    // direct Click() still chooses the level.
    data->buttonList[19]->Click();
    EXPECT_EQ(data->CurrentLevel(), 20);
    // A second click replaces the earlier choice, even with a lower level.
    data->buttonList[0]->Click();
    EXPECT_EQ(data->CurrentLevel(), 1);
}

}  // namespace
}  // namespace tw
