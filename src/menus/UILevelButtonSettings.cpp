#include "menus/UILevelButtonSettings.h"

#include <cmath>

#include "app/BasicState.h"
#include "gameplay/GameDataManager.h"
#include "hud/TK2_Score.h"
#include "menus/SettingMenuManager.h"
#include "platform/Log.h"
#include "platform/Sprites.h"
#include "platform/UI.h"

namespace tw {

void UILevelButtonSettings::Start() {
    for (std::size_t i = 0; i < panelList.size(); ++i)
        if (!BuildStage(i, *panelList[i])) return;
    GameDataManager::Instance()->CheckLevelsCompleted();
}

void UILevelButtonSettings::GridCalculation() {
    const auto side = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(_levelAmount))));
    _rows = side;
    _columns = side;
}

bool UILevelButtonSettings::BuildStage(std::size_t index, GameObject& panel) {
    SetHeader(panel);
    GameDataManager* data = GameDataManager::Instance();
    if (index >= data->levelAmountArray.size()) {
        LogError("Level select: stage panel '%s' has no level count; %zu counts for %zu panels",
                 panel.name().c_str(), data->levelAmountArray.size(), panelList.size());
        return false;
    }
    _levelAmount = data->levelAmountArray[index];
    GridCalculation();
    SetGridGeometry();
    _currentLevel = static_cast<int>(data->buttonList.size()) + 1;
    const int lastLevel = _currentLevel + _levelAmount - 1;
    for (int r = 0; r < _rows; ++r)
        for (int c = 0; c < _columns && _currentLevel <= lastLevel; ++c) AddLevelButton(panel, c, r);
    return true;
}

void UILevelButtonSettings::SetHeader(GameObject& panel) {
    const std::string& name = panel.name();
    const std::size_t underscore = name.rfind('_');
    _currentStage = " " + name.substr(underscore == std::string::npos ? 0 : underscore + 1);
    _panelHeader = panel.GetChild(0)->GetComponent<TextMesh>();
    _panelHeader->SetText(_panelHeader->text() + _currentStage);
}

void UILevelButtonSettings::SetGridGeometry() {
    const RectTransform* cell = buttonTemplateOn->GetComponent<RectTransform>();
    _gridWidth = CELL_SCALE * cell->width();
    _gridHeight = CELL_SCALE * cell->height();
    Vector2 offset{std::ceil(_gridWidth * 0.5f), std::ceil(_gridHeight * 0.25f)};
    if (_columns % 2 == 1) offset.x = 0.0f;
    if (_rows % 2 == 1) offset.y = std::ceil(_gridHeight * 0.5f);
    _gridInitPosition = {offset.x + _gridWidth * std::ceil(static_cast<float>(_columns) * -0.5f),
                         offset.y + _gridHeight * std::ceil(static_cast<float>(_rows) * 0.25f)};
}

void UILevelButtonSettings::AddLevelButton(GameObject& panel, int column, int row) {
    const Vector2 position{_gridInitPosition.x + _gridWidth * static_cast<float>(column),
                           _gridInitPosition.y - _gridHeight * static_cast<float>(row)};
    PlaceClone(*buttonTemplateOff, panel, position);
    GameObject* levelButton = PlaceClone(*buttonTemplateOn, panel, position);
    Button* button = levelButton->GetComponent<Button>();
    GameDataManager::Instance()->buttonList.push_back(button);
    levelButton->GetChild(0)->GetComponent<TK2_Score>()->UpdateScore(_currentLevel);

    const int level = _currentLevel;
    button->onClick.AddListener([level] { GameDataManager::Instance()->SetCurrentLevel(level); });
    button->onClick.AddListener([state = menuBasicState] {
        if (state) state->ChangeState();
    });
    button->onClick.AddListener([] {
        if (SettingMenuManager* settings = SettingMenuManager::Instance()) settings->CheckAutoCloseOptions();
    });
    ++_currentLevel;
}

GameObject* UILevelButtonSettings::PlaceClone(const GameObject& original, GameObject& panel, Vector2 position) {
    GameObject* clone = Instantiate(&original, &panel);
    clone->GetComponent<RectTransform>()->SetAnchoredPosition(position);
    return clone;
}

}  // namespace tw
