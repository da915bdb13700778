#pragma once
// Progress as the preferences store holds it. Values are read back clamped to what the game can
// show (a file with a good checksum may still hold anything: an old version, a hand edit), and a
// level's result is saved in one write, so a crash never keeps the unlock without the best score.
namespace tw::SavedProgress {

/// The levels unlocked as saved, from 1 (nothing saved, or a value below 1) to `totalLevels`.
int LevelsCompleted(int totalLevels);
/// The best total saved for `level`: 0 when there is none, never below 0.
int BestScore(int level);

struct LevelResult {
    bool unlocked = false;  ///< `unlockedCount` is at least the saved count: the grid shows it
    bool newBest = false;   ///< the total is the level's new best
};

/// Finishing `level` with `total` points, `unlockedCount` being the levels this run has open
/// after it (0 when it opens none, as the last level): the count is saved when it is above the
/// saved one and the game is `online`, and a total above the best becomes the best; whatever
/// changes is written at once, in one write (none when nothing changes).
LevelResult SaveLevelResult(int level, int total, int unlockedCount, int totalLevels, bool online);

}  // namespace tw::SavedProgress
