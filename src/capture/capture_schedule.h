#pragma once

#include <cstddef>
#include <cstdint>

#include "capture/capture_options.h"
#include "frames/frame_loop.h"

// Decides, frame by frame, which scene time an offline capture draws and
// whether that frame is written. Frame k falls at floor(k * 1000 / fps); a shot
// between two fixed-step frames is drawn as one extra frame at its own time.
// Only the frames written are seen. The capture's frame clock.
class CaptureSchedule : public FrameClock {
public:
    using Frame = ::Frame;

    explicit CaptureSchedule(const CaptureOptions& options);

    Frame next() override;

    // True once nothing more would be written: past --to, or every shot taken.
    bool finished() const override;

    size_t shotsLeft() const { return shots.size() - nextShot; }

private:
    SceneTime fixedTime(uint64_t frame) const;

    uint64_t frameIndex = 0;
    size_t nextShot = 0;
    int fps;
    SceneTime from;
    std::optional<SceneTime> to;
    std::vector<SceneTime> shots;
    SceneTime lastTime = 0;
};
