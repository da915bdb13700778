// The HUD of the game screen: the item slot with its ring, the countdown and score, the switch of
// the control hints, and the six panels the gameplay opens by name.
#include "app/MainManager.h"
#include "content/Content.h"
#include "content/UiBuilder.h"
#include "gameplay/GameDataManager.h"
#include "gameplay/GamePlayManager.h"
#include "hud/HUDManager.h"
#include "hud/HUD_LevelData.h"
#include "hud/KeyHints.h"
#include "hud/ShowScoreManager.h"
#include "hud/ScoreText.h"
#include "hud/CountDownTimer.h"
#include "menus/ButtonFocus.h"
#include "util/SpriteSwitch.h"

namespace tw::content {

namespace {
// Measured from the canvas's top-left corner with y pointing up, so a negative y goes down into
// the screen. The ring and the slot share this position and must move together.
constexpr Vec2 SLOT_POSITION{32.0f, -32.0f};
constexpr float SLOT_SIZE = 34.0f;
constexpr float RING_SIZE = 46.0f;
constexpr Vec2 ITEM_SIZE{24.0f, 24.0f};
// Has the same x as the slot, so the way from dock to slot is straight down: 200 to -32, 232
// units.
constexpr Vec2 DOCK_POSITION{32.0f, 200.0f};  // above the top of the screen
// The three orders put the item between the slot and the ring: over the slot's picture, under the
// ring's.
constexpr int SLOT_ORDER = 0;
constexpr int ITEM_ORDER = 1;
constexpr int RING_ORDER = 2;
constexpr float TOP_BAR_Y = -22.0f;
constexpr float NUMBER_SCALE = 1.25f;
constexpr const char* COUNTDOWN_FORMAT = "#0:00";
constexpr const char* SCORE_FORMAT = "0000";
constexpr Vec2 HINT_SWITCH_POSITION{-72.0f, -26.0f};
constexpr float HINT_SWITCH_SIZE = 32.0f;
constexpr float HINT_SIZE = 56.0f;
constexpr float HINT_MARGIN = 44.0f;
// A plain night-blue rectangle, opaque enough that coins behind a panel never cross its digits.
constexpr Color PANEL_COLOR{0.055f, 0.04f, 0.12f, 0.86f};
constexpr Color RECORD_COLOR{1.0f, 0.85f, 0.2f, 1.0f};
// The level data panel gets a zero offset, so this anchor alone places it: 0.76 of a 320-unit
// canvas is about 243 units up, 83 above the middle.
constexpr Vec2 LEVEL_DATA_ANCHOR{0.5f, 0.76f};
constexpr const char* LEVEL_FORMAT = "00";
constexpr const char* BEST_FORMAT = "00000";
constexpr const char* TALLY_FORMAT = "00000";
constexpr Vec2 WIDE_BUTTON{96.0f, 32.0f};
constexpr float TALLY_BUTTON_SIZE = 36.0f;

// Lives only while BuildHud runs. The button callbacks capture nothing and look up the managers
// when tapped, so none of them holds a pointer to this object; a new callback must not capture
// `this` either.
class HudBuild {
public:
    HudBuild(Scene& scene, GameSceneRefs& refs) : ui_(scene), refs_(refs), canvas_(refs.hudCanvas) {}

    // The HUDManager has to be added before any piece is built, because the pieces register
    // themselves in it through hud_. The order of the panel calls is also the order of panelList.
    void Build() {
        // MakeCanvas sets only the sorting order. Without this height the positions and sizes
        // above would not be in the units they were chosen for.
        canvas_->Get<UiCanvas>()->referenceHeight = UI_REFERENCE_HEIGHT;
        hud_ = canvas_->Add<HUDManager>();
        ItemSlot();
        TopBar();
        HintSwitch();
        LevelDataPanel();
        ControlsPanel();
        InstructionsPanel();
        TimeOverPanel();
        ScorePanel();
        AdFailPanel();
    }

private:
    // Makes the background and registers the panel in panelList. It does not hide the panel, and
    // the caller adds the contents to the returned object.
    SceneObject* Panel(const char* name, Vec2 size, Vec2 anchor = Anchor::CENTER) {
        SceneObject* panel = ui_.Rect(name, canvas_, anchor, {}, size);
        panel->Add<UiImage>()->color = PANEL_COLOR;
        hud_->panelList.emplace_back(panel);
        return panel;
    }

