#pragma once
// A fingerprint of a run's end state, stored in replay files next to the total: a compiler, flag
// or library change that moves any body by one bit changes it, even when the score stays.
#include <cstdint>
#include <string>

namespace tw {

class Engine;

/// FNV-1a over the exact bits of every body's position and velocity (in creation order) and the
/// total score.
std::uint64_t StateHash(const Engine& engine, int total);
/// The hash as 16 hex digits, as replay files store it.
std::string FormatStateHash(std::uint64_t hash);

}  // namespace tw
