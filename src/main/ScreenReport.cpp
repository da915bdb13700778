/*
 * Turns the state of the game into one line of JSON and prints it when it changes. Describe reads
 * the managers, the saved score, the display and the buttons that can be tapped, with a plain
 * default for each manager that does not exist. Frame compares that text with the last one
 * printed, so whatever Describe includes decides what counts as a change.
 */
#include "main/ScreenReport.h"

#include <cmath>
#include <cstdio>

#include "app/MainManager.h"
#include "engine/api/Camera.h"
#include "engine/api/Preferences.h"
#include "engine/api/Ui.h"
#include "engine/core/Engine.h"
#include "engine/render/UiDispatch.h"
#include "gameplay/GameDataManager.h"
#include "gameplay/GamePlayManager.h"
#include "hud/ShowScoreManager.h"

namespace tw {

namespace {

// The names are part of the printed line, so programs that read it depend on their spelling. There
// is no default case; the "?" after the switch covers a value outside the enumerators.
const char* MainName(MainState s) {
    switch (s) {
        case MainState::NULL_STATE: return "NULL_STATE";
        case MainState::FADE_TRANSITION: return "FADE_TRANSITION";
        case MainState::MENU: return "MENU";
        case MainState::SETTINGS: return "SETTINGS";
        case MainState::GAME: return "GAME";
        case MainState::RESET_LEVEL: return "RESET_LEVEL";
        case MainState::SHOW_AD: return "SHOW_AD";
    }
    return "?";
}

const char* PlayName(GamePlayState s) {
    switch (s) {
        case GamePlayState::VOID: return "VOID";
        case GamePlayState::MAP_LOADED: return "MAP_LOADED";
        case GamePlayState::MAP_DESTROYED: return "MAP_DESTROYED";
        case GamePlayState::SHOW_GOAL: return "SHOW_GOAL";
        case GamePlayState::SHOW_PLAYER: return "SHOW_PLAYER";
        case GamePlayState::SHOW_INSTRUCTIONS: return "SHOW_INSTRUCTIONS";
        case GamePlayState::INIT_LEVEL_VALUES: return "INIT_LEVEL_VALUES";
        case GamePlayState::START_LEVEL: return "START_LEVEL";
        case GamePlayState::RE_START_LEVEL: return "RE_START_LEVEL";
        case GamePlayState::CONTINUE: return "CONTINUE";
        case GamePlayState::PLAYING: return "PLAYING";
        case GamePlayState::WAIT: return "WAIT";
        case GamePlayState::PAUSE_IN: return "PAUSE_IN";
        case GamePlayState::PAUSE_OUT: return "PAUSE_OUT";
        case GamePlayState::INJURIED: return "INJURIED";
        case GamePlayState::DEAD: return "DEAD";
        case GamePlayState::UPDATE_SCORE: return "UPDATE_SCORE";
        case GamePlayState::IN_GOAL: return "IN_GOAL";
        case GamePlayState::SCORE_PANEL: return "SCORE_PANEL";
        case GamePlayState::TIME_OVER: return "TIME_OVER";
        case GamePlayState::END_LEVEL: return "END_LEVEL";
    }
    return "?";
}

// Object names are the content's own identifiers; anything that would break the JSON is dropped.
std::string Quoted(const std::string& name) {
    std::string out = "\"";
    // The cast matters where char is signed: bytes of 0x80 and above, as in UTF-8 text, would be
    // negative there and be dropped as control characters.
    for (char c : name)
        if (c != '"' && c != '\\' && static_cast<unsigned char>(c) >= 0x20) out += c;
    return out + "\"";
}

// A button in the data's buttonList is named by its place, index 0 being "Level 1"; others take
// their object's name, as they all do when there is no data.
std::string ButtonName(const Button& b, const GameDataManager* data) {
    if (data) {
        for (std::size_t i = 0; i < data->buttonList.size(); ++i)
            if (data->buttonList[i] == &b) return "Level " + std::to_string(i + 1);
    }
    return b.Owner()->Name();
}

/// The buttons a tap at their centre reaches, as JSON array entries.
std::string Buttons(Engine& engine, const GameDataManager* data) {
    const Camera* cam = Camera::Main();
    // Without a camera no centre can be projected, and without a current UI input no tap would
    // land, so the array is printed empty.
    if (!cam || !UiInput::Current()) return "";
    std::string out;
    engine.ForEachComponent([&](Component& c) {
        auto* b = dynamic_cast<Button*>(&c);
        if (!b || !b->interactable || !b->IsEnabledAndShown()) return;
        const auto* rt = b->Get<UiRect>();
        if (!rt) return;
        const Rect r = rt->WorldRect();
        const Vec3 centre = cam->WorldToScreen({r.x + r.width * 0.5f, r.y + r.height * 0.5f, 0.0f});
        // The hit may be a part inside the button, so it is followed up to its Button. If
        // something else covers the centre, the search ends at another button or none, and this
        // one is left out.
        const Component* hit = UiHitTest({centre.x, centre.y});
        if (!hit || hit->FindAbove<Button>() != b) return;
        if (!out.empty()) out += ",";
        out += "[" + Quoted(ButtonName(*b, data)) + "," + std::to_string(std::lround(centre.x)) + "," +
               std::to_string(std::lround(centre.y)) + "]";
    });
    return out;
}

}  // namespace

std::string ScreenReport::Describe(Engine& engine) {
    const MainManager* main = MainManager::Instance();
    const GamePlayManager* play = GamePlayManager::Instance();
    const GameDataManager* data = GameDataManager::Instance();
    const GamePlayState state = play ? play->currentState() : GamePlayState::VOID;
    const int level = data ? data->CurrentLevel() : 0;
    // Level 0 means no level is in hand, so no preference is looked up and best is 0.
    const int best = level > 0 ? Preferences::Read(GameDataManager::PREF_SCORE_LEVEL + std::to_string(level)) : 0;
    const int total =
        data && state == GamePlayState::SCORE_PANEL ? data->currentScore + data->timeBonus + data->attemptsBonus : 0;
    // The tally is asked for only on the score panel; elsewhere shown stays 0, as total does.
    const ShowScoreManager* tally = state == GamePlayState::SCORE_PANEL ? ShowScoreManager::Instance() : nullptr;
    const int shown = tally ? tally->totalScore() : 0;
    const RenderDevice& display = engine.Display();
    const int windowWidth = display.WindowPixelWidth();
    const int windowHeight = display.WindowPixelHeight();
    const PixelRect view = FitScreen(windowWidth, windowHeight);
    std::string s = "\"size\":[" + std::to_string(display.ScreenWidth()) + "," +
                    std::to_string(display.ScreenHeight()) + "]";
    s += ",\"window\":[" + std::to_string(windowWidth) + "," + std::to_string(windowHeight) + "]";
    s += ",\"view\":[" + std::to_string(view.x) + "," + std::to_string(view.y) + "]";
    // A missing manager reads the same as the NULL_STATE state, so a reader cannot tell the two
    // apart.
    s += ",\"main\":\"" + std::string(main ? MainName(main->mainState) : "NULL_STATE") + "\"";
    s += ",\"play\":\"" + std::string(PlayName(state)) + "\"";
    s += ",\"level\":" + std::to_string(level) + ",\"best\":" + std::to_string(best);
    s += ",\"total\":" + std::to_string(total) + ",\"shown\":" + std::to_string(shown);
    s += ",\"buttons\":[" + Buttons(engine, data) + "]";
    return s;
}

// Describe never returns an empty text, so the first call differs from the empty last_ and prints.
bool ScreenReport::Frame(Engine& engine) {
    std::string now = Describe(engine);
    if (now == last_) return false;
    last_ = std::move(now);
    // Standard output, not the log: headless runs silence the log, and this line is for programs.
    std::printf("tapway: screen {\"frame\":%lld,%s}\n", engine.Frame(), last_.c_str());
    // Standard output to a pipe is usually buffered in blocks; without the flush a waiting program
    // could see the line much later.
    std::fflush(stdout);
    return true;
}

}  // namespace tw
