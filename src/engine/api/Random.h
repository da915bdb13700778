#pragma once
// Seeded random numbers; the seed comes from the command line (--seed), so runs are repeatable.
#include <cstdint>

namespace tw::Random {

void InitState(std::uint64_t seed);
/// An integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
int Range(int minInclusive, int maxExclusive);
/// A float in [minInclusive, maxInclusive].
float Range(float minInclusive, float maxInclusive);

}  // namespace tw::Random
