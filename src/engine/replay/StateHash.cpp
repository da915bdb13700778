/*
 * Folds the motion of every Body and then the total into one running 64-bit hash. Each byte
 * changes the state the next one meets, so the visiting order and the order of fields are part of
 * the result.
 */
#include "engine/replay/StateHash.h"

#include <cstdio>
#include <cstring>

#include "engine/api/Physics.h"
#include "engine/core/Engine.h"

namespace tw {

namespace {
constexpr std::uint64_t FNV_OFFSET = 14695981039346656037ull;
constexpr std::uint64_t FNV_PRIME = 1099511628211ull;

void Mix(std::uint64_t& h, const void* data, std::size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) {
        h ^= bytes[i];
        h *= FNV_PRIME;
    }
}

void MixFloat(std::uint64_t& h, float v) {
    // Hashes the bit pattern, not the value: 0.0 and -0.0 compare equal but hash differently.
    std::uint32_t bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    Mix(h, &bits, sizeof bits);
}
}  // namespace

std::uint64_t StateHash(const Engine& engine, int total) {
    std::uint64_t h = FNV_OFFSET;
    engine.ForEachComponent([&](Component& c) {
        const auto* body = dynamic_cast<const Body*>(&c);
        if (!body) return;
        const Vec2 p = body->Position();
        const Vec2 v = body->Velocity();
        MixFloat(h, p.x);
        MixFloat(h, p.y);
        MixFloat(h, v.x);
        MixFloat(h, v.y);
    });
    // A fixed 32-bit type keeps the number of hashed bytes independent of the width of int.
    const std::int32_t t = total;
    Mix(h, &t, sizeof t);
    return h;
}

std::string FormatStateHash(std::uint64_t hash) {
    // Sixteen digits and the terminator; leading zeros are kept, so the length is constant.
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

}  // namespace tw
