#pragma once
// Follows the first level a run plays, from the moment the runner is under control to its end:
// the score panel (cleared), the time running out or a way back to the menu (not cleared). A
// replay run by `tapway --replay` stops on it and prints its summary.
#include <string>

namespace tw {

class LevelWatch {
public:
    /// Looks at the game after a frame.
    void Observe(long long frame);

    bool started() const { return started_; }
    bool ended() const { return ended_; }
    bool cleared() const { return cleared_; }
    int level() const { return level_; }
    int total() const { return total_; }
    /// Seconds from getting control to the goal (or to the end, when not cleared).
    double playSeconds() const;
    /// "level 3: cleared, total 3250, play time 14.77 s".
    std::string Summary() const;

private:
    void End(long long frame, bool cleared, const char* why);

    bool started_ = false;
    bool ended_ = false;
    bool cleared_ = false;
    int level_ = 0;
    int total_ = 0;
    int limitSeconds_ = 0;
    long long startFrame_ = 0;
    long long goalFrame_ = 0;
    long long endFrame_ = 0;
    std::string why_;
};

}  // namespace tw
