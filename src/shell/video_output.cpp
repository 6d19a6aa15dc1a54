/*
 * Decides, from a capture name and a frame size, whether a video is written and whether ffmpeg
 * could play that size back.
 */
#include "shell/video_output.h"

#include <cstdint>

const char* const videoSizeLimitText =
    "ffmpeg plays no video whose (width + 128) x (height + 128), with width and height "
    "rounded up to a multiple of 16, reaches 268435455 pixels (16240x16240 at the most for a "
    "square)";

bool videoSizeFits(int width, int height) {
    constexpr int64_t limit = INT32_MAX / 8;
    // Each side rounds up to whole 16-pixel blocks: 16240 stays 16240, so 16368 squared is
    // 267911424, under 268435455; 16241 codes as 16256, giving 268435456, which fails.
    const auto coded = [](int side) { return (int64_t{side} + 15) / 16 * 16; };
    return (coded(width) + 128) * (coded(height) + 128) < limit;
}

bool isVideoOutput(const std::string& output) {
    for (const char* suffix : {".mp4", ".mkv", ".webm"}) {
        const std::string tail(suffix);
        // The match is case-sensitive, so "clip.MP4" names a PNG directory.
        if (output.size() >= tail.size() &&
            output.compare(output.size() - tail.size(), tail.size(), tail) == 0) {
            return true;
        }
    }
    return false;
}
