#pragma once

#include <optional>
#include <string>
#include <vector>

#include "base/scene_time.h"

// Offline capture: the demo drawn at a fixed frame rate into a video or a
// directory of PNG pictures, with no window shown and no sound played.
struct CaptureOptions {
    std::string output;
    int fps = 60;
    int width = 0;  // the size of the frames: --size, else the letters' size
    int height = 0;
    SceneTime from = 0;
    std::optional<SceneTime> to;
    std::vector<SceneTime> shots;  // sorted, without repeats; empty: every frame
    // --force: an existing output file is replaced, and a PNG directory's
    // earlier frames are removed first. Without it either is refused.
    bool force = false;
};
