// How smoothly the drawn game moves, from headless play of the levels' winning replays:
//   motion_trace [--size WxH] [--level N [--replay FILE]] [--frames]
// Every frame is drawn into a recording renderer (the engine's own draw list, nothing rasterised),
// so the figures are what a window would show.
//
// - Judder: the runner's drawn displacement per frame while it runs on the ground at full speed,
//   in screen pixels, over the level (what the eye follows against the scenery) and the view's
//   scroll. Goal: no frame below 80 % of the mean.
// - Camera: the largest move of the camera in one physics step, apart by phase: in play (split
//   into tube rides and the rest), and the level start and respawns, where the view has to travel.
// - Each replay must still reach its stored total at its stored frame; the exit code is 1 when
//   one does not. Played on another screen than the one it was recorded on (its "screen" header),
//   a replay's taps are scaled to it, so they fall on the same halves.
// --frames prints one line per frame of the chosen level (drawn runner, view, camera, states);
// --replay plays other taps in it (a run that dies, say) instead of its winning replay.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "../tests/reliability/HeadlessGame.h"
#include "camera/CameraManager.h"
#include "engine/api/Camera.h"
#include "engine/api/Physics.h"
#include "engine/api/Sprites.h"
#include "gameplay/GamePlayManager.h"
#include "player/PlayerManager.h"

namespace tw::reliability {
namespace {

constexpr int MAX_LEVELS = 32;
/// Within this much of the speed limit the runner counts as running at full speed.
constexpr float FULL_SPEED_FRACTION = 0.97f;
constexpr double JUDDER_FLOOR = 0.8;
/// The view's scroll is compared with its own neighbourhood: it speeds up and slows down as it
/// follows, but a frame well below the frames around it is a judder.
constexpr std::size_t SCROLL_NEIGHBOURS = 3;
constexpr float BOUND_MARGIN = 0.01f;
constexpr const char* CHARACTER_ATLAS = "character";

/// Keeps what a frame would have drawn: the view and the runner's quad.
class RecordingRenderer : public RenderDevice {
public:
    RecordingRenderer(int width, int height) : width_(width), height_(height) {}
    int ScreenWidth() const override { return width_; }
    int ScreenHeight() const override { return height_; }
    int LastQuadCount() const override { return quads_; }
    bool Present(const DrawList& list, const Color&, const std::string&) override {
        quads_ = static_cast<int>(list.quads.size());
        view = list.view;
        if (characterAtlas < 0)
            if (const SpriteAtlas* atlas = SpriteAtlas::Get(CHARACTER_ATLAS)) characterAtlas = atlas->Id();
        runnerDrawn = false;
        for (const DrawQuad& q : list.quads) {
            if (q.texture != characterAtlas || q.ui) continue;
            runner = q.center;
            runnerDrawn = true;
            break;
        }
        return true;
    }

