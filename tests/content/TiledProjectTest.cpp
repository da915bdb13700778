// The Tiled project that level makers open: its tile classes are the tile set's, its map type
// carries the time limit, and its command plays the open map in the game.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

namespace tw {
namespace {

// Parses the Tiled project from the asset directory afresh in each test. One test pulls the class
// names out of the tile set's raw text and compares them with the project's tile classes as whole
// sets, so a class present on one side alone fails it. The other searches the project's commands
// for the one that starts the game. A missing or malformed project makes the parse throw, which
// fails the calling test.
nlohmann::json Project() {
    std::ifstream in(std::string(TAPWAY_ASSET_DIR) + "/tapway.tiled-project");
    return nlohmann::json::parse(in);
}

// The useAs value is dumped to text and searched, so a class listing several uses, such as
// ["property","tile"], counts for each of them.
std::set<std::string> TypesUsedAs(const nlohmann::json& project, const std::string& use) {
    std::set<std::string> names;
    for (const auto& t : project["propertyTypes"])
        if (t["type"] == "class" && t.contains("useAs") && t["useAs"].dump().find(use) != std::string::npos)
            names.insert(t["name"].get<std::string>());
    return names;
}

TEST(TiledProject, TileClassesAreTheTileSetsAndTheMapTypeHasTheTimeLimit) {
    const nlohmann::json project = Project();
    std::ifstream tsx(std::string(TAPWAY_ASSET_DIR) + "/tiles/tiles.tsx");
    std::stringstream text;
    text << tsx.rdbuf();
    std::set<std::string> inTileSet;
    const std::string s = text.str();
    const std::regex typeAttribute("<tile id=\"[0-9]+\" (?:type|class)=\"([A-Za-z0-9_]+)\"");
    for (auto it = std::sregex_iterator(s.begin(), s.end(), typeAttribute); it != std::sregex_iterator(); ++it)
        inTileSet.insert((*it)[1]);
    // Two empty sets would compare equal, so an expression that matches nothing has to fail here.
    ASSERT_FALSE(inTileSet.empty());
    EXPECT_EQ(TypesUsedAs(project, "tile"), inTileSet);

    bool limit = false;
    for (const auto& t : project["propertyTypes"])
        if (t["name"] == "TapwayLevel")
            for (const auto& m : t["members"]) limit = limit || (m["name"] == "durationInSeconds" && m["type"] == "int");
    EXPECT_TRUE(limit) << "the map type names the time limit";
    EXPECT_EQ(TypesUsedAs(project, "object"), (std::set<std::string>{"Goal", "Spawn"}));
}

TEST(TiledProject, ItsCommandPlaysTheOpenMap) {
    const nlohmann::json project = Project();
    bool found = false;
    for (const auto& c : project["commands"]) {
        if (c["name"] != "Play in Tapway") continue;
        // Without this flag a project lacking the command would skip the checks and pass.
        found = true;
        EXPECT_EQ(c["command"], "tapway");
        EXPECT_EQ(c["arguments"], "--map %mapfile");
        EXPECT_EQ(c["saveBeforeExecute"], true);
    }
    EXPECT_TRUE(found);
}

}  // namespace
}  // namespace tw