    /// A picture that does not take taps (taps over it still reach the character).
    SceneObject* Decor(const char* name, SceneObject* parent, Vec2 anchor, Vec2 position, Vec2 size,
                      const char* frame, int order = 0) {
        SceneObject* object = ui_.PictureObject(name, parent, anchor, position, size, frame, order);
        object->Get<UiImage>()->hitTarget = false;
        return object;
    }

    // The text starts empty. ScoreText goes on the same object as its TextMesh and is returned, so
    // the caller can hand it to whichever manager supplies the value.
    ScoreText* Number(const char* name, SceneObject* parent, Vec2 anchor, Vec2 position, const char* format,
                      float scale, TextAnchor align) {
        TextMesh* text = ui_.Text(name, parent, anchor, position, "", scale, align);
        auto* score = text->Owner()->Add<ScoreText>();
        score->scoreFormat = format;
        return score;
    }

    // The ring comes first under the HUD: set-up takes the first picture it finds as the ring.
    void ItemSlot() {
        SceneObject* ring = Decor("ItemRing", canvas_, Anchor::TOP_LEFT, SLOT_POSITION, {RING_SIZE, RING_SIZE}, "ring",
                                 RING_ORDER);
        // Lets the ring be drawn as part of a circle, filled by angle.
        ring->Get<UiImage>()->fillMethod = FillMethod::Radial360;
        hud_->hudSlot = Decor("ItemSlot", canvas_, Anchor::TOP_LEFT, SLOT_POSITION, {SLOT_SIZE, SLOT_SIZE}, "slot",
                              SLOT_ORDER);
        // Has no size and no picture: it only marks a place.
        hud_->hudDock = ui_.Rect("ItemDock", canvas_, Anchor::TOP_LEFT, DOCK_POSITION, {});
        // The item's constant serves as both the object name and the frame name in the "items"
        // atlas, so changing it means changing the atlas too. Both items start at the dock, out of
        // view.
        for (const char* name : {GameDataManager::ITEM_X2, GameDataManager::ITEM_MAGNET}) {
            SceneObject* item = ui_.Rect(name, canvas_, Anchor::TOP_LEFT, DOCK_POSITION, ITEM_SIZE);
            auto* sprite = item->Add<Sprite>();
            sprite->atlas = "items";
            sprite->frame = name;
            sprite->sortingOrder = ITEM_ORDER;
            hud_->itemsList.emplace_back(item);
        }
    }

    void TopBar() {
        Decor("ClockIcon", canvas_, Anchor::TOP, {-78.0f, TOP_BAR_Y}, {16.0f, 16.0f}, "clock_icon");
        // Each text starts 12 units right of its icon's position: -78 to -66 for the clock, 22 to
        // 34 for the coin. Keep the pairs together when moving one.
        TextMesh* clock = ui_.Text("CountDown", canvas_, Anchor::TOP, {-66.0f, TOP_BAR_Y}, "", NUMBER_SCALE,
                                   TextAnchor::MiddleLeft);
        auto* timer = clock->Owner()->Add<CountDownTimer>();
        timer->countDownFormat = COUNTDOWN_FORMAT;
        hud_->countDownTimer = timer;
        Decor("CoinIcon", canvas_, Anchor::TOP, {22.0f, TOP_BAR_Y}, {16.0f, 16.0f}, "coin_icon");
        hud_->score = Number("Score", canvas_, Anchor::TOP, {34.0f, TOP_BAR_Y}, SCORE_FORMAT, NUMBER_SCALE,
                             TextAnchor::MiddleLeft);
    }

