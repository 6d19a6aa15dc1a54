#include "shell/frame_lead.h"

#include <algorithm>

SeenMs FrameLead::seenAt(CounterMs readAt) {
    const double nowMs = readAt.ms;
    if (lastReadMs_ >= 0.0) {
        frameMs_.add(nowMs - lastReadMs_);
    }
    lastReadMs_ = nowMs;
    const double frameMs = frameMs_.size() > 0 ? frameMs_.median() : 0.0;
    seenAtMs_ = std::max(seenAtMs_, nowMs + framesAhead * frameMs + compositingMs_);
    return SeenMs{seenAtMs_};
}
