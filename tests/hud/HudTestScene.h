#pragma once
// A small HUD: the six panels (of different widths), the level-data lines, the control hints with
// one switch button, the two items, slot, dock and ring, the score and the countdown.
#include <string>
#include <utility>
#include <vector>

#include "../ui_support/UiTestSupport.h"
#include "gameplay/GameDataManager.h"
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
    static constexpr Vec2 SLOT{200.0f, 140.0f};
    static constexpr Vec2 DOCK{400.0f, 400.0f};

    GameDataManager* data = nullptr;
    HUDManager* hud = nullptr;
    CountDownTimer* timer = nullptr;
    TextMesh* scoreText = nullptr;
    TextMesh* levelLine = nullptr;
    TextMesh* bestLine = nullptr;
    std::vector<Renderer*> hints;
    SpriteSwitch* hintSwitch = nullptr;
    HudEventLog* log = nullptr;
    std::vector<TextMesh*> tallyLines;
    SceneObject* record = nullptr;
    ShowScoreManager* tally = nullptr;

    SceneObject* Panel(Scene& s, SceneObject* parent, const std::string& name, float width) {
        SceneObject* p = s.CreateObject(name, parent);
        p->Add<UiRect>()->SetSize({width, 100.0f});
        hud->panelList.emplace_back(p);
        return p;
    }

    ScoreText* Line(Scene& s, SceneObject* parent, const std::string& name, const std::string& format,
                    TextMesh** text) {
        SceneObject* o = s.CreateObject(name, parent);
        *text = o->Add<TextMesh>();
        auto* score = o->Add<ScoreText>();
        score->scoreFormat = format;
        return score;
    }

    void Build(Scene& s) {
        // Inactive, so that its start-up and subscriptions stay out of the way; Instance finds it.
        SceneObject* managers = s.CreateObject("Managers");
        data = managers->Add<GameDataManager>();
        managers->Hide();
        AddSoundManager(s);

        SceneObject* canvas = s.CreateObject("HUD");
        canvas->Add<UiCanvas>()->referenceHeight = 320.0f;
        hud = canvas->Add<HUDManager>();
        log = s.CreateObject("Log")->Add<HudEventLog>();

        SceneObject* ring = s.CreateObject("Ring", canvas);
        ring->Add<UiRect>();
        ring->Add<UiImage>()->fillMethod = FillMethod::Radial360;
        SceneObject* slot = s.CreateObject("Slot", canvas);
        slot->Place().SetPosition(SLOT);
        hud->hudSlot = slot;
        SceneObject* dock = s.CreateObject("Dock", canvas);
        dock->Place().SetPosition(DOCK);
        hud->hudDock = dock;
        for (const char* name : {GameDataManager::ITEM_X2, GameDataManager::ITEM_MAGNET}) {
            SceneObject* item = s.CreateObject(name, canvas);
            item->Add<Sprite>();
            hud->itemsList.emplace_back(item);
        }

        SceneObject* levelData = Panel(s, canvas, GameDataManager::PANEL_LEVELDATA, 300.0f);
        auto* lines = levelData->Add<HUD_LevelData>();
        lines->level = Line(s, levelData, "Level", "00", &levelLine);
        lines->score = Line(s, levelData, "Best", "00000", &bestLine);

        SceneObject* controls = Panel(s, canvas, GameDataManager::PANEL_CONTROLS, 480.0f);
        for (const char* name : {"HintLeft", "HintRight"}) {
            SceneObject* hint = s.CreateObject(name, controls);
            hint->Add<UiRect>();
            hints.push_back(hint->Add<UiImage>());
        }
        SceneObject* switchButton = s.CreateObject("HintSwitch", canvas);
        switchButton->Add<UiRect>();
        switchButton->Add<UiImage>()->frame = "icon_play";
        hud->buttonsSwitchOnOffControls.emplace_back(switchButton->Add<Button>());
        hintSwitch = switchButton->Add<SpriteSwitch>();
        hintSwitch->newSpriteName = "icon_pause";

        Panel(s, canvas, GameDataManager::PANEL_INSTRUCTIONS, 400.0f);
        Panel(s, canvas, GameDataManager::PANEL_TIME_OVER, 200.0f);
        SceneObject* scorePanel = Panel(s, canvas, GameDataManager::PANEL_SHOW_SCORE, 360.0f);
        tally = scorePanel->Add<ShowScoreManager>();
        for (const char* name : {"TimeBonus", "AttemptsBonus", "Total"}) {
            TextMesh* text = nullptr;
            tally->bonuslList.emplace_back(Line(s, scorePanel, name, "00000", &text));
            tallyLines.push_back(text);
        }
        record = s.CreateObject("Record", scorePanel);
        record->Add<TextMesh>()->SetText("new record");
        tally->recordTxt = record;
        Panel(s, canvas, GameDataManager::PANEL_SHOW_AD_FAIL, 250.0f);

        hud->score = Line(s, canvas, "Score", "0000", &scoreText);
        SceneObject* countDown = s.CreateObject("CountDown", canvas);
        countDown->Add<TextMesh>();
        timer = countDown->Add<CountDownTimer>();
        timer->countDownFormat = "000";
        hud->countDownTimer = timer;
    }
};

}  // namespace tw::testing_ui
