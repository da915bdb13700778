// The level select grid: geometry, numbering across stages, locked copies and the clicks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "gameplay/GameDataManager.h"
#include "hud/TK2_Score.h"
#include "menus/UILevelButtonSettings.h"
#include "platform/Preferences.h"
#include "platform/Sprites.h"
#include "platform/UI.h"

namespace tw {
namespace {

class LevelGridTest : public ::testing::Test {
protected:
    void Build(const std::vector<std::string>& panelNames, std::vector<int> amounts) {
        engine.LoadSceneNow("s", 0, [&](Scene& s) {
            GameObject* managers = s.CreateObject("Managers");
            data = managers->AddComponent<GameDataManager>();
            managers->SetActive(false);
            GameObject* menu = s.CreateObject("Menu");
            grid = menu->AddComponent<UILevelButtonSettings>();
            GameObject* templates = s.CreateObject("Templates", menu);
            templates->SetActive(false);
            GameObject* off = s.CreateObject("Locked", templates);
            off->AddComponent<RectTransform>()->SetSizeDelta({100.0f, 100.0f});
            grid->buttonTemplateOff = off;
            GameObject* on = s.CreateObject("Level", templates);
            on->AddComponent<RectTransform>()->SetSizeDelta({100.0f, 100.0f});
            on->AddComponent<Button>();
            GameObject* number = s.CreateObject("Number", on);
            number->AddComponent<TextMesh>();
            number->AddComponent<TK2_Score>()->scoreFormat = "00";
            grid->buttonTemplateOn = on;
            for (const std::string& name : panelNames) {
                GameObject* panel = s.CreateObject(name, menu);
                panel->AddComponent<RectTransform>();
                s.CreateObject("Header", panel)->AddComponent<TextMesh>()->SetText("STAGE");
                grid->panelList.emplace_back(panel);
                panels.push_back(panel);
            }
        });
        data->levelAmountArray = std::move(amounts);
        PlayerPrefs::SetInt("LevelsCompleted", 1);
        engine.RunFrame();  // the grid is built before its first frame
    }
    Vector2 At(int level) const {
        return data->buttonList[static_cast<std::size_t>(level - 1)]->GetComponent<RectTransform>()->anchoredPosition();
    }
    /// The level buttons and locked copies under a stage panel (the header excluded).
    std::vector<GameObject*> Cells(int stage) const {
        std::vector<GameObject*> out;
        for (GameObject* child : panels[static_cast<std::size_t>(stage)]->children())
            if (child->name() != "Header") out.push_back(child);
        return out;
    }
    std::string Header(int stage) const {
        return panels[static_cast<std::size_t>(stage)]->GetChild(0)->GetComponent<TextMesh>()->text();
    }

