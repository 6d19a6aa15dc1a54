/*
 * Turns the demo's running order into a time-ordered list of cuts by replaying every millisecond
 * from 1 to the end and sampling keys. A TrackReader watches one key and records a cut where a run
 * of changes starts and, if the run spans flickerGapMs or more, where it ends. listCuts keeps
 * three readers per window (running, camera, pictures) and passes one FrameDependentState to every
 * row, so stepped scenes advance as when drawn. mergeCuts then sorts the cuts and folds near ones
 * together.
 */
#include "sequence/cut_list.h"

#include <algorithm>
#include <array>

#include "presentation/cut_keys.h"
#include "sequence/running_order.h"

namespace {

// Reads the keys of one track, one millisecond after another, into cuts.
class TrackReader {
public:
    TrackReader(CutKind kind, const CutKey& first) : kind_(kind), previous_(first) {}

    void read(SceneTime t, const CutKey& key, std::vector<Cut>& cuts) {
        if (key == previous_) {
            return;
        }
        previous_ = key;
        // A change opens a new run when none is open or the previous change is flickerGapMs or
        // more back: changes at 100, 101 and 102 cut once at 100, then a change at 150 (48 ms
        // after 102) cuts at 150, and the old run spanned only 2 ms, so it gets no end cut.
        if (!inRun_ || t - lastChange_ >= flickerGapMs) {
            finish(cuts);
            cuts.push_back({t, kind_});
            runStart_ = t;
            inRun_ = true;
        }
        // Moves on every change inside a run too, so the gap is measured from the latest change,
        // not from the run's start.
        lastChange_ = t;
    }

    // Cuts where the last run of changes ends, if it lasted.
    void finish(std::vector<Cut>& cuts) const {
        if (inRun_ && lastChange_ - runStart_ >= flickerGapMs) {
            cuts.push_back({lastChange_, kind_});
        }
    }

private:
    CutKind kind_;
    CutKey previous_;
    SceneTime runStart_ = 0;
    SceneTime lastChange_ = 0;
    bool inRun_ = false;
};

// A window's three tracks at t: whether it runs, its camera and its pictures.
std::array<CutKey, 3> rowKeys(size_t row, SceneTime t, FrameDependentState& frames) {
    // Outside its window a row's camera and picture keys are noCutKey, so a window opening or
    // closing can change all three tracks at the same millisecond.
    if (!windowHolds(demoWindows[row], t)) {
        return {CutKey{0}, noCutKey, noCutKey};
    }
    const CutKeys keys = demoShotKeys[row](t, frames);
    return {CutKey{1}, keys.camera, keys.pictures};
}

}  // namespace

std::vector<Cut> trackCuts(const CutTrack& track, SceneTime until) {
    std::vector<Cut> cuts;
    // Time 0 only seeds the reader, so no cut is ever reported at 0.
    TrackReader reader(track.kind, {track.key(0)});
    for (SceneTime t = 1; t <= until; ++t) {
        reader.read(t, {track.key(t)}, cuts);
    }
    reader.finish(cuts);
    return cuts;
}

std::vector<Cut> mergeCuts(std::vector<Cut> cuts) {
    // Each cut within sameCutMs of the kept one folds into it: cuts at 100, 105 and 111 become one
    // at 100, and one at 112 starts anew.
    std::stable_sort(cuts.begin(), cuts.end(),
                     [](const Cut& a, const Cut& b) { return a.ms < b.ms; });
    std::vector<Cut> merged;
    for (const Cut& cut : cuts) {
        if (!merged.empty() && cut.ms - merged.back().ms < sameCutMs) {
            // Kinds are ordered by weight, scene changes first.
            merged.back().kind = std::min(merged.back().kind, cut.kind);
            continue;
        }
        merged.push_back(cut);
    }
    return merged;
}

std::vector<Cut> listCuts() {
    constexpr CutKind kinds[3] = {CutKind::SceneChange, CutKind::CameraCut, CutKind::PictureChange};
    FrameDependentState frames;
    std::vector<TrackReader> readers;
    for (size_t row = 0; row < demoWindows.size(); ++row) {
        // Readers go three per row in kinds order, which the index r * keys.size() + k below
        // relies on.
        const std::array<CutKey, 3> first = rowKeys(row, 0, frames);
        for (size_t k = 0; k < first.size(); ++k) {
            readers.emplace_back(kinds[k], first[k]);
        }
    }
    std::vector<Cut> cuts;
    for (SceneTime t = 1; t <= demoEndTime; ++t) {
        for (size_t r = 0; r < demoWindows.size(); ++r) {
            const std::array<CutKey, 3> keys = rowKeys(r, t, frames);
            for (size_t k = 0; k < keys.size(); ++k) {
                readers[r * keys.size() + k].read(t, keys[k], cuts);
            }
        }
    }
    // Closes each track's open run, so a flicker lasting to demoEndTime still gets its end cut.
    for (const TrackReader& reader : readers) {
        reader.finish(cuts);
    }
    return mergeCuts(std::move(cuts));
}
