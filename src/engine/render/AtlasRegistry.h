#pragma once
// Every image the renderers reference, by id: sprite atlases and font pages. Ids are never reused,
// so a backend may cache a texture per id for the whole run.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/Sprites.h"

namespace tw {

class AtlasRegistry {
public:
    static AtlasRegistry& Instance();

    /// The atlas `name` of the current variant, loaded on first use; nullptr (reported once per
    /// file) when the .atlas or its .png is missing or malformed.
    const SpriteAtlas* Load(const std::string& name);
    /// Registers an image whose frames come from elsewhere (a font page).
    const SpriteAtlas* Add(const std::string& name, const std::string& imagePath,
                           std::vector<SpriteFrame> frames);
    const SpriteAtlas* ById(int id) const;

private:
    const SpriteAtlas* Parse(const std::string& name, const std::string& atlasPath,
                             const std::string& imagePath);
    std::vector<std::unique_ptr<SpriteAtlas>> atlases_;  ///< index = id
    std::map<std::string, const SpriteAtlas*> byPath_;  ///< nullptr: failed, already reported
};

/// The folder of the current variant's art, ending in '/'.
std::string ArtFolder();

/// The frame to draw, or nullptr; a missing frame is reported once, naming `owner`.
const SpriteFrame* FindFrameReported(const SpriteAtlas& atlas, const std::string& frame,
                                     const std::string& owner);

}  // namespace tw
