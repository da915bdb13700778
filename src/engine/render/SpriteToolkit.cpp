/*
 * Keeps the current art variant as a name and a scale, both taken from one table row so that they
 * agree.
 */
#include "engine/api/Log.h"
#include "engine/api/Sprites.h"

namespace tw::SpriteToolkit {

namespace {
struct Variant {
    const char* name;
    float scale;
};
constexpr Variant VARIANTS[] = {{"1x", 1.0f}, {"2x", 2.0f}, {"4x", 4.0f}};

// These two start values must match a row of the table, as nothing derives one from the other.
std::string g_variant = "1x";
float g_scale = 1.0f;
}  // namespace

void SetArtSet(const std::string& variant) {
    for (const Variant& v : VARIANTS) {
        if (variant == v.name) {
            g_variant = v.name;
            g_scale = v.scale;
            return;
        }
    }
    LogError("asset variant '%s' unknown (use 1x, 2x or 4x); keeping %s", variant.c_str(), g_variant.c_str());
}

const std::string& ArtSet() { return g_variant; }

float ArtScale() { return g_scale; }

}  // namespace tw::SpriteToolkit
