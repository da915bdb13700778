#pragma once
// Engine colours as SDL's bytes.
#include <SDL.h>

#include <cmath>

#include "engine/api/Math.h"

namespace tw {

inline Uint8 ToByte(float v) { return static_cast<Uint8>(std::lround(math::Clamp01(v) * 255.0f)); }

inline SDL_Color ToSdl(const Color& c) { return SDL_Color{ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)}; }

}  // namespace tw
