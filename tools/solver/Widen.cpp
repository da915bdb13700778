#include "solver/Widen.h"

#include <algorithm>

namespace tw::solver {

bool WiderThan(const WindowReport& a, const WindowReport& b) {
    if (a.won != b.won) return a.won;
    if (a.Tightest() != b.Tightest()) return a.Tightest() > b.Tightest();
    return a.Median() > b.Median();
}

bool PreferredTo(const WindowReport& a, const WindowReport& b, int enough) {
    if (a.won != b.won) return a.won;
    const int ta = std::min(a.Tightest(), enough);
    const int tb = std::min(b.Tightest(), enough);
    if (ta != tb) return ta > tb;
    constexpr long long HALF_SECOND = 30;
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
            const WindowReport r = MeasureWindows(level, taps, one);
            if (!r.won || r.taps.empty()) break;
            const TapWindow& w = r.taps.front();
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

}  // namespace tw::solver
