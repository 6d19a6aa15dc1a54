#pragma once

#include "shell/recent_values.h"
#include "shell/time_bases.h"

// When the picture drawn after a clock read is seen. It appears when it is
// finished, about when the next read comes (later by the compositor's delay
// where one draws it), and stays until the one after, so it should show the
// music as heard halfway between: a frame time and a half after the read. The
// frame time is the median of the last few, so that one slow frame does not
// throw the next one ahead.
class FrameLead {
public:
    explicit FrameLead(double compositingMs = 0.0) : compositingMs_(compositingMs) {}

    // When the picture drawn after a read at readAt is seen; never before
    // the one before. Call with non-decreasing readAt.
    SeenMs seenAt(CounterMs readAt);

    // The same for a read after a wait the loop made before drawing: the
    // wait is no part of a frame's time.
    SeenMs seenAfterWait(CounterMs readAt);

    // When the picture drawn after the last read appears, and how long it
    // stays (the frame time, 0 before two reads).
    SeenMs appearsAt() const { return SeenMs{lastReadMs_ + frameMs() + compositingMs_}; }
    double frameMs() const { return frameMs_.size() > 0 ? frameMs_.median() : 0.0; }

    double compositingMs() const { return compositingMs_; }

    static constexpr double framesAhead = 1.5;

private:
    double compositingMs_;
    RecentValues<9> frameMs_;
    double lastReadMs_ = -1.0;
    double seenAtMs_ = 0.0;

    SeenMs lead(double nowMs);
};
