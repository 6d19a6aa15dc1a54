#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "capture/capture_options.h"

// What a capture tells whoever started it, on stderr: on a terminal one line
// redrawn in place with the scene time reached, the speed and the time left;
// elsewhere (a file, a pipe, nohup) the same as a plain line every few
// seconds; and once the capture is whole, a closing summary.
class CaptureProgress {
public:
    explicit CaptureProgress(const CaptureOptions& options);

    // After each frame drawn at t; written: whether it went to the output.
    void frameDone(SceneTime t, bool written);
    // Ends the terminal line once no more frames come.
    void stop();
    // The closing summary of a whole capture: the output, its size, the
    // length and frames written, and the time taken.
    void summarise() const;

private:
    using Clock = std::chrono::steady_clock;

    std::string statusText(SceneTime t, Clock::time_point now) const;
    int64_t outputBytes() const;

    CaptureOptions options;
    bool terminal;
    Clock::duration period;
    Clock::time_point begun;    // when the capture began, for the time taken
    Clock::time_point started;  // when the first frame was written, for the speed
    Clock::time_point lastShown;
    std::vector<SceneTime> written;
    SceneTime firstTime = 0;
    SceneTime lastTime = 0;
    bool drawn = false;      // a frame has been written
    size_t shownLength = 0;  // of the terminal line, to blank what a shorter one leaves
};

// A duration in seconds as people read it: "0.4 s", "46.2 s", "12 min 46 s",
// "1 h 02 min".
std::string durationText(double seconds);

// A size in bytes with a unit: "812 B", "23.4 kB", "63.6 MB", "1.07 GB".
std::string sizeText(int64_t bytes);
