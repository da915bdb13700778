/*
 * Turns an atlas name into a parsed sprite atlas. Load tries the cache by name, then the one by
 * full path, and reads the files only when both miss; the outcome, a null failure included, goes
 * into both. Parse turns the text into frames and hands them to Add, which also serves images
 * whose frames come from elsewhere. One growing vector owns the atlases and its index is the id,
 * so entries must not be removed or reordered.
 */
#include "engine/render/AtlasRegistry.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/render/WarnOnce.h"
#include "engine/api/App.h"
#include "engine/api/Log.h"

namespace tw {

namespace {

// Wants exactly five fields: the last extraction has to fail, so a sixth word rejects the line, as
// does a name with a space in it. With scale 2, "hero 0 0 32 48" gives a world size of 16 by 24.
// On false, `out` may be half filled.
bool ParseFrameLine(const std::string& line, float scale, SpriteFrame& out) {
    std::istringstream in(line);
    int x = 0, y = 0, w = 0, h = 0;
    std::string extra;
    if (!(in >> out.name >> x >> y >> w >> h) || (in >> extra)) return false;
    if (x < 0 || y < 0 || w <= 0 || h <= 0) return false;
    out.pixels = Rect{static_cast<float>(x), static_cast<float>(y), static_cast<float>(w),
                      static_cast<float>(h)};
    out.worldSize = Vec2{static_cast<float>(w) / scale, static_cast<float>(h) / scale};
    return true;
}

bool IsBlankOrComment(const std::string& line) {
    // '\r' counts as blank, so the empty lines of a file with Windows line ends are skipped too.
    const auto first = line.find_first_not_of(" \t\r");
    return first == std::string::npos || line[first] == '#';
}

}  // namespace

AtlasRegistry& AtlasRegistry::Instance() {
    static AtlasRegistry registry;
    return registry;
}

const std::string& ArtFolder() {
    static std::string dataPath;
    static std::string variant;
    static std::string folder;
    const std::string& currentData = App::AssetFolder();
    const std::string& currentVariant = SpriteToolkit::ArtSet();
    // `folder` is empty only before the first call, as a built one holds at least "/art/". Callers
    // get a reference to this static, so its text changes under them when the variant does.
    if (folder.empty() || currentData != dataPath || currentVariant != variant) {
        dataPath = currentData;
        variant = currentVariant;
        folder = dataPath + "/art/" + variant + "/";
    }
    return folder;
}

const SpriteAtlas* AtlasRegistry::Load(const std::string& name) {
    const SpriteAtlas* atlas = nullptr;
    // A remembered nullptr is found as well, so a failed atlas is neither read nor logged again.
    if (byName_.Find(name, atlas)) return atlas;
    const std::string base = ArtFolder() + name;
    const std::string atlasPath = base + ".atlas";
    // Hits after a switch back to an earlier variant: the names were forgotten, the paths were
    // not.
    const auto cached = byPath_.find(atlasPath);
    if (cached != byPath_.end()) {
        atlas = cached->second;
    } else {
        atlas = Parse(name, atlasPath, base + ".png");
        byPath_[atlasPath] = atlas;
    }
    byName_.Remember(name, atlas);
    return atlas;
}

const SpriteAtlas* AtlasRegistry::Loaded(const std::string& name) {
    const SpriteAtlas* atlas = nullptr;
    if (byName_.Find(name, atlas)) return atlas;
    // The result is not remembered by name: a null stored here would make a later Load return it
    // without reading the file.
    const auto cached = byPath_.find(ArtFolder() + name + ".atlas");
    return cached == byPath_.end() ? nullptr : cached->second;
}

const SpriteAtlas* AtlasRegistry::Parse(const std::string& name, const std::string& atlasPath,
                                        const std::string& imagePath) {
    std::ifstream file(atlasPath);
    if (!file) {
        LogError("%s: atlas missing; generate the art (tools/artgen) or check the asset folder",
                 atlasPath.c_str());
        return nullptr;
    }
    if (!std::filesystem::exists(imagePath)) {
        LogError("%s: atlas image missing; generate the art (tools/artgen)", imagePath.c_str());
        return nullptr;
    }
    std::vector<SpriteFrame> frames;
    std::string line;
    for (int number = 1; std::getline(file, line); ++number) {
        if (IsBlankOrComment(line)) continue;
        SpriteFrame frame;
        if (!ParseFrameLine(line, SpriteToolkit::ArtScale(), frame)) {
            LogError("%s:%d: expected 'name x y w h' with a positive size; regenerate the atlas",
                     atlasPath.c_str(), number);
            // One bad line drops the whole atlas. Add has not run yet, so no id is used up.
            return nullptr;
        }
        frames.push_back(std::move(frame));
    }
    return Add(name, imagePath, std::move(frames));
}

const SpriteAtlas* AtlasRegistry::Add(const std::string& name, const std::string& imagePath,
                                      std::vector<SpriteFrame> frames) {
    // Taken before the push, so the id equals the new entry's index. The atlas sits behind a
    // unique_ptr, so pointers to it survive the vector's growth.
    const int id = static_cast<int>(atlases_.size());
    atlases_.push_back(std::make_unique<SpriteAtlas>(name, id, imagePath, std::move(frames)));
    return atlases_.back().get();
}

const SpriteFrame* FindFrameReported(const SpriteAtlas& atlas, const std::string& frame,
                                     const std::string& owner) {
    const SpriteFrame* f = atlas.Find(frame);
    // The key leaves out the owner: two owners asking for the same missing frame share one
    // warning, which names the first.
    if (!f && FirstReport(atlas.Name() + "/" + frame))
        LogWarning("'%s': frame '%s' is not in atlas '%s'", owner.c_str(), frame.c_str(),
                   atlas.Name().c_str());
    return f;
}

const SpriteAtlas* AtlasRegistry::ById(int id) const {
    if (id < 0 || id >= static_cast<int>(atlases_.size())) return nullptr;
    return atlases_[static_cast<std::size_t>(id)].get();
}

}  // namespace tw
