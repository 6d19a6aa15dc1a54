/*
 * Matches recorded frames against the demo's own pictures around each cut. referenceTimes lists
 * the moments to draw, readCutPictures loads those pictures with their times, and cutShownMs sorts
 * each recorded frame in a window into before or after the cut. Both steps take their before and
 * after times from sidesOf, so they always agree. Lookups by time rely on the pictures' times
 * being sorted, which readCutPictures checks.
 */
#include "cut_pictures.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <limits>

namespace {

// Two frames at 60 frames a second: far enough to see a scene's motion, near
// enough that a frame shown a little early or late still looks like them.
constexpr SceneTime besideMs = 33;

struct Sides {
    std::vector<SceneTime> before, after;
};

Sides sidesOf(const std::vector<Cut>& cuts, size_t i) {
    const SceneTime at = cuts[i].ms;
    // Each side always has one picture: the millisecond before the cut, and the cut itself. The
    // ones 33 ms away are added only where no neighbouring cut lies between; a cut at 1000 with
    // the previous one at 980 gets no 967, which would show the scene before that earlier cut.
    Sides sides{{at - 1}, {at}};
    // at > besideMs keeps at - besideMs above zero.
    if (at > besideMs && (i == 0 || at - besideMs >= cuts[i - 1].ms)) {
        sides.before.push_back(at - besideMs);
    }
    if (i + 1 == cuts.size() || at + besideMs < cuts[i + 1].ms) {
        sides.after.push_back(at + besideMs);
    }
    return sides;
}

double meanDifference(const uint8_t* a, const uint8_t* b, size_t size) {
    long sum = 0;
    for (size_t p = 0; p < size; ++p) {
        // The bytes are promoted to int, so the difference may be negative before abs; the result
        // is the mean absolute grey difference, from 0 to 255.
        sum += std::abs(a[p] - b[p]);
    }
    return static_cast<double>(sum) / static_cast<double>(size);
}

// The smallest difference between a recorded frame and the pictures at times.
double nearestDifference(const uint8_t* frame, size_t size, const CutPictures& pictures,
                         const std::vector<SceneTime>& times) {
    double best = std::numeric_limits<double>::infinity();
    for (SceneTime ms : times) {
        // With no picture at any of the times, best stays infinity; if both sides are infinite,
        // cutShownMs's strict comparison counts the frame as before.
        const auto at = std::lower_bound(pictures.ms.begin(), pictures.ms.end(), ms);
        if (at != pictures.ms.end() && *at == ms) {
            const auto& picture = pictures.pictures[at - pictures.ms.begin()];
            best = std::min(best, meanDifference(frame, picture.data(), size));
        }
    }
    return best;
}

}  // namespace

std::vector<SceneTime> referenceTimes(const std::vector<Cut>& cuts) {
    std::vector<SceneTime> times;
    for (size_t i = 0; i < cuts.size(); ++i) {
        const Sides sides = sidesOf(cuts, i);
        times.insert(times.end(), sides.before.begin(), sides.before.end());
        times.insert(times.end(), sides.after.begin(), sides.after.end());
    }
    std::sort(times.begin(), times.end());
    // Two cuts 34 ms apart ask for the same time (the first's at + 33 is the second's at - 1), so
    // duplicates are dropped.
    times.erase(std::unique(times.begin(), times.end()), times.end());
    return times;
}

bool readCutPictures(const std::string& gray, const std::string& times, size_t pictureSize,
                     CutPictures& out, std::string& error) {
    std::ifstream in(gray, std::ios::binary);
    // The grey file is read one pictureSize block per listed time, in the same order; out is
    // appended to.
    for (double ms : readNumbers(times)) {
        std::vector<uint8_t> picture(pictureSize);
        if (!in.read(reinterpret_cast<char*>(picture.data()), static_cast<long>(pictureSize))) {
            error = gray + " holds fewer pictures than " + times + " has times";
            return false;
        }
        out.ms.push_back(static_cast<SceneTime>(ms));
        out.pictures.push_back(std::move(picture));
    }
    // nearestDifference looks times up with lower_bound, which needs them in order.
    if (out.ms.empty() || !std::is_sorted(out.ms.begin(), out.ms.end())) {
        error = times + " holds no times, or not in order";
        return false;
    }
    return true;
}

double cutShownMs(const Recording& recording, const CutPictures& pictures,
                  const std::vector<Cut>& cuts, size_t i, double fromMs, double toMs) {
    const Sides sides = sidesOf(cuts, i);
    const size_t size = recording.pictureSize;
    std::vector<size_t> frames;
    std::vector<bool> showsAfter;
    const auto& times = recording.frameMs;
    for (size_t f = std::lower_bound(times.begin(), times.end(), fromMs) - times.begin();
         f < times.size() && times[f] <= toMs; ++f) {
        const uint8_t* frame = recording.pixels.data() + f * size;
        frames.push_back(f);
        // A tie counts as before: only a strictly smaller difference to the after pictures marks a
        // frame as after.
        showsAfter.push_back(nearestDifference(frame, size, pictures, sides.after) <
                             nearestDifference(frame, size, pictures, sides.before));
    }
    // The frames must read before, before, ..., after, after: one switch.
    const auto first = std::find(showsAfter.begin(), showsAfter.end(), true);
    if (first == showsAfter.begin() || first == showsAfter.end() ||
        std::find(first, showsAfter.end(), false) != showsAfter.end()) {
        return NAN;
    }
    // frames maps a position in showsAfter back to the recording's frame index.
    return recording.frameMs[frames[first - showsAfter.begin()]];
}
