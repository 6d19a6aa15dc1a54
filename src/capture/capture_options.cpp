#include "capture/capture_options.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <string_view>

#include "capture/video_output.h"

namespace {

bool parseUnsigned(std::string_view text, uint32_t& value) {
    if (text.empty()) {
        return false;
    }
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

bool parseShots(std::string_view text, std::vector<SceneTime>& shots) {
    while (!text.empty()) {
        size_t comma = text.find(',');
        uint32_t shot = 0;
        if (!parseUnsigned(text.substr(0, comma), shot)) {
            return false;
        }
        shots.push_back(shot);
        if (comma == std::string_view::npos) {
            break;
        }
        text.remove_prefix(comma + 1);
    }
    std::sort(shots.begin(), shots.end());
    shots.erase(std::unique(shots.begin(), shots.end()), shots.end());
    return !shots.empty();
}

// Reads every value of a numeric option; the last one counts. Returns the
// refusal of the first that is not a number within [lowest, highest].
std::string judgeNumbers(const std::vector<TypedOption>& arguments, uint32_t lowest,
                         uint32_t highest, uint32_t& value) {
    for (const TypedOption& argument : arguments) {
        if (!parseUnsigned(argument.value, value) || value < lowest || value > highest) {
            return unreadableOption(argument.typed);
        }
    }
    return {};
}

// A video must suit ffmpeg and the yuv420p pictures every player takes, which
// halve the colour resolution on both axes: an odd side is refused before
// anything is drawn or removed, rather than padded into a picture of another
// size than asked for.
std::string judgeVideoSize(const std::string& output, int width, int height) {
    if (!isVideoOutput(output)) {
        return {};
    }
    const std::string size = std::to_string(width) + "x" + std::to_string(height);
    if (!videoSizeFits(width, height)) {
        return "a video cannot be " + size + ": " + videoSizeLimitText +
               "; PNG pictures take any size";
    }
    if (width % 2 != 0 || height % 2 != 0) {
        return "a video cannot be " + size + ": its width and height must be even (try " +
               std::to_string(width & ~1) + "x" + std::to_string(height & ~1) +
               "); PNG pictures take any size";
    }
    return {};
}

struct QualityName {
    std::string_view name;
    CaptureQuality quality;
};

constexpr QualityName qualityNames[] = {{"archive", CaptureQuality::Archive},
                                        {"share", CaptureQuality::Share},
                                        {"lossless", CaptureQuality::Lossless}};

std::string judgeQuality(const std::vector<TypedOption>& arguments, CaptureQuality& quality) {
    for (const TypedOption& argument : arguments) {
        const auto named =
            std::find_if(std::begin(qualityNames), std::end(qualityNames),
                         [&](const QualityName& q) { return q.name == argument.value; });
        if (named == std::end(qualityNames)) {
            return unreadableOption(argument.typed) + ": 'archive', 'share' or 'lossless'";
        }
        quality = named->quality;
    }
    return {};
}

// Each quality names the one container it is made for; archive takes all
// three. A PNG directory holds the frames whole, so no quality applies.
std::string judgeQualityContainer(const TypedCaptureOptions& line, const CaptureOptions& capture) {
    if (line.quality.empty()) {
        return {};
    }
    const std::string& typed = line.quality.back().typed;
    if (!isVideoOutput(capture.output)) {
        return "'" + typed + "' is for a video (.mp4, .mkv or .webm); PNG pictures are kept whole";
    }
    if (capture.quality == CaptureQuality::Share && !endsWithSuffix(capture.output, ".mp4")) {
        return "'" + typed + "' makes an upload-ready .mp4 (H.264, index at the start), not '" +
               capture.output + "'";
    }
    if (capture.quality == CaptureQuality::Lossless && !endsWithSuffix(capture.output, ".mkv")) {
        return "'" + typed + "' makes FFV1 in .mkv, which '" + capture.output + "' cannot hold";
    }
    return {};
}

}  // namespace

std::string unreadableOption(const std::string& typed) {
    return "cannot read option '" + typed + "'";
}

std::string readCaptureValues(const TypedCaptureOptions& line, CaptureOptions& capture) {
    for (const TypedOption& argument : line.capture) {
        capture.output = argument.value;
        if (capture.output.empty()) {
            return unreadableOption(argument.typed);
        }
        if (namesUnwritableFile(capture.output)) {
            // Otherwise it would become a directory of PNG pictures by that name.
            return "cannot capture to '" + capture.output + "': " + captureNamesText;
        }
    }
    uint32_t fps = static_cast<uint32_t>(capture.fps);
    uint32_t to = 0;
    std::string refusal = judgeQuality(line.quality, capture.quality);
    if (refusal.empty()) {
        refusal = judgeNumbers(line.fps, 1, 1000, fps);
    }
    if (refusal.empty()) {
        refusal = judgeNumbers(line.from, 0, UINT32_MAX, capture.from);
    }
    if (refusal.empty()) {
        refusal = judgeNumbers(line.to, 0, UINT32_MAX, to);
    }
    for (const TypedOption& argument : line.shots) {
        if (refusal.empty() && !parseShots(argument.value, capture.shots)) {
            refusal = unreadableOption(argument.typed);
        }
    }
    capture.fps = static_cast<int>(fps);
    if (!line.to.empty()) {
        capture.to = to;
    }
    return refusal;
}

std::string judgeCaptureRange(const TypedCaptureOptions& line, const CaptureOptions& capture,
                              int width, int height) {
    if (capture.to && *capture.to < capture.from) {
        return "--to is earlier than --from";
    }
    if (capture.from > demoEndTime) {
        // Nothing would be written: refused before any file is made.
        return "--from=" + std::to_string(capture.from) + " lies after the end of the demo (" +
               std::to_string(demoEndTime) + " ms)";
    }
    if (!line.shots.empty() && (!line.from.empty() || !line.to.empty())) {
        // A shot is a time of its own: a range beside it would be ignored.
        return "--shots cannot go with --from or --to";
    }
    if (!capture.shots.empty() && capture.shots.back() > demoEndTime) {
        const auto late = std::upper_bound(capture.shots.begin(), capture.shots.end(), demoEndTime);
        return "shot " + std::to_string(*late) + " lies after the end of the demo (" +
               std::to_string(demoEndTime) + " ms)";
    }
    const std::string container = judgeQualityContainer(line, capture);
    return container.empty() ? judgeVideoSize(capture.output, width, height) : container;
}