    // Its first look (blue) says the hints show; set-up hides them and puts it on its second look.
    void HintSwitch() {
        Button* button = ui_.MakeButton("HintSwitch", canvas_, Anchor::TOP_RIGHT, HINT_SWITCH_POSITION,
                                        {HINT_SWITCH_SIZE, HINT_SWITCH_SIZE}, "button_small",
                                        [] { HUDManager::Instance()->HUDControlsSwitchVisible(); });
        button->Owner()->Add<SpriteSwitch>()->newSpriteName = "slot";
        // The icon lies over its button, so it must not take taps itself or it would keep them
        // from the button. It is 32 - 6 = 26 units wide, which leaves the button's edge visible.
        Decor("Icon", button->Owner(), Anchor::CENTER, {}, {HINT_SWITCH_SIZE - 6.0f, HINT_SWITCH_SIZE - 6.0f},
              "hint_right", 1);
        hud_->buttonsSwitchOnOffControls.emplace_back(button);
        // The settings drawer's toggle joins the same list later, since BuildMenus runs after
        // BuildHud.
        refs_.managers->Get<ButtonFocus>()->cornerButtons.emplace_back(button);
    }

    void LevelDataPanel() {
        SceneObject* panel = Panel(GameDataManager::PANEL_LEVELDATA, {210.0f, 60.0f}, LEVEL_DATA_ANCHOR);
        auto* data = panel->Add<HUD_LevelData>();
        data->level = Number("Level", panel, Anchor::CENTER, {0.0f, 12.0f}, LEVEL_FORMAT, NUMBER_SCALE,
                             TextAnchor::MiddleCenter);
        data->score = Number("Best", panel, Anchor::CENTER, {0.0f, -12.0f}, BEST_FORMAT, 1.0f,
                             TextAnchor::MiddleCenter);
    }

    // Mirrored with the character, so it holds pictures only (text would read backwards).
    void ControlsPanel() {
        // Does not go through Panel(): it covers the whole canvas and has no background, so it is
        // added to panelList by hand.
        SceneObject* panel = ui_.Stretched(GameDataManager::PANEL_CONTROLS, canvas_);
        hud_->panelList.emplace_back(panel);
        const Vec2 size{HINT_SIZE, HINT_SIZE};
        Decor("HintTurn", panel, Anchor::BOTTOM_LEFT, {HINT_MARGIN, HINT_MARGIN}, size, "hint_left");
        Decor("HintJump", panel, Anchor::BOTTOM_RIGHT, {-HINT_MARGIN, HINT_MARGIN}, size, "hint_right");
    }

    // GO stays where level 1's replay taps it; the lines above it name the keys too.
    void InstructionsPanel() {
        SceneObject* panel = Panel(GameDataManager::PANEL_INSTRUCTIONS, {330.0f, 204.0f});
        ui_.Text("Title", panel, Anchor::CENTER, {0.0f, 80.0f}, "HOW TO PLAY", 1.5f);
        ui_.Text("Runs", panel, Anchor::CENTER, {0.0f, 56.0f}, "Your runner never stops.", 1.0f);
        ui_.Text("Jump", panel, Anchor::CENTER, {0.0f, 39.0f}, "Tap the side you face: jump", 1.0f);
        ui_.Text("Double", panel, Anchor::CENTER, {0.0f, 22.0f}, "Tap again in the air: double jump", 1.0f);
        ui_.Text("Turn", panel, Anchor::CENTER, {0.0f, 5.0f}, "Tap the other side: turn round", 1.0f);
        auto* keys = panel->Add<KeyHints>();
        keys->lines = {
            ui_.Text("Keys", panel, Anchor::CENTER, {0.0f, -14.0f}, "Space jumps, arrows tap a side", 1.0f)->Owner(),
            ui_.Text("Pad", panel, Anchor::CENTER, {0.0f, -31.0f}, "Pad: A jumps, d-pad taps a side", 1.0f)->Owner(),
        };
        ui_.LabelButton("Go", panel, Anchor::CENTER, {0.0f, -58.0f}, WIDE_BUTTON, "GO!",
                        [] { GamePlayManager::Instance()->ExitInstructions(); }, NUMBER_SCALE);
    }

    void TimeOverPanel() {
        SceneObject* panel = Panel(GameDataManager::PANEL_TIME_OVER, {250.0f, 70.0f});
        ui_.Text("Title", panel, Anchor::CENTER, {0.0f, 0.0f}, "TIME OVER!", 2.0f);
    }

