#pragma once

#include <string>
#include <vector>

#include "base/scene_time.h"

// The PNG name of a frame: its time zero-padded to six digits.
std::string frameFileName(SceneTime time);

// The list a PNG capture writes beside its frames, in ffmpeg's concat format:
// each frame's file and how long it lasts, so that an encoder reads the run as
// it was drawn (the frames are named by their time, which no numbered pattern
// reads).
constexpr const char* frameListName = "frames.ffconcat";

// The list's text for frames written one frame step apart at fps, in order.
// Each entry sets its picture's frame rate, an option ffmpeg takes from a
// list only when told it is safe (-safe 0).
// Frame k starts at k / fps seconds rounded to the microsecond, so the
// durations add up to the run's exact length however many frames there are.
std::string frameListText(const std::vector<std::string>& frameNames, int fps);