    Rect view;
    Vec2 runner;
    bool runnerDrawn = false;
    int characterAtlas = -1;

private:
    int width_;
    int height_;
    int quads_ = 0;
};

enum class Phase { Start, Play, Respawn };

struct FrameRecord {
    long long frame = 0;
    int steps = 0;  ///< physics steps run in this frame
    Phase phase = Phase::Start;
    bool fullSpeedRun = false;
    bool cameraFree = false;  ///< the camera is inside its bounds on x, not held at one
    bool cameraFreeY = false;
    bool onTube = false;
    bool runnerDrawn = false;
    Vec2 runner;     ///< drawn centre of the runner's sprite
    Vec2 view;       ///< drawn view's lower-left corner
    Vec2 viewSize;
    Vec2 camera;     ///< the camera's own position after the frame
    Vec2 velocity;
    PlayerState player = PlayerState::VOID;
    GamePlayState gameplay = GamePlayState::VOID;
};

struct LevelRun {
    int level = 0;
    bool scorePanel = false;
    long long frame = 0;
    int total = 0;
    int storedTotal = -1;
    long long storedFrame = -1;
    std::vector<FrameRecord> frames;
};

Phase NextPhase(Phase phase, GamePlayState s) {
    switch (s) {
        case GamePlayState::PLAYING: return Phase::Play;
        case GamePlayState::INJURIED:
        case GamePlayState::DEAD:
        case GamePlayState::CONTINUE:
        case GamePlayState::RE_START_LEVEL: return phase == Phase::Start ? Phase::Start : Phase::Respawn;
        default: return phase;
    }
}

LevelRun Play(int level, int width, int height, const std::string& replay) {
    LevelRun run;
    run.level = level;
    std::map<std::string, std::string> headers;
    std::vector<ScriptedTap> taps = LoadTaps(replay.empty() ? ReplayPath(level) : replay, &headers);
    if (headers.count("total")) run.storedTotal = std::atoi(headers["total"].c_str());
    if (headers.count("panel_frame")) run.storedFrame = std::atoll(headers["panel_frame"].c_str());
    int recordedW = 0;
    int recordedH = 0;
    if (headers.count("screen") && std::sscanf(headers["screen"].c_str(), "%dx%d", &recordedW, &recordedH) == 2 &&
        recordedW > 0 && recordedH > 0) {
        const PixelRect screen = FitScreen(width, height);
        for (ScriptedTap& t : taps) {
            t.x *= static_cast<float>(screen.width) / static_cast<float>(recordedW);
            t.y *= static_cast<float>(screen.height) / static_cast<float>(recordedH);
        }
    }
    const long long limit = (run.storedFrame > 0 ? run.storedFrame : 0) + FRAMES_AFTER_LAST_TAP;
    HeadlessOptions setup;
    setup.width = width;
    setup.height = height;
    HeadlessGame game(level, std::move(taps), std::make_unique<MemoryPreferences>(), setup);
    auto recorder = std::make_unique<RecordingRenderer>(width, height);
    RecordingRenderer* drawn = recorder.get();
    game.engine().SetRenderer(std::move(recorder));
    game.engine().renderEnabled = true;
    Phase phase = Phase::Start;
    while (game.engine().Frame() < limit) {
        const long long stepsBefore = game.engine().Step();
        game.RunFrame();
        const GamePlayManager* gameplay = GamePlayManager::Instance();
        const PlayerManager* player = PlayerManager::Instance();
        const CameraManager* camera = CameraManager::Instance();
        if (!gameplay || !player || !camera) continue;
        FrameRecord r;
        r.frame = game.engine().Frame();
        r.steps = static_cast<int>(game.engine().Step() - stepsBefore);
        r.gameplay = gameplay->currentState();
        r.player = player->currentState;
        phase = NextPhase(phase, r.gameplay);
        r.phase = phase;
        if (const Body* body = player->Get<Body>()) r.velocity = body->Velocity();
        r.onTube = camera->followTarget == &CameraManager::FollowPlayerOnTube;
        r.fullSpeedRun = phase == Phase::Play && r.player == PlayerState::RUN &&
                         camera->followTarget == &CameraManager::FollowPlayer &&
                         std::fabs(r.velocity.x) >= PlayerManager::MAX_SPEED * FULL_SPEED_FRACTION;
        r.runnerDrawn = drawn->runnerDrawn;
        r.runner = drawn->runner;
        r.view = {drawn->view.x, drawn->view.y};
        r.viewSize = {drawn->view.width, drawn->view.height};
        r.camera = camera->Place().Position().XY();
        r.cameraFree = r.camera.x > camera->minXAndY.x + BOUND_MARGIN && r.camera.x < camera->maxXAndY.x - BOUND_MARGIN;
        r.cameraFreeY = r.camera.y > camera->minXAndY.y + BOUND_MARGIN && r.camera.y < camera->maxXAndY.y - BOUND_MARGIN;
        run.frames.push_back(r);
        if (r.gameplay == GamePlayState::SCORE_PANEL) {
            run.scorePanel = true;
            break;
        }
    }
    run.frame = game.engine().Frame();
    if (const GameDataManager* data = GameDataManager::Instance())
        run.total = data->currentScore + data->timeBonus + data->attemptsBonus;
    return run;
}

struct Series {
    std::vector<double> values;
    void Add(double v) { values.push_back(v); }
    double Mean() const {
        double sum = 0.0;
        for (double v : values) sum += v;
        return values.empty() ? 0.0 : sum / static_cast<double>(values.size());
    }
    double Min() const { return values.empty() ? 0.0 : *std::min_element(values.begin(), values.end()); }
    double Max() const { return values.empty() ? 0.0 : *std::max_element(values.begin(), values.end()); }
    std::size_t Below(double limit) const {
        return static_cast<std::size_t>(std::count_if(values.begin(), values.end(), [limit](double v) { return v < limit; }));
    }
};

struct Judder {
    Series overGround;  ///< the runner against the level, px per frame
    Series scroll;      ///< the view, px per frame, while it is free to move
    Series scrollShare; ///< each of those frames against the mean of its neighbourhood
    Series onScreen;    ///< the runner against the window, px per frame (signed)
};

/// Frames of a full-speed run whose previous frame was one too.
void AddJudder(const LevelRun& run, float pixelsPerUnit, Judder& j) {
    for (std::size_t i = 1; i < run.frames.size(); ++i) {
        const FrameRecord& a = run.frames[i - 1];
        const FrameRecord& b = run.frames[i];
        if (!a.fullSpeedRun || !b.fullSpeedRun || !a.runnerDrawn || !b.runnerDrawn) continue;
        j.overGround.Add(std::fabs(b.runner.x - a.runner.x) * pixelsPerUnit);
        j.onScreen.Add(((b.runner.x - b.view.x) - (a.runner.x - a.view.x)) * pixelsPerUnit);
    }
    // The scroll, frame i from i - 1, with SCROLL_NEIGHBOURS qualifying frames on each side.
    auto scrolls = [&](std::size_t i) {
        const FrameRecord& a = run.frames[i - 1];
        const FrameRecord& b = run.frames[i];
        const bool ok = a.fullSpeedRun && b.fullSpeedRun && a.cameraFree && b.cameraFree;
        return ok ? std::fabs(b.view.x - a.view.x) * pixelsPerUnit : -1.0f;
    };
    for (std::size_t i = 1; i < run.frames.size(); ++i) {
        const float d = scrolls(i);
        if (d < 0.0f) continue;
        j.scroll.Add(d);
        if (i <= SCROLL_NEIGHBOURS || i + SCROLL_NEIGHBOURS >= run.frames.size()) continue;
        double sum = 0.0;
        bool whole = true;
        for (std::size_t k = i - SCROLL_NEIGHBOURS; k <= i + SCROLL_NEIGHBOURS && whole; ++k) {
            const float n = scrolls(k);
            whole = n >= 0.0f;
            sum += n;
        }
        const double mean = sum / static_cast<double>(2 * SCROLL_NEIGHBOURS + 1);
        if (whole && mean > 0.0) j.scrollShare.Add(d / mean);
    }
}

struct Largest {
    double move = 0.0;
    int level = 0;
    long long frame = 0;
    PlayerState player = PlayerState::VOID;
    void Offer(double m, int lv, const FrameRecord& r) {
        if (m <= move) return;
        move = m;
        level = lv;
        frame = r.frame;
        player = r.player;
    }
};

struct CameraMoves {
    Largest play;     ///< in play, off tubes
    Largest tube;     ///< in play, riding a tube
    Largest start;    ///< from the level's arrival to the first PLAYING
    Largest respawn;  ///< from an injury or death to PLAYING again
    Largest drawnPlay;  ///< the drawn view between frames, in play, off tubes
    double nearestEdge = 1e9;  ///< the drawn runner's least distance from the view's edge, in play
    int nearestLevel = 0;
    long long nearestFrame = 0;
};

void AddCameraMoves(const LevelRun& run, CameraMoves& m) {
    for (std::size_t i = 1; i < run.frames.size(); ++i) {
        const FrameRecord& a = run.frames[i - 1];
        const FrameRecord& b = run.frames[i];
        const double move = (b.camera - a.camera).Length();
        if (b.steps == 1) {
            switch (b.phase) {
                case Phase::Start: m.start.Offer(move, run.level, b); break;
                case Phase::Respawn: m.respawn.Offer(move, run.level, b); break;
                case Phase::Play: (b.onTube || a.onTube ? m.tube : m.play).Offer(move, run.level, b); break;
            }
        }
        if (b.phase == Phase::Play && a.phase == Phase::Play && !a.onTube && !b.onTube)
            m.drawnPlay.Offer((b.view - a.view).Length(), run.level, b);
        if (b.phase == Phase::Play && b.runnerDrawn && b.gameplay == GamePlayState::PLAYING) {
            // Only on an axis where the view is free: at a bound the map's edge is the view's.
            const double far = 1e9;
            const double edge = std::min({b.cameraFree ? b.runner.x - b.view.x : far,
                                          b.cameraFree ? b.view.x + b.viewSize.x - b.runner.x : far,
                                          b.cameraFreeY ? b.runner.y - b.view.y : far,
                                          b.cameraFreeY ? b.view.y + b.viewSize.y - b.runner.y : far});
            if (edge < m.nearestEdge) {
                m.nearestEdge = edge;
                m.nearestLevel = run.level;
                m.nearestFrame = b.frame;
            }
        }
    }
}

void PrintJudder(const char* what, const Series& s) {
    const double mean = s.Mean();
    const std::size_t below = s.Below(mean * JUDDER_FLOOR);
    std::printf("  %-24s mean %6.2f px  min %6.2f px (%5.1f %% of the mean)  max %6.2f px  frames below 80 %%: %zu of %zu\n",
                what, mean, s.Min(), mean > 0.0 ? s.Min() / mean * 100.0 : 0.0, s.Max(), below, s.values.size());
}

void PrintLargest(const char* what, const Largest& l) {
    std::printf("  %-40s %6.2f units (level %d, frame %lld, runner state %d)\n", what, l.move, l.level, l.frame,
                static_cast<int>(l.player));
}

const char* PhaseName(Phase p) {
    switch (p) {
        case Phase::Start: return "start";
        case Phase::Play: return "play";
        case Phase::Respawn: return "respawn";
    }
    return "?";
}

void PrintFrames(const LevelRun& run) {
    std::printf("frame steps phase   gameplay player full  runner.x  runner.y    view.x    view.y  camera.x  camera.y      vx      vy\n");
    for (const FrameRecord& r : run.frames)
        std::printf("%5lld %5d %-7s %8d %6d %4s %9.3f %9.3f %9.3f %9.3f %9.3f %9.3f %7.1f %7.1f\n", r.frame, r.steps,
                    PhaseName(r.phase), static_cast<int>(r.gameplay), static_cast<int>(r.player),
                    r.fullSpeedRun ? "yes" : "-", r.runner.x, r.runner.y, r.view.x, r.view.y, r.camera.x, r.camera.y,
                    r.velocity.x, r.velocity.y);
}

bool ParseSize(const char* text, int& w, int& h) { return std::sscanf(text, "%dx%d", &w, &h) == 2 && w > 0 && h > 0; }

}  // namespace
}  // namespace tw::reliability

