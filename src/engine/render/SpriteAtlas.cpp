/*
 * Keeps the named frames of one image with an index for finding them, and gets atlases by name
 * from the registry.
 */
#include "engine/api/Sprites.h"

#include "engine/render/AtlasRegistry.h"

namespace tw {

SpriteAtlas::SpriteAtlas(std::string name, int id, std::string imagePath, std::vector<SpriteFrame> frames)
    : name_(std::move(name)), id_(id), imagePath_(std::move(imagePath)), frames_(std::move(frames)) {
    // The index holds positions in frames_. emplace keeps the first entry, so of two frames with
    // one name Find returns the earlier.
    for (std::size_t i = 0; i < frames_.size(); ++i) index_.emplace(frames_[i].name, i);
}

const SpriteAtlas* SpriteAtlas::Get(const std::string& name) { return AtlasRegistry::Instance().Load(name); }

const SpriteFrame* SpriteAtlas::Find(const std::string& frame) const {
    const auto it = index_.find(frame);
    return it == index_.end() ? nullptr : &frames_[it->second];
}

}  // namespace tw
