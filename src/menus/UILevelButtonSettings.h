#pragma once
// Builds the level select once, before its first frame: one grid of numbered level buttons per
// stage panel, each over a locked copy, numbered across stages from 1. A finished level (one with
// a best score) looks finished, so the open level next to it stands out.
#include <string>
#include <vector>

#include "engine/api/Core.h"

namespace tw {

class BasicState;
class TextMesh;

class UILevelButtonSettings : public Component {
public:
    /// The cell is this many times the size of the level button.
    static constexpr float CELL_SCALE = 1.5f;

    /// The locked look, placed under every level button; no handlers are bound to it.
    Ref<SceneObject> buttonTemplateOff;
    /// The level button: its rectangle sets the cell size; child 0 carries a ScoreText, child 1
    /// (optional) is the finished mark and child 2 (optional) a TextMesh for the best score.
    Ref<SceneObject> buttonTemplateOn;
    static constexpr const char* FRAME_OPEN = "level_button";
    static constexpr const char* FRAME_FINISHED = "level_button_done";
    /// The menu's state marker; its next state is the game screen.
    Ref<BasicState> menuBasicState;
    /// The stage panels in stage order; child 0 of each carries the header text.
    std::vector<Ref<SceneObject>> panelList;

    void BeforeFirstFrame() override;
    /// The menu shows again after a level: its marks may have changed.
    void OnEnabled() override;
    /// Gives every finished level the finished look, its mark and its best score.
    void ShowFinished();
    /// Rows and columns: the square root of the level count, rounded up.
    void GridCalculation();

    int rows() const { return _rows; }
    int columns() const { return _columns; }
    float gridWidth() const { return _gridWidth; }
    float gridHeight() const { return _gridHeight; }
    Vec2 gridInitPosition() const { return _gridInitPosition; }

private:
    bool BuildStage(std::size_t index, SceneObject& panel);
    void SetHeader(SceneObject& panel);
    void SetGridGeometry();
    void AddLevelButton(SceneObject& panel, int column, int row);
    SceneObject* PlaceClone(const SceneObject& original, SceneObject& panel, Vec2 position);

    int _rows = 0;
    int _columns = 0;
    std::string _currentStage;
    TextMesh* _panelHeader = nullptr;
    int _currentLevel = 0;
    int _levelAmount = 0;
    float _gridWidth = 0.0f;
    float _gridHeight = 0.0f;
    Vec2 _gridInitPosition;
};

}  // namespace tw
