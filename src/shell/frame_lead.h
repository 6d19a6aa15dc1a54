#pragma once

#include "shell/recent_values.h"
#include "shell/time_bases.h"

// When the picture drawn after a clock read is seen. It appears when it is
// finished, about when the next read comes, and stays until the one after,
// so it should show the music as heard halfway between: a frame time and a
// half after the read. The frame time is the median of the last few, so that
// one slow frame does not throw the next one ahead.
class FrameLead {
public:
    // When the picture drawn after a read at readAt is seen; never before
    // the one before. Call with non-decreasing readAt.
    SeenMs seenAt(CounterMs readAt);

    static constexpr double framesAhead = 1.5;

private:
    RecentValues<9> frameMs_;
    double lastReadMs_ = -1.0;
    double seenAtMs_ = 0.0;
};
