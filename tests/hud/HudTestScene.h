#pragma once
// The game's HUD as the content builds it (content::BuildGameSceneWith with the HUD and the sound
// manager, and the frame of managers and state roots they hang on), with the HUD alone acting: the
// managers stay inactive (Instance still finds them), the gameplay manager is off and the game
// screen's root is shown without a level, so only the HUD sets itself up and reacts.
#include <string>
#include <utility>
#include <vector>

#include "../ui_support/UiTestSupport.h"
#include "content/Content.h"
#include "gameplay/GameDataManager.h"
#include "gameplay/GamePlayManager.h"
#include "hud/HUDManager.h"
#include "hud/HUD_LevelData.h"
#include "hud/ShowScoreManager.h"
#include "hud/ScoreText.h"
#include "hud/CountDownTimer.h"
#include "engine/api/Sprites.h"
#include "engine/api/Ui.h"
#include "util/SpriteSwitch.h"

namespace tw::testing_ui {

/// Records every HUD_Event.
class HudEventLog : public Component {
public:
    std::vector<std::pair<std::string, bool>> events;
    void OnHudEvent(std::string item, bool on) { events.emplace_back(std::move(item), on); }
};

struct HudScene {
    content::GameSceneRefs refs;
    GameDataManager* data = nullptr;
    HUDManager* hud = nullptr;
    CountDownTimer* timer = nullptr;
    TextMesh* scoreText = nullptr;
    TextMesh* levelLine = nullptr;
    TextMesh* bestLine = nullptr;
    UiImage* ring = nullptr;
    std::vector<Renderer*> hints;
    SpriteSwitch* hintSwitch = nullptr;
    std::string hintSwitchFirstLook;   ///< the frame the switch is built with
    std::string hintSwitchSecondLook;  ///< its other frame
    HudEventLog* log = nullptr;
    std::vector<TextMesh*> tallyLines;
    SceneObject* record = nullptr;
    ShowScoreManager* tally = nullptr;

    /// Opens the scene and shows the game screen's root, which its BasicState hid at creation; the
    /// HUD sets itself up before the next frame.
    void Open(Engine& engine) {
        engine.OpenSceneNow("s", 0, [this](Scene& s) { Build(s); });
        refs.gameRoot->Show();
    }

    /// The world position of the item slot and of the dock (laid out by the first frame).
    Vec2 Slot() const { return hud->hudSlot->Place().Position().XY(); }
    Vec2 Dock() const { return hud->hudDock->Place().Position().XY(); }

private:
    void Build(Scene& s) {
        content::GameSceneOptions hudAndSound;
        hudAndSound.camera = false;
        hudAndSound.pools = false;
        hudAndSound.menus = false;
        hudAndSound.player = false;
        refs = content::BuildGameSceneWith(s, hudAndSound);
        refs.managers->Hide();
        refs.gameRoot->Get<GamePlayManager>()->SetEnabled(false);
        log = s.CreateObject("Log")->Add<HudEventLog>();
        data = refs.managers->Get<GameDataManager>();
        hud = refs.hudCanvas->Get<HUDManager>();
        Find();
    }

    static TextMesh* TextOf(const ScoreText* score) { return score->Owner()->Get<TextMesh>(); }

    SceneObject* PanelObject(const char* name) const {
        for (const Ref<SceneObject>& panel : hud->panelList)
            if (panel->Name() == name) return panel.get();
        return nullptr;
    }

    void Find() {
        timer = hud->countDownTimer.get();
        scoreText = TextOf(hud->score.get());
        ring = refs.hudCanvas->FindChild("ItemRing")->Get<UiImage>();
        const auto* lines = PanelObject(GameDataManager::PANEL_LEVELDATA)->Get<HUD_LevelData>();
        levelLine = TextOf(lines->level.get());
        bestLine = TextOf(lines->score.get());
        for (SceneObject* hint : PanelObject(GameDataManager::PANEL_CONTROLS)->Children())
            hints.push_back(hint->Get<UiImage>());
        SceneObject* switchButton = hud->buttonsSwitchOnOffControls.front()->Owner();
        hintSwitch = switchButton->Get<SpriteSwitch>();
        hintSwitchFirstLook = switchButton->Get<UiImage>()->frame;
        hintSwitchSecondLook = hintSwitch->newSpriteName;
        tally = PanelObject(GameDataManager::PANEL_SHOW_SCORE)->Get<ShowScoreManager>();
        for (const Ref<ScoreText>& line : tally->bonuslList) tallyLines.push_back(TextOf(line.get()));
        record = tally->recordTxt.get();
    }
};

}  // namespace tw::testing_ui