    Engine engine{EngineConfig{}};
    GameDataManager* data = nullptr;
    UILevelButtonSettings* grid = nullptr;
    std::vector<GameObject*> panels;
};

TEST_F(LevelGridTest, WorkedExampleSixteenLevelsOfAHundredSquareButtons) {
    Build({"Panel_Stage_1", "Panel_Stage_2"}, {16, 16});
    EXPECT_EQ(grid->gridWidth(), 150.0f);
    EXPECT_EQ(grid->gridHeight(), 150.0f);
    EXPECT_EQ(grid->gridInitPosition(), (Vector2{-225.0f, 188.0f}));
    const float xs[] = {-225.0f, -75.0f, 75.0f, 225.0f};
    const float ys[] = {188.0f, 38.0f, -112.0f, -262.0f};
    for (int level = 1; level <= 16; ++level) {
        SCOPED_TRACE(level);
        EXPECT_EQ(At(level), (Vector2{xs[(level - 1) % 4], ys[(level - 1) / 4]}));
        EXPECT_EQ(At(level + 16), At(level));  // the second stage repeats the layout
    }
    ASSERT_EQ(data->buttonList.size(), 32u);
    EXPECT_EQ(Header(0), "STAGE 1");
    EXPECT_EQ(Header(1), "STAGE 2");
}

TEST_F(LevelGridTest, LevelsAreNumberedAcrossStagesEachOverItsLockedCopy) {
    Build({"Panel_Stage_1", "Panel_Stage_2"}, {16, 16});
    const std::vector<GameObject*> cells = Cells(1);
    ASSERT_EQ(cells.size(), 32u);
    for (std::size_t i = 0; i < cells.size(); i += 2) {
        EXPECT_EQ(cells[i]->name(), "Locked");  // created first, so drawn under the button
        EXPECT_EQ(cells[i + 1]->name(), "Level");
        EXPECT_EQ(cells[i]->GetComponent<RectTransform>()->anchoredPosition(),
                  cells[i + 1]->GetComponent<RectTransform>()->anchoredPosition());
    }
    const auto label = [&](int level) {
        return data->buttonList[static_cast<std::size_t>(level - 1)]->gameObject()->GetChild(0)
            ->GetComponent<TextMesh>()->text();
    };
    EXPECT_EQ(label(1), "01");
    EXPECT_EQ(label(17), "17");
    EXPECT_EQ(label(32), "32");
}

TEST_F(LevelGridTest, ATenLevelStageFillsTheFirstTenCellsOfAFourByFourGrid) {
    Build({"Panel_Stage_1"}, {10});
    EXPECT_EQ(grid->rows(), 4);
    EXPECT_EQ(grid->columns(), 4);
    ASSERT_EQ(data->buttonList.size(), 10u);
    EXPECT_EQ(Cells(0).size(), 20u);
    EXPECT_EQ(At(9), (Vector2{-225.0f, -112.0f}));
    EXPECT_EQ(At(10), (Vector2{-75.0f, -112.0f}));
}

TEST_F(LevelGridTest, AnOddGridCentresItsMiddleColumnAndRow) {
    Build({"Stages_A"}, {9});
    EXPECT_EQ(grid->rows(), 3);
    EXPECT_EQ(At(2).x, 0.0f);
    EXPECT_EQ(At(1).y, 75.0f + 150.0f);  // ceiling(150 * 0.5) + cell height
    EXPECT_EQ(Header(0), "STAGE A");
}

TEST_F(LevelGridTest, APanelNameWithoutUnderscoreGivesTheWholeNameAsLabel) {
    Build({"Bonus"}, {4});
    EXPECT_EQ(Header(0), "STAGE Bonus");
    EXPECT_EQ(grid->rows(), 2);
}

TEST_F(LevelGridTest, OnAFreshStartOnlyLevelOneIsPlayable) {
    Build({"Panel_Stage_1", "Panel_Stage_2"}, {16, 16});
    EXPECT_TRUE(data->buttonList[0]->gameObject()->activeSelf());
    for (std::size_t i = 1; i < data->buttonList.size(); ++i) {
        EXPECT_FALSE(data->buttonList[i]->gameObject()->activeSelf());
    }
    for (GameObject* cell : Cells(0)) {
        if (cell->name() == "Locked") {
            EXPECT_TRUE(cell->activeSelf());
        }
    }
}

TEST_F(LevelGridTest, MorePanelsThanLevelCountsStopsTheBuildBeforeUnlocking) {
    Build({"Panel_Stage_1", "Panel_Stage_2"}, {4});
    EXPECT_EQ(data->buttonList.size(), 4u);
    // CheckLevelsCompleted never ran, so every button is still shown.
    for (Button* button : data->buttonList) EXPECT_TRUE(button->gameObject()->activeSelf());
}

TEST_F(LevelGridTest, ClickingAButtonChoosesItsLevel) {
    Build({"Panel_Stage_1", "Panel_Stage_2"}, {16, 16});
    data->buttonList[19]->onClick.Invoke();
    EXPECT_EQ(data->CurrentLevel(), 20);
    data->buttonList[0]->onClick.Invoke();
    EXPECT_EQ(data->CurrentLevel(), 1);
}

}  // namespace
}  // namespace tw
