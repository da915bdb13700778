/*
 * Turns argv into an Options, and a map's file name into a level number. ParseCommandLine walks
 * the arguments once, checking each value as it is read and stopping at the first bad one with a
 * message in `error`; rules that involve two options wait until the walk is over. ParseInteger
 * does the range checks for numbers, sizes and map names alike. On a false return `out` may
 * already hold the options read so far, so callers should use it only after true.
 */
#include "main/CommandLine.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "engine/replay/RecordingInput.h"
#include "platform/desktop/HouseAds.h"

namespace tw {

namespace {
// The help text and the --level message spell out 32 themselves, so a change here must be made
// there too.
constexpr int MAX_LEVEL = 32;
constexpr int PLAIN_MAP_LEVEL = 2;

bool ParseInteger(const char* text, long long min, long long max, long long& out) {
    // An empty string has to be refused here: strtoll would return 0 for it with `end` at the
    // terminator, which looks like a valid zero.
    if (!text || !*text) return false;
    // strtoll sets errno on overflow but does not clear it on success, so an older error would
    // otherwise refuse a good number.
    errno = 0;
    char* end = nullptr;
    const long long v = std::strtoll(text, &end, 10);
    // The whole text must be used up: "12x" stops at the 'x' and is refused rather than read as
    // 12. `out` is written only on success.
    if (errno != 0 || *end != '\0' || v < min || v > max) return false;
    out = v;
    return true;
}

bool ParseSize(const std::string& text, int& w, int& h) {
    // Splits at the first 'x': "960x640" gives 960 and 640, while "960x640x2" leaves "640x2" for
    // the height, which ParseInteger refuses.
    const auto x = text.find('x');
    if (x == std::string::npos) return false;
    long long a = 0;
    long long b = 0;
    // The window's smallest size; a headless run's screen is no smaller.
    if (!ParseInteger(text.substr(0, x).c_str(), 480, 8192, a) ||
        !ParseInteger(text.substr(x + 1).c_str(), 320, 8192, b))
        return false;
    // Set only once both halves have passed, so a bad height does not leave a new width behind.
    w = static_cast<int>(a);
    h = static_cast<int>(b);
    return true;
}

/// Whether two names reach one file (links, "./x" and "x"): by device and inode, not by spelling.
bool SameFile(const std::string& a, const std::string& b) {
    // stat fails for a name that does not exist yet, so such a name counts as different even from
    // itself.
    struct stat sa {};
    struct stat sb {};
    return ::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
           sa.st_ino == sb.st_ino;
}
}  // namespace

const char* HelpText() {
    // The defaults here (frame 60, 960x640, seed 1) repeat the initial values in Options and must
    // be kept in step with them.
    return "Usage: tapway [options]\n"
           "  --level N            start in level N (1-32) instead of the menu\n"
           "  --headless           no window and no sound; a simulated 60 Hz clock\n"
           "  --frames N           stop after N frames\n"
           "  --replay FILE        play back the taps and keys recorded in FILE; with --headless,\n"
           "                       stop when its level ends, print how it went and exit 0 if cleared\n"
           "  --record FILE        write every tap and key to FILE, with the level and the version\n"
           "  --map FILE.tmx       play a Tiled map as the level\n"
           "  --check-map FILE.tmx check a map as a level without a window: each fault on a line,\n"
           "                       exit 0 when it has none\n"
           "  --solve              with --check-map: also search for a way to win it\n"
           "  --screenshot FILE    write a frame as PNG to FILE\n"
           "  --at-frame N         the frame for --screenshot (default 60)\n"
           "  --offline            behave as if there were no network\n"
           "  --ads ok|skip|fail|none  how the stand-in advert service behaves\n"
           "  --mute               start with the sound off\n"
           "  --fullscreen         use the whole screen\n"
           "  --size WxH           window size in pixels (default 960x640, at least 480x320; a\n"
           "                       shape outside 4:3 to 12:5 shows the view letterboxed)\n"
           "  --data-dir DIR       keep saved progress in DIR\n"
           "  --seed N             seed of the random numbers (default 1)\n"
           "  --report-screens     print a line each time the screen and its tappable buttons change\n"
           "  --help               show this text\n"
           "Controls: tap (or click) on the side the runner faces to jump, tap again in the air to\n"
           "double-jump, tap on the other side to turn round.\n"
           "  Space, Enter, Up     tap the side the runner faces   (controller: A, d-pad up)\n"
           "  Left, Right          tap that side                   (d-pad or left stick)\n"
           "  P                    the pause button                (Start)\n"
           "  arrows, Enter        move between buttons, press one (d-pad, A)\n"
           "  Backspace            back                            (B)\n"
           "  F11, Alt+Enter       fullscreen on or off\n"
           "  Escape               quit\n";
}

bool ParseCommandLine(int argc, char** argv, Options& out, std::string& error) {
    // Moves `i` onto the value, so the loop does not read it again as an option. The next argument
    // is taken whatever it looks like: in "--record --mute" the file is named "--mute".
    auto need = [&](int& i, const char* opt) -> const char* {
        if (i + 1 >= argc) {
            error = std::string(opt) + " needs a value";
            return nullptr;
        }
        return argv[++i];
    };
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        long long v = 0;
        const char* value = nullptr;
        // Takes effect where it stands: "--level 99 --help" still reports the bad level, while
        // "--help --level 99" shows the help.
        if (a == "--help" || a == "-h") {
            error.clear();
            return false;
        } else if (a == "--headless") {
            out.headless = true;
        } else if (a == "--offline") {
            out.offline = true;
        } else if (a == "--mute") {
            out.mute = true;
        } else if (a == "--fullscreen") {
            out.fullscreen = true;
        } else if (a == "--solve") {
            out.solve = true;
        } else if (a == "--report-screens") {
            out.reportScreens = true;
        } else if (a == "--level") {
            if (!(value = need(i, "--level"))) return false;
            if (!ParseInteger(value, 1, MAX_LEVEL, v)) {
                error = "--level must be a level number from 1 to 32, not '" + std::string(value) + "'";
                return false;
            }
            out.level = static_cast<int>(v);
        } else if (a == "--frames" || a == "--at-frame") {
            if (!(value = need(i, a.c_str()))) return false;
            // The minimum of 0 keeps -1, the mark for running until quit, out of reach of
            // --frames.
            if (!ParseInteger(value, 0, 1000000000LL, v)) {
                error = a + " must be a whole number of frames (0 or more), not '" + value + "'";
                return false;
            }
            (a == "--frames" ? out.frames : out.atFrame) = v;
        } else if (a == "--seed") {
            if (!(value = need(i, "--seed"))) return false;
            if (!ParseInteger(value, 0, 0x7fffffffffffffffLL, v)) {
                error = "--seed must be a whole number (0 or more), not '" + std::string(value) + "'";
                return false;
            }
            out.seed = static_cast<std::uint64_t>(v);
            out.seedGiven = true;
        } else if (a == "--ads") {
            if (!(value = need(i, "--ads"))) return false;
            const std::string m = value;
            // Parsed only to check the word; Options keeps the text itself.
            HouseAdsMode mode = HouseAdsMode::Ok;
            if (!HouseAds::ParseMode(m, mode)) {
                error = "--ads must be one of ok, skip, fail, none, not '" + m + "'";
                return false;
            }
            out.ads = m;
        } else if (a == "--size") {
            if (!(value = need(i, "--size"))) return false;
            if (!ParseSize(value, out.width, out.height)) {
                error = "--size must look like 960x640 (480x320 to 8192x8192), not '" + std::string(value) + "'";
                return false;
            }
            out.sizeGiven = true;
        } else if (a == "--map" || a == "--check-map") {
            if (!(value = need(i, a.c_str()))) return false;
            // An empty map name would look the same as the option not being given, since Options
            // marks that with an empty string.
            if (!*value) {
                error = a + " needs a map file (.tmx)";
                return false;
            }
            (a == "--map" ? out.map : out.checkMap) = value;
        } else if (a == "--replay" || a == "--record" || a == "--screenshot" || a == "--data-dir") {
            if (!(value = need(i, a.c_str()))) return false;
            if (!*value) {
                error = a + " needs a file or folder name";
                return false;
            }
            std::string& target = a == "--replay" ? out.replay
                                  : a == "--record" ? out.record
                                  : a == "--screenshot" ? out.screenshot : out.dataDir;
            target = value;
        } else {
            error = "unknown option '" + a + "'";
            return false;
        }
    }
    // Checked after the loop because --solve may come before --check-map.
    if (out.solve && out.checkMap.empty()) {
        error = "--solve goes with --check-map FILE";
        return false;
    }
    // Compares the spelling first, which also catches a file that does not exist yet; SameFile
    // cannot, as it needs both names to exist.
    if (!out.replay.empty() && !out.record.empty() && out.replay == out.record) {
        error = "--replay and --record name the same file '" + out.replay + "'";
        return false;
    }
    // Recording over the replay being played would destroy it.
    if (!out.replay.empty() && !out.record.empty() &&
        (SameFile(out.replay, out.record) || SameFile(out.replay, RecordingInput::TempPathFor(out.record)))) {
        error = "--record '" + out.record + "' would write over the file --replay '" + out.replay +
                "' plays; record to another file";
        return false;
    }
    return true;
}

int LevelForMap(const Options& o, const std::string& mapPath) {
    // Level 0 means --level was not given, so only then does the file name decide.
    if (o.level > 0) return o.level;
    const std::string stem = std::filesystem::path(mapPath).stem().string();
    const std::string prefix = "TileMap_";
    long long n = 0;
    // "maps/TileMap_12.tmx" has the stem "TileMap_12" and plays as 12. "TileMap_07" fails on its
    // leading zero, "TileMap_40" on the range and "TileMap_3b" on the trailing letter; they play
    // as PLAIN_MAP_LEVEL, like a file with another name.
    if (stem.rfind(prefix, 0) == 0 && stem.size() > prefix.size() && stem[prefix.size()] != '0' &&
        ParseInteger(stem.c_str() + prefix.size(), 1, MAX_LEVEL, n))
        return static_cast<int>(n);
    return PLAIN_MAP_LEVEL;
}

}  // namespace tw
