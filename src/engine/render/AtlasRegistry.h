#pragma once
// Every image the renderers reference, by id: sprite atlases and font pages. Ids are never reused,
// so a backend may cache a texture per id for the whole run.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/api/Sprites.h"

namespace tw {

/// The folder of the current variant's art, ending in '/'. Rebuilt only when the data folder or
/// the variant changes, so renderers may ask every frame.
const std::string& ArtFolder();

/// Lookups by name within the current art folder, in front of a cache keyed by full path: a
/// renderer asking every frame costs a map find instead of building the path. The names are
/// forgotten when the art folder changes.
template <class T>
class ArtNameCache {
public:
    /// The result remembered for `name` in the current folder; false when there is none yet.
    bool Find(const std::string& name, T& out) {
        const std::string& folder = ArtFolder();
        if (folder != folder_) {
            names_.clear();
            folder_ = folder;
        }
        const auto it = names_.find(name);
        if (it == names_.end()) return false;
        out = it->second;
        return true;
    }
    void Remember(const std::string& name, T value) { names_[name] = value; }

private:
    std::string folder_;
    std::map<std::string, T> names_;
};

class AtlasRegistry {
public:
    static AtlasRegistry& Instance();

    /// The atlas `name` of the current variant, loaded on first use; nullptr (reported once per
    /// file) when the .atlas or its .png is missing or malformed.
    const SpriteAtlas* Load(const std::string& name);
    /// The atlas `name` of the current variant when it was loaded already; never reads a file.
    const SpriteAtlas* Loaded(const std::string& name);
    /// Registers an image whose frames come from elsewhere (a font page).
    const SpriteAtlas* Add(const std::string& name, const std::string& imagePath,
                           std::vector<SpriteFrame> frames);
    const SpriteAtlas* ById(int id) const;

private:
    const SpriteAtlas* Parse(const std::string& name, const std::string& atlasPath,
                             const std::string& imagePath);
    std::vector<std::unique_ptr<SpriteAtlas>> atlases_;  ///< index = id
    std::map<std::string, const SpriteAtlas*> byPath_;  ///< nullptr: failed, already reported
    ArtNameCache<const SpriteAtlas*> byName_;
};

/// The frame to draw, or nullptr; a missing frame is reported once, naming `owner`.
const SpriteFrame* FindFrameReported(const SpriteAtlas& atlas, const std::string& frame,
                                     const std::string& owner);

}  // namespace tw
