#pragma once

#include <optional>
#include <string>
#include <vector>

#include "base/scene_time.h"

// How a video capture is encoded: archive (fast, large, the default), share
// (an upload-ready MP4: moderate bitrate, index first, colour tags) or
// lossless (the frames exactly, FFV1 in Matroska).
enum class CaptureQuality { Archive, Share, Lossless };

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
    CaptureQuality quality = CaptureQuality::Archive;
};

// One valued option as typed ("--size=WxH", or "--size" and the next
// argument), kept whole so a message can quote it, and its value.
struct TypedOption {
    std::string typed;
    std::string value;
};

// The capture's options as typed on the command line: each valued one's
// arguments in order, and --force.
struct TypedCaptureOptions {
    std::vector<TypedOption> capture, quality, fps, from, to, shots;
    bool force = false;
};

// "cannot read option 'TYPED'", the refusal of a value that cannot be read.
std::string unreadableOption(const std::string& typed);

// Reads the capture's own values into capture: the last of each counts, and
// every --shots list adds to the shots. Returns the refusal of the first
// value that cannot be read, or "".
std::string readCaptureValues(const TypedCaptureOptions& line, CaptureOptions& capture);

// The refusals that weigh the capture's values against each other, the
// demo's length and the frame size (width x height), once each is read: ""
// when they go together.
std::string judgeCaptureRange(const TypedCaptureOptions& line, const CaptureOptions& capture,
                              int width, int height);
