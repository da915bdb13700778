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
#include "hud/TK2_Score.h"
#include "hud/TK2_Timer_DigitalCountDown.h"
#include "platform/Sprites.h"
#include "platform/UI.h"
#include "util/TK2_SwitchTk2Sprite.h"

namespace tw::testing_ui {

/// Records every HUD_Event.
class HudEventLog : public Component {
public:
    std::vector<std::pair<std::string, bool>> events;
    void OnHudEvent(std::string item, bool on) { events.emplace_back(std::move(item), on); }
};

struct HudScene {
    static constexpr Vector2 SLOT{200.0f, 140.0f};
    static constexpr Vector2 DOCK{400.0f, 400.0f};

    GameDataManager* data = nullptr;
    HUDManager* hud = nullptr;
    TK2_Timer_DigitalCountDown* timer = nullptr;
    TextMesh* scoreText = nullptr;
    TextMesh* levelLine = nullptr;
    TextMesh* bestLine = nullptr;
    std::vector<Renderer*> hints;
    TK2_SwitchTk2Sprite* hintSwitch = nullptr;
    HudEventLog* log = nullptr;
    std::vector<TextMesh*> tallyLines;
    GameObject* record = nullptr;
    ShowScoreManager* tally = nullptr;

    GameObject* Panel(Scene& s, GameObject* parent, const std::string& name, float width) {
        GameObject* p = s.CreateObject(name, parent);
        p->AddComponent<RectTransform>()->SetSizeDelta({width, 100.0f});
        hud->panelList.emplace_back(p);
        return p;
    }

    TK2_Score* Line(Scene& s, GameObject* parent, const std::string& name, const std::string& format,
                    TextMesh** text) {
        GameObject* o = s.CreateObject(name, parent);
        *text = o->AddComponent<TextMesh>();
        auto* score = o->AddComponent<TK2_Score>();
        score->scoreFormat = format;
        return score;
    }

    void Build(Scene& s) {
        // Inactive, so that its start-up and subscriptions stay out of the way; Instance finds it.
        GameObject* managers = s.CreateObject("Managers");
        data = managers->AddComponent<GameDataManager>();
        managers->SetActive(false);
        AddSoundManager(s);

        GameObject* canvas = s.CreateObject("HUD");
        canvas->AddComponent<Canvas>()->referenceHeight = 320.0f;
        hud = canvas->AddComponent<HUDManager>();
        log = s.CreateObject("Log")->AddComponent<HudEventLog>();

        GameObject* ring = s.CreateObject("Ring", canvas);
        ring->AddComponent<RectTransform>();
        ring->AddComponent<Image>()->fillMethod = FillMethod::Radial360;
        GameObject* slot = s.CreateObject("Slot", canvas);
        slot->transform().SetPosition(SLOT);
        hud->hudSlot = slot;
        GameObject* dock = s.CreateObject("Dock", canvas);
        dock->transform().SetPosition(DOCK);
        hud->hudDock = dock;
        for (const char* name : {GameDataManager::ITEM_X2, GameDataManager::ITEM_MAGNET}) {
            GameObject* item = s.CreateObject(name, canvas);
            item->AddComponent<Sprite>();
            hud->itemsList.emplace_back(item);
        }

        GameObject* levelData = Panel(s, canvas, GameDataManager::PANEL_LEVELDATA, 300.0f);
        auto* lines = levelData->AddComponent<HUD_LevelData>();
        lines->level = Line(s, levelData, "Level", "00", &levelLine);
        lines->score = Line(s, levelData, "Best", "00000", &bestLine);

        GameObject* controls = Panel(s, canvas, GameDataManager::PANEL_CONTROLS, 480.0f);
        for (const char* name : {"HintLeft", "HintRight"}) {
            GameObject* hint = s.CreateObject(name, controls);
            hint->AddComponent<RectTransform>();
            hints.push_back(hint->AddComponent<Image>());
        }
        GameObject* switchButton = s.CreateObject("HintSwitch", canvas);
        switchButton->AddComponent<RectTransform>();
        switchButton->AddComponent<Image>()->frame = "icon_play";
        hud->buttonsSwitchOnOffControls.emplace_back(switchButton->AddComponent<Button>());
        hintSwitch = switchButton->AddComponent<TK2_SwitchTk2Sprite>();
        hintSwitch->newSpriteName = "icon_pause";

        Panel(s, canvas, GameDataManager::PANEL_INSTRUCTIONS, 400.0f);
        Panel(s, canvas, GameDataManager::PANEL_TIME_OVER, 200.0f);
        GameObject* scorePanel = Panel(s, canvas, GameDataManager::PANEL_SHOW_SCORE, 360.0f);
        tally = scorePanel->AddComponent<ShowScoreManager>();
        for (const char* name : {"TimeBonus", "AttemptsBonus", "Total"}) {
            TextMesh* text = nullptr;
            tally->bonuslList.emplace_back(Line(s, scorePanel, name, "00000", &text));
            tallyLines.push_back(text);
        }
        record = s.CreateObject("Record", scorePanel);
        record->AddComponent<TextMesh>()->SetText("new record");
        tally->recordTxt = record;
        Panel(s, canvas, GameDataManager::PANEL_SHOW_AD_FAIL, 250.0f);

        hud->score = Line(s, canvas, "Score", "0000", &scoreText);
        GameObject* countDown = s.CreateObject("CountDown", canvas);
        countDown->AddComponent<TextMesh>();
        timer = countDown->AddComponent<TK2_Timer_DigitalCountDown>();
        timer->countDownFormat = "000";
        hud->countDownTimer = timer;
    }
};

}  // namespace tw::testing_ui
