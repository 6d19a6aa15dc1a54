/*
 * Decides from a capture's name alone what it asks for: a video for a container suffix, or a
 * refusal for other picture and video suffixes. It also checks whether a frame size stays within
 * what ffmpeg decodes; endsWithSuffix supplies the case-blind matching.
 */
#include "capture/video_output.h"

#include <cctype>
#include <cstdint>
#include <string_view>

const char* const videoSizeLimitText =
    "ffmpeg plays no video whose (width + 128) x (height + 128), with width and height "
    "rounded up to a multiple of 16, reaches 268435455 pixels (16240x16240 at the most for a "
    "square)";

bool videoSizeFits(int width, int height) {
    constexpr int64_t limit = INT32_MAX / 8;
    // 16240 is already a multiple of 16, and 16368 x 16368 = 267911424 fits. 16241 rounds to
    // 16256, and 16384 x 16384 = 268435456 does not. The 64-bit sides keep the product from
    // overflowing.
    const auto coded = [](int side) { return (int64_t{side} + 15) / 16 * 16; };
    return (coded(width) + 128) * (coded(height) + 128) < limit;
}

bool endsWithSuffix(const std::string& name, std::string_view suffix) {
    if (name.size() < suffix.size()) {
        return false;
    }
    const std::string_view tail = std::string_view(name).substr(name.size() - suffix.size());
    for (size_t i = 0; i < suffix.size(); ++i) {
        // Only the name is lowered, so an upper-case suffix never matches.
        if (std::tolower(static_cast<unsigned char>(tail[i])) != suffix[i]) {
            return false;
        }
    }
    return true;
}

bool isVideoOutput(const std::string& output) {
    for (const char* suffix : {".mp4", ".mkv", ".webm"}) {
        if (endsWithSuffix(output, suffix)) {
            return true;
        }
    }
    return false;
}

const char* const captureNamesText =
    "a capture writes a video ending in .mp4, .mkv or .webm, or PNG pictures into a "
    "directory whose name has no picture or video suffix";

bool namesUnwritableFile(const std::string& output) {
    // The video containers and picture files people name most often.
    for (const char* suffix : {".avi",  ".mov", ".qt",   ".m4v", ".mpg", ".mpeg", ".ts",
                               ".m2ts", ".wmv", ".flv",  ".ogv", ".3gp", ".gif",  ".apng",
                               ".png",  ".jpg", ".jpeg", ".bmp", ".tif", ".tiff", ".webp"}) {
        if (endsWithSuffix(output, suffix)) {
            return true;
        }
    }
    return false;
}