int main(int argc, char** argv) {
    using namespace tw::reliability;
    tw::SetLogQuiet(true);
    int width = SCREEN_WIDTH;
    int height = SCREEN_HEIGHT;
    int only = 0;
    bool frames = false;
    std::string replay;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--size" && i + 1 < argc && ParseSize(argv[i + 1], width, height)) {
            ++i;
        } else if (a == "--level" && i + 1 < argc) {
            only = std::atoi(argv[++i]);
        } else if (a == "--replay" && i + 1 < argc) {
            replay = argv[++i];
        } else if (a == "--frames") {
            frames = true;
        } else {
            std::fprintf(stderr, "usage: motion_trace [--size WxH] [--level N [--replay FILE]] [--frames]\n");
            return 2;
        }
    }
    if (!replay.empty() && only <= 0) {
        std::fprintf(stderr, "motion_trace: --replay needs --level\n");
        return 2;
    }
    const float pixelsPerUnit = static_cast<float>(height) / tw::Camera::VIEW_HEIGHT;
    Judder judder;
    CameraMoves moves;
    int played = 0;
    int off = 0;
    std::printf("window %dx%d (%.2f px per unit)\n", width, height, pixelsPerUnit);
    std::printf("level  frame (stored)  total (stored)  full-speed frames  min/mean over ground\n");
    for (int level = 1; level <= MAX_LEVELS; ++level) {
        if (only > 0 && level != only) continue;
        if (!std::filesystem::exists(ReplayPath(level))) continue;
        const LevelRun run = Play(level, width, height, replay);
        ++played;
        const bool same = run.scorePanel && run.total == run.storedTotal && run.frame == run.storedFrame;
        if (!same) ++off;
        Judder mine;
        AddJudder(run, pixelsPerUnit, mine);
        AddJudder(run, pixelsPerUnit, judder);
        AddCameraMoves(run, moves);
        const double mean = mine.overGround.Mean();
        std::printf("%5d  %5lld (%5lld)  %5d (%5d)  %17zu  %5.1f %%%s\n", level, run.frame, run.storedFrame, run.total,
                    run.storedTotal, mine.overGround.values.size(), mean > 0.0 ? mine.overGround.Min() / mean * 100.0 : 0.0,
                    same ? "" : "  <-- not the replay's result");
        if (frames) PrintFrames(run);
    }
    std::printf("\n%d replays played, %d off their stored total or frame\n", played, off);
    std::printf("judder, full-speed running on the ground (goal: no frame below 80 %% of the mean):\n");
    PrintJudder("runner over the ground", judder.overGround);
    // The view speeds up and slows down as it follows, so its frames are held against their
    // neighbours, not against one mean.
    std::printf("  %-24s mean %6.2f px  lowest %5.1f %% of its 7-frame neighbourhood  frames below 80 %%: %zu of %zu\n",
                "view scroll", judder.scroll.Mean(), judder.scrollShare.Min() * 100.0,
                judder.scrollShare.Below(JUDDER_FLOOR), judder.scrollShare.values.size());
    Series onScreen;
    for (double v : judder.onScreen.values) onScreen.Add(std::fabs(v));
    std::printf("  %-24s mean %6.2f px  max %6.2f px\n", "runner on the window", onScreen.Mean(), onScreen.Max());
    std::printf("camera, largest move in one physics step:\n");
    PrintLargest("in play (running, jumps, turns, walls)", moves.play);
    PrintLargest("in play, riding a tube", moves.tube);
    PrintLargest("level start (goal, then the runner)", moves.start);
    PrintLargest("respawn (injury to play again)", moves.respawn);
    PrintLargest("drawn view between frames, in play", moves.drawnPlay);
    std::printf("  %-40s %6.2f units from the view's edge (level %d, frame %lld)\n", "runner nearest a free edge, in play",
                moves.nearestEdge, moves.nearestLevel, moves.nearestFrame);
    return off == 0 ? 0 : 1;
}
