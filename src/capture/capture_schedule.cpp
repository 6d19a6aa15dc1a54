/*
 * Yields each capture frame's scene time: fixed steps at frame * 1000 / fps ms, with a pending
 * shot earlier than the next step drawn first while that step waits. Shots, when given, are the
 * only frames written; otherwise the from/to window decides.
 */
#include "capture/capture_schedule.h"

CaptureSchedule::CaptureSchedule(const CaptureOptions& options)
    : fps(options.fps), from(options.from), to(options.to), shots(options.shots) {}

SceneTime CaptureSchedule::fixedTime(uint64_t frame) const {
    // At 30 fps, frame 2 gives 2000 / 30 = 66 ms.
    return static_cast<SceneTime>(frame * 1000u / static_cast<uint64_t>(fps));
}

CaptureSchedule::Frame CaptureSchedule::next() {
    const SceneTime fixed = fixedTime(frameIndex);
    if (nextShot < shots.size() && shots[nextShot] < fixed) {
        lastTime = shots[nextShot++];
        return {lastTime, true, true};
    }
    ++frameIndex;
    lastTime = fixed;
    if (!shots.empty()) {
        bool isShot = nextShot < shots.size() && shots[nextShot] == fixed;
        if (isShot) {
            ++nextShot;
        }
        return {fixed, isShot, isShot};
    }
    const bool written = fixed >= from && (!to || fixed <= *to);
    return {fixed, written, written};
}

bool CaptureSchedule::finished() const {
    if (!shots.empty()) {
        return nextShot == shots.size();
    }
    return to && lastTime >= *to;
}
