/*
 * Keeps a median of the times between reads and turns each read into when its picture is seen,
 * never earlier than the last.
 */
#include "shell/frame_lead.h"

#include <algorithm>

SeenMs FrameLead::seenAt(CounterMs readAt) {
    if (lastReadMs_ >= 0.0) {
        frameMs_.add(readAt.ms - lastReadMs_);
    }
    return lead(readAt.ms);
}

SeenMs FrameLead::seenAfterWait(CounterMs readAt) {
    return lead(readAt.ms);
}

SeenMs FrameLead::lead(double nowMs) {
    lastReadMs_ = nowMs;
    seenAtMs_ = std::max(seenAtMs_, nowMs + framesAhead * frameMs() + compositingMs_);
    return SeenMs{seenAtMs_};
}