    // The number's object is named after the label and the label's own object gets a suffix:
    // "total" and "totalLabel". Label and number are aligned to x -120 and 120, leaving 30 units
    // at each side of the 300-unit panel.
    void TallyLine(SceneObject* panel, const char* label, float y, float scale, ShowScoreManager* tally) {
        ui_.Text(std::string(label) + "Label", panel, Anchor::CENTER, {-120.0f, y}, label, scale, TextAnchor::MiddleLeft);
        tally->bonuslList.emplace_back(
            Number(label, panel, Anchor::CENTER, {120.0f, y}, TALLY_FORMAT, scale, TextAnchor::MiddleRight));
    }

    // Static, so that the buttons' callbacks can call it without capturing this builder. `next` is
    // the word MainManager receives for what follows the advert.
    static void ShowAd(const char* next) { MainManager::Instance()->ShowAd(next); }

    void ScorePanel() {
        SceneObject* panel = Panel(GameDataManager::PANEL_SHOW_SCORE, {300.0f, 220.0f});
        auto* tally = panel->Add<ShowScoreManager>();
        ui_.Text("Title", panel, Anchor::CENTER, {0.0f, 84.0f}, "LEVEL CLEAR!", 1.5f);
        // The calls append to bonuslList, so their order fixes the positions: time bonus 0,
        // attempts bonus 1, total 2.
        TallyLine(panel, "time bonus", 48.0f, 1.0f, tally);
        TallyLine(panel, "attempts bonus", 26.0f, 1.0f, tally);
        TallyLine(panel, "total", -2.0f, NUMBER_SCALE, tally);
        TextMesh* record = ui_.Text("Record", panel, Anchor::CENTER, {0.0f, -36.0f}, "NEW RECORD!", NUMBER_SCALE);
        record->color = RECORD_COLOR;
        tally->recordTxt = record->Owner();
        ui_.IconButton("Menu", panel, Anchor::CENTER, {-70.0f, -80.0f}, TALLY_BUTTON_SIZE, "icon_menu",
                       [] { ShowAd("MENU"); });
        ui_.IconButton("Replay", panel, Anchor::CENTER, {0.0f, -80.0f}, TALLY_BUTTON_SIZE, "icon_replay",
                       [] { ShowAd("RESET_LEVEL"); });
        ui_.IconButton("NextLevel", panel, Anchor::CENTER, {70.0f, -80.0f}, TALLY_BUTTON_SIZE, "icon_next", [] {
            // Must come before ShowAd: the word passed is the same as Replay's, so this step alone
            // makes the button lead to another level.
            GameDataManager::Instance()->NextLevel();
            ShowAd("RESET_LEVEL");
        });
    }

    void AdFailPanel() {
        SceneObject* panel = Panel(GameDataManager::PANEL_SHOW_AD_FAIL, {380.0f, 130.0f});
        // Both texts are created empty and handed to MainManager, which is taken from the scene
        // being built rather than through Instance().
        MainManager* main = refs_.managers->Get<MainManager>();
        main->AdFailTitle = ui_.Text("Title", panel, Anchor::CENTER, {0.0f, 40.0f}, "", NUMBER_SCALE);
        main->AdFailText = ui_.Text("Text", panel, Anchor::CENTER, {0.0f, 4.0f}, "", 0.9f);
        main->AdFailText->lineSpacing = 2.0f;
        ui_.LabelButton("Continue", panel, Anchor::CENTER, {0.0f, -44.0f}, WIDE_BUTTON, "OK",
                        [] { MainManager::Instance()->CloseAdSection(); }, NUMBER_SCALE);
    }

    UiBuilder ui_;
    GameSceneRefs& refs_;
    SceneObject* canvas_;
    // Null until Build() sets it; the helpers use it without a check.
    HUDManager* hud_ = nullptr;
};
}  // namespace

// Needs refs.hudCanvas, and refs.managers with its MainManager and ButtonFocus, so BuildManagers
// and BuildGameRoot have to run first.
void BuildHud(Scene& scene, GameSceneRefs& refs) { HudBuild(scene, refs).Build(); }

}  // namespace tw::content
