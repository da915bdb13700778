// The game on an assets folder with one file missing or damaged, drawn by SDL and heard through
// OpenAL as on a desktop: one line names the file, the game plays on, no crash.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "ChildProcess.h"
#include "HeadlessGame.h"
#include "TempFolder.h"

namespace tw::reliability {
namespace {

namespace fs = std::filesystem;

// Picks the replay and the level to start, while the fault table below spells out TileMap_1.tmx by
// name; change one without the other and the level faults damage a level that is not the one
// started.
constexpr int LEVEL = 1;
constexpr int FRAMES = 120;  // the level is built, drawn and played for two seconds
constexpr int SMALL_WIDTH = 480;  // every art variant is damaged alike, so a small window will do
constexpr int SMALL_HEIGHT = 320;
const char* const ART_VARIANTS[] = {"1x", "2x", "4x"};
// A level that cannot be built is named by the loader; the game's flow then says, on a second
// line, that it went back to the menu.
constexpr const char* BACK_TO_THE_MENU = "back to the menu";

// Overwrites the whole file with bytes that begin like a PNG but go wrong after four, whatever the
// file's real type. The stream is a temporary, so it is closed when the statement ends and the
// bytes are written out before the child starts.
void Junk(const fs::path& file) { std::ofstream(file, std::ios::binary | std::ios::trunc) << "\x89PNG not really\x01\xff"; }
// Keeps the front half, so a header survives and the data stops midway: 1001 bytes become 500. A
// missing file throws here and fails the test.
void CutInHalf(const fs::path& file) { fs::resize_file(file, fs::file_size(file) / 2); }
void Remove(const fs::path& file) { fs::remove(file); }
// Reads all the text before the file is reopened for truncation, and swaps only the first match.
// When the text is absent the test is marked failed, since an undamaged level would otherwise
// prove nothing.
void Replace(const fs::path& file, const std::string& from, const std::string& to) {
    std::ifstream in(file);
    std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const auto at = text.find(from);
    if (at == std::string::npos) {
        ADD_FAILURE() << "'" << from << "' is not in " << file;
        return;
    }
    text.replace(at, from.size(), to);
    std::ofstream(file, std::ios::trunc) << text;
}
void InEveryVariant(const fs::path& assets, const char* name, void (*change)(const fs::path&)) {
    for (const char* v : ART_VARIANTS) change(assets / "art" / v / name);
}

struct Fault {
    const char* name;
    std::function<void(const fs::path& assets)> apply;
    const char* folder;  ///< the line names assets/<folder>/.../<file>
    const char* file;
    // Selects the expected outcome: true means "in level: 1" and one line on stderr, false means
    // "in level: 0" and a second line about the menu.
    bool levelPlays;     ///< the fault leaves the level playable
};

TEST(BadAssets, OneLineNamesTheFileAndTheGamePlaysOn) {
    const std::vector<ScriptedTap> taps = LoadTaps(ReplayPath(LEVEL));
    ASSERT_FALSE(taps.empty()) << ReplayPath(LEVEL);
    const Fault faults[] = {
        {"atlas missing", [](const fs::path& a) { InEveryVariant(a, "character.atlas", Remove); }, "art",
         "character.atlas", true},
        {"atlas image missing", [](const fs::path& a) { InEveryVariant(a, "effects.png", Remove); }, "art",
         "effects.png", true},
        {"atlas text damaged", [](const fs::path& a) { InEveryVariant(a, "ui.atlas", Junk); }, "art", "ui.atlas", true},
        {"atlas image damaged", [](const fs::path& a) { InEveryVariant(a, "character.png", Junk); }, "art",
         "character.png", true},
        {"atlas image cut short", [](const fs::path& a) { InEveryVariant(a, "tiles.png", CutInHalf); }, "art",
         "tiles.png", true},
        {"font missing", [](const fs::path& a) { InEveryVariant(a, "font.fnt", Remove); }, "art", "font.fnt", true},
        {"font damaged", [](const fs::path& a) { InEveryVariant(a, "font.fnt", Junk); }, "art", "font.fnt", true},
        {"sound missing", [](const fs::path& a) { Remove(a / "sound/jump_00.wav"); }, "sound", "jump_00.wav", true},
        {"sound damaged", [](const fs::path& a) { Junk(a / "sound/coin_00.wav"); }, "sound", "coin_00.wav", true},
        {"music missing", [](const fs::path& a) { Remove(a / "music/menu.wav"); }, "music", "menu.wav", true},
        {"music damaged", [](const fs::path& a) { Junk(a / "music/game.wav"); }, "music", "game.wav", true},
        {"level missing", [](const fs::path& a) { Remove(a / "levels/TileMap_1.tmx"); }, "levels", "TileMap_1.tmx",
         false},
        {"level damaged", [](const fs::path& a) { CutInHalf(a / "levels/TileMap_1.tmx"); }, "levels", "TileMap_1.tmx",
         false},
        {"tile set missing", [](const fs::path& a) { Remove(a / "tiles/tiles.tsx"); }, "tiles", "tiles.tsx", false},
        // Box2D asserts on a body placed at such points.
        {"spawn point not a number",
         [](const fs::path& a) { Replace(a / "levels/TileMap_1.tmx", "name=\"Spawn\" x=\"972\"", "name=\"Spawn\" x=\"nan\""); },
         "levels", "TileMap_1.tmx", false},
        {"spawn point far away",
         [](const fs::path& a) {
             // Unlike nan, 1e9 is an ordinary finite number, so only a check on the range can turn
             // it down.
             Replace(a / "levels/TileMap_1.tmx", "name=\"Spawn\" x=\"972\" y=\"252\"", "name=\"Spawn\" x=\"1e9\" y=\"1e9\"");
         },
         "levels", "TileMap_1.tmx", false},
    };
    for (const Fault& f : faults) {
        SCOPED_TRACE(f.name);
        TempFolder home("tapway-assets");
        const fs::path assets = home.path() / "assets";
        fs::copy(TAPWAY_ASSET_DIR, assets, fs::copy_options::recursive);
        f.apply(assets);
        // The game runs in a forked child, so a crash or a hang ends that process and comes back
        // as a result. Nothing the child changes in memory reaches the parent; only its output and
        // exit status do.
        const ChildResult r = RunChild([&] {
            // Has to come before the game is built, because SDL and OpenAL pick their drivers from
            // these variables when opened.
            UseHeadlessEnvironment(home.path().string());
            SetLogQuiet(true);
            HeadlessOptions setup;
            setup.assets = assets.string();
            setup.width = SMALL_WIDTH;
            setup.height = SMALL_HEIGHT;
            setup.sdlRenderer = true;
            setup.openalAudio = true;
            HeadlessGame game(LEVEL, taps, std::make_unique<MemoryPreferences>(), setup);
            game.RunFrames(FRAMES);
            std::printf("in level: %d\n", game.InLevel());
            // _exit does not flush stdio, and stdout is a pipe here, so without this the parent
            // would read an empty string.
            std::fflush(stdout);
            ::_exit(0);
        });
        ASSERT_TRUE(r.exited && r.code == 0) << r.describe();
        EXPECT_EQ(r.out, f.levelPlays ? "in level: 1\n" : "in level: 0\n");
        const auto lines = r.errLines();
        ASSERT_EQ(lines.size(), f.levelPlays ? 1u : 2u) << r.err;
        // The art variant in between is left open: assets/art/2x/ui.atlas satisfies both this
        // check and the next. The slashes stop a match on part of a folder or file name.
        EXPECT_NE(lines[0].find((assets / f.folder).string() + "/"), std::string::npos) << lines[0];
        EXPECT_NE(lines[0].find(std::string("/") + f.file), std::string::npos) << lines[0];
        if (!f.levelPlays) {
            EXPECT_NE(lines[1].find(BACK_TO_THE_MENU), std::string::npos) << lines[1];
        }
    }
}

}  // namespace
}  // namespace tw::reliability
