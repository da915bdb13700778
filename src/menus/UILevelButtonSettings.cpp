/*
 * Builds the level select's grids of buttons, one per stage panel, and marks the levels that have
 * a saved score. Building runs once, before the first frame, and appends the buttons to
 * GameDataManager's shared buttonList, whose order gives the level numbers across stages. Each
 * later enabling only rereads the scores and refreshes the marks.
 */
#include "menus/UILevelButtonSettings.h"

#include <cmath>

#include "app/BasicState.h"
#include "gameplay/GameDataManager.h"
#include "hud/ScoreText.h"
#include "menus/SettingMenuManager.h"
#include "engine/api/Log.h"
#include "engine/api/Preferences.h"
#include "engine/api/Sprites.h"
#include "engine/api/Ui.h"

namespace tw {

// Stops at the first stage that fails to build: earlier panels keep their buttons, but the
// completion check and the marking are skipped.
void UILevelButtonSettings::BeforeFirstFrame() {
    for (std::size_t i = 0; i < panelList.size(); ++i)
        if (!BuildStage(i, *panelList[i])) return;
    GameDataManager::Instance()->CheckLevelsCompleted();
    ShowFinished();
}

void UILevelButtonSettings::OnEnabled() {
    if (GameDataManager::Instance()) ShowFinished();
}

// Relies on list order: index i holds level i + 1, so buttons must be appended in level order. A
// best score of 0 counts as not finished.
void UILevelButtonSettings::ShowFinished() {
    const std::vector<Button*>& buttons = GameDataManager::Instance()->buttonList;
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        const int best = Preferences::Read(GameDataManager::PREF_SCORE_LEVEL + std::to_string(i + 1));
        const bool finished = best > 0;
        SceneObject* button = buttons[i]->Owner();
        if (UiImage* look = button->Get<UiImage>()) look->frame = finished ? FRAME_FINISHED : FRAME_OPEN;
        if (button->ChildCount() > 1) button->Child(1)->SetShown(finished);
        if (button->ChildCount() > 2) {
            SceneObject* score = button->Child(2);
            if (TextMesh* text = score->Get<TextMesh>()) text->SetText(std::to_string(best));
            score->SetShown(finished);
        }
    }
}

// The smallest square that holds the stage: 10 levels give ceil(3.16) = 4, so 4 by 4, with the
// last row left empty.
void UILevelButtonSettings::GridCalculation() {
    const auto side = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(_levelAmount))));
    _rows = side;
    _columns = side;
}

bool UILevelButtonSettings::BuildStage(std::size_t index, SceneObject& panel) {
    SetHeader(panel);
    GameDataManager* data = GameDataManager::Instance();
    if (index >= data->levelAmountArray.size()) {
        LogError("Level select: stage panel '%s' has no level count; %zu counts for %zu panels",
                 panel.Name().c_str(), data->levelAmountArray.size(), panelList.size());
        return false;
    }
    _levelAmount = data->levelAmountArray[index];
    GridCalculation();
    SetGridGeometry();
    // Numbering carries on from the stages already built: after 9 buttons, a stage of 6 runs from
    // level 10 to 15.
    _currentLevel = static_cast<int>(data->buttonList.size()) + 1;
    const int lastLevel = _currentLevel + _levelAmount - 1;
    for (int r = 0; r < _rows; ++r)
        for (int c = 0; c < _columns && _currentLevel <= lastLevel; ++c) AddLevelButton(panel, c, r);
    return true;
}

// Takes what follows the last underscore, or the whole name without one: "Stage_2" appends " 2".
// The text is appended, so a second call on the same panel would repeat it.
void UILevelButtonSettings::SetHeader(SceneObject& panel) {
    const std::string& name = panel.Name();
    const std::size_t underscore = name.rfind('_');
    _currentStage = " " + name.substr(underscore == std::string::npos ? 0 : underscore + 1);
    _panelHeader = panel.Child(0)->Get<TextMesh>();
    _panelHeader->SetText(_panelHeader->Text() + _currentStage);
}

void UILevelButtonSettings::SetGridGeometry() {
    const UiRect* cell = buttonTemplateOn->Get<UiRect>();
    _gridWidth = CELL_SCALE * cell->Width();
    _gridHeight = CELL_SCALE * cell->Height();
    // An even column count needs half a cell to centre on x = 0: at width 10, 4 columns start at 5
    // - 20 = -15, while 3 start at -10. At height 10, 3 rows start at 5 + 10 = 15 and go down.
    Vec2 offset{std::ceil(_gridWidth * 0.5f), std::ceil(_gridHeight * 0.25f)};
    if (_columns % 2 == 1) offset.x = 0.0f;
    if (_rows % 2 == 1) offset.y = std::ceil(_gridHeight * 0.5f);
    _gridInitPosition = {offset.x + _gridWidth * std::ceil(static_cast<float>(_columns) * -0.5f),
                         offset.y + _gridHeight * std::ceil(static_cast<float>(_rows) * 0.25f)};
}

void UILevelButtonSettings::AddLevelButton(SceneObject& panel, int column, int row) {
    const Vec2 position{_gridInitPosition.x + _gridWidth * static_cast<float>(column),
                           _gridInitPosition.y - _gridHeight * static_cast<float>(row)};
    PlaceClone(*buttonTemplateOff, panel, position);
    SceneObject* levelButton = PlaceClone(*buttonTemplateOn, panel, position);
    Button* button = levelButton->Get<Button>();
    GameDataManager::Instance()->buttonList.push_back(button);
    levelButton->Child(0)->Get<ScoreText>()->UpdateScore(_currentLevel);

    // A copy for the handler, since the member moves on with each button added.
    const int level = _currentLevel;
    button->clicked.Connect([level] { GameDataManager::Instance()->SetCurrentLevel(level); });
    button->clicked.Connect([state = menuBasicState] {
        if (state) state->ChangeState();
    });
    button->clicked.Connect([] {
        if (SettingMenuManager* settings = SettingMenuManager::Instance()) settings->CheckAutoCloseOptions();
    });
    ++_currentLevel;
}

SceneObject* UILevelButtonSettings::PlaceClone(const SceneObject& original, SceneObject& panel, Vec2 position) {
    SceneObject* clone = Clone(&original, &panel);
    clone->Get<UiRect>()->SetAnchoredPosition(position);
    return clone;
}

}  // namespace tw
