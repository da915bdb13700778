/*
 * Looks for small frame shifts that give a winning replay more timing slack, replaying the level
 * through MeasureWindows after a change instead of predicting its effect. CentreTaps walks the
 * taps in order, while ImproveTightest moves taps around the narrowest one and passes a promising
 * move through CentreTaps. Both keep the best replay by WiderThan, so the result never ranks below
 * the starting one.
 */
#include "solver/Widen.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace tw::solver {

bool WiderThan(const WindowReport& a, const WindowReport& b) {
    if (a.won != b.won) return a.won;
    if (a.Tightest() != b.Tightest()) return a.Tightest() > b.Tightest();
    return a.Median() > b.Median();
}

bool PreferredTo(const WindowReport& a, const WindowReport& b, int enough) {
    if (a.won != b.won) return a.won;
    // With `enough` at 12, tightest windows of 15 and 20 both count as 12, so the goal time
    // decides.
    const int ta = std::min(a.Tightest(), enough);
    const int tb = std::min(b.Tightest(), enough);
    if (ta != tb) return ta > tb;
    constexpr long long HALF_SECOND = 30;
    // Runs of 615 and 629 frames both give 20 and tie, while 630 gives 21.
    const long long ga = (a.goalFrame - a.startFrame) / HALF_SECOND;
    const long long gb = (b.goalFrame - b.startFrame) / HALF_SECOND;
    if (ga != gb) return ga < gb;
    return a.Median() > b.Median();
}

Centred CentreTaps(int level, std::vector<ScriptedTap> taps, const WindowOptions& options, int rounds) {
    Centred best{taps, MeasureWindows(level, taps, options)};
    if (!best.report.won) return best;
    for (int round = 0; round < rounds; ++round) {
        bool moved = false;
        for (const TapWindow& first : best.report.taps) {
            WindowOptions one = options;
            one.only = {first.index};
            // Measured again because shifts made earlier in this pass may have changed this tap's
            // window; only the index from the old report is used.
            const WindowReport r = MeasureWindows(level, taps, one);
            if (!r.won || r.taps.empty()) break;
            const TapWindow& w = r.taps.front();
            // A window of 2 early and 9 late gives a shift of 3, leaving 5 and 6. Sides that
            // differ by one give 0, so a centred tap stays put and the rounds can end.
            const int shift = (w.late - w.early) / 2;
            if (shift == 0) continue;
            const auto i = static_cast<std::size_t>(w.index);
            for (std::size_t j = i; j < taps.size(); ++j)
                if (j == i || w.withLater) taps[j].frame += shift;
            moved = true;
        }
        if (!moved) break;
        WindowReport all = MeasureWindows(level, taps, options);
        if (WiderThan(all, best.report)) best = Centred{taps, all};
    }
    return best;
}

namespace {

std::vector<ScriptedTap> Shifted(std::vector<ScriptedTap> taps, const TapWindow& w, int shift) {
    const auto i = static_cast<std::size_t>(w.index);
    for (std::size_t j = i; j < taps.size(); ++j)
        if (j == i || w.withLater) taps[j].frame += shift;
    return taps;
}

/// The narrowest of the windows of the taps at these replay indices.
int NarrowestOf(int level, const std::vector<ScriptedTap>& taps, const WindowOptions& options, std::vector<int> only) {
    WindowOptions some = options;
    some.only = std::move(only);
    const WindowReport r = MeasureWindows(level, taps, some);
    // A measured window is at least 1 wide, so a shift that loses the replay ranks below it and is
    // not picked.
    return r.won && !r.taps.empty() ? r.Tightest() : 0;
}

}  // namespace

Centred ImproveTightest(int level, Centred best, const WindowOptions& options, int rounds) {
    constexpr int SHIFTS = 8;  ///< shifts tried across a neighbour's window
    for (int round = 0; round < rounds && best.report.won; ++round) {
        const auto& windows = best.report.taps;
        const auto k = static_cast<std::size_t>(best.report.TightestTap());
        const int narrowest = windows[k].Width();
        bool improved = false;
        for (const int offset : {-1, 1, -2, 2, -3}) {
            const auto j = static_cast<std::ptrdiff_t>(k) + offset;
            if (j < 0 || j >= static_cast<std::ptrdiff_t>(windows.size())) continue;
            const TapWindow& n = windows[static_cast<std::size_t>(j)];
            // A window of 33 frames is sampled every 4, one under 16 at every frame.
            const int step = std::max(1, n.Width() / SHIFTS);
            int bestShift = 0;
            int bestNarrowest = narrowest;
            for (int shift = -n.early; shift <= n.late; shift += step) {
                if (shift == 0) continue;
                const std::vector<ScriptedTap> moved = Shifted(best.taps, n, shift);
                // The neighbour is measured too, since its own window may shrink as the other
                // grows; the narrower of the two must beat the present tightest.
                const int m = NarrowestOf(level, moved, options, {windows[k].index, n.index});
                if (m > bestNarrowest) {
                    bestNarrowest = m;
                    bestShift = shift;
                }
            }
            if (std::getenv("TAPWAY_SOLVER_DEBUG"))
                std::fprintf(stderr, "tightest tap %d (%d): neighbour %d (window %d) best shift %d -> %d\n",
                             windows[k].index + 1, narrowest, n.index + 1, n.Width(), bestShift, bestNarrowest);
            if (bestShift == 0) continue;
            // The trial shifts measured two taps, so the move must still prove itself on a full
            // report.
            Centred c = CentreTaps(level, Shifted(best.taps, n, bestShift), options, 1);
            if (WiderThan(c.report, best.report)) {
                // `windows` and `n` refer into `best`, so the loop is left at once after it is
                // replaced.
                best = std::move(c);
                improved = true;
                break;
            }
        }
        if (!improved) break;
    }
    return best;
}

}  // namespace tw::solver
