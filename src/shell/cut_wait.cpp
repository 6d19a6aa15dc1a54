#include "shell/cut_wait.h"

#include <algorithm>

double cutWaitMs(std::span<const SceneTime> cuts, MusicMs shown, MusicMs appears, double frameMs) {
    // The first cut not yet on screen: a picture at t shows every cut <= t.
    const auto next = std::upper_bound(cuts.begin(), cuts.end(), shown.ms,
                                       [](double ms, SceneTime cut) { return ms < cut; });
    if (next == cuts.end() || frameMs <= shortestHeldFrameMs) {
        return 0.0;
    }
    const double waitMs = *next - appears.ms;
    return waitMs > 0.0 && waitMs < frameMs && waitMs <= longestCutWaitMs ? waitMs : 0.0;
}
