#pragma once
// The command line of the tapway program.
#include <cstdint>
#include <cstdio>
#include <string>

namespace tw {

struct Options {
    int level = 0;             ///< --level N: start in level N (0: the menu)
    bool headless = false;     ///< --headless: no window, no audio device, simulated clock
    long long frames = -1;     ///< --frames N: stop after N frames (-1: run until quit)
    std::string replay;        ///< --replay FILE
    std::string record;        ///< --record FILE
    std::string screenshot;    ///< --screenshot FILE
    long long atFrame = 60;    ///< --at-frame N: the frame the screenshot is taken at
    bool offline = false;      ///< --offline
    std::string ads = "ok";    ///< --ads ok|skip|fail|none
    bool mute = false;         ///< --mute
    bool fullscreen = false;   ///< --fullscreen
    std::string dataDir;       ///< --data-dir DIR
    std::uint64_t seed = 1;    ///< --seed N
    bool reportScreens = false;  ///< --report-screens
    int width = 960;           ///< --size WxH
    int height = 640;
    bool seedGiven = false;    ///< --seed was given (else a replay's own seed counts)
    bool sizeGiven = false;    ///< --size was given (else a replay's own screen counts)
    std::string map;           ///< --map FILE: play a Tiled map as the level
    std::string checkMap;      ///< --check-map FILE: check a map as a level, no window
    bool solve = false;        ///< --solve: with --check-map, search for a win
};

/// The level number a map plays as: --level, else N of a file named TileMap_N.tmx (1-32), else 2
/// (a level without level 1's instructions or the last level's end of the game).
int LevelForMap(const Options& options, const std::string& mapPath);

/// Parses argv. Returns false with `error` empty for --help, with `error` set for a bad value.
bool ParseCommandLine(int argc, char** argv, Options& out, std::string& error);
const char* HelpText();

}  // namespace tw
