#include "capture/encoder_arguments.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "capture/video_output.h"

namespace {

// ffmpeg takes any name as a URL or an option ("pipe:1.mkv", "-x.mp4");
// the file: prefix makes it a plain file name.
std::string asFile(const std::string& path) {
    return "file:" + path;
}

void archiveCoding(std::vector<std::string>& a, bool webm, bool withMusic) {
    a.insert(a.end(), {"-vf", "vflip"});
    if (webm) {
        // VP9's default speed spent 827 ms of CPU on a 1080p frame against
        // x264's 26 ms; realtime at cpu-used 8 takes 57 ms, and at quality 24
        // its SSIM (0.936) stays within 0.003 of the default's at 30
        // (bench/capture/encoders.sh).
        a.insert(a.end(), {"-c:v", "libvpx-vp9", "-b:v", "0", "-crf", "24", "-deadline", "realtime",
                           "-cpu-used", "8", "-row-mt", "1", "-tile-columns", "2"});
        if (withMusic) {
            a.insert(a.end(), {"-c:a", "libopus", "-b:a", "160k"});
        }
    } else {
        // The grain over every frame is noise, which costs x264 dearly
        // and which its slower presets spend their time on in vain:
        // ultrafast at quality 14 keeps SSIM above 0.98 on every effect
        // for about 3 ms a frame (bench/capture/encoders.sh), where fast
        // at 18 took 14 to 21 ms and fell to 0.97.
        a.insert(a.end(), {"-c:v", "libx264", "-preset", "ultrafast", "-crf", "14"});
        if (withMusic) {
            a.insert(a.end(), {"-c:a", "aac", "-b:a", "192k"});
        }
    }
    a.insert(a.end(), {"-pix_fmt", "yuv420p"});
}

// x264's preset for share: see bench/capture/qualities.sh.
constexpr const char* sharePreset = "medium";

void shareCoding(std::vector<std::string>& a, const CaptureOptions& options, bool withMusic) {
    // The frames are converted with the BT.709 matrix into limited range and
    // tagged so, which is what players assume of an HD H.264 stream.
    a.insert(a.end(), {"-vf", "vflip,scale=out_color_matrix=bt709:out_range=tv,format=yuv420p",
                       "-colorspace", "bt709", "-color_primaries", "bt709", "-color_trc", "bt709",
                       "-color_range", "tv"});
    // Constant quality, held under the upload bitrate by the VBV: the grain
    // would otherwise take whatever bitrate it is given.
    const int kbps = shareBitrateKbps(options.width, options.height, options.fps);
    a.insert(a.end(), {"-c:v", "libx264", "-preset", sharePreset, "-crf", "18", "-maxrate",
                       std::to_string(kbps) + "k", "-bufsize", std::to_string(2 * kbps) + "k",
                       "-profile:v", "high", "-g", std::to_string(2 * options.fps)});
    if (withMusic) {
        a.insert(a.end(), {"-c:a", "aac", "-b:a", "192k"});
    }
    // The index before the media: a player or an upload can start before the
    // whole file has arrived.
    a.insert(a.end(), {"-movflags", "+faststart"});
}

void losslessCoding(std::vector<std::string>& a, bool withMusic) {
    // RGB as drawn, never a YUV conversion: the frames come back bit for bit.
    a.insert(a.end(), {"-vf", "vflip", "-c:v", "ffv1", "-level", "3", "-g", "1", "-slices", "4",
                       "-slicecrc", "1", "-pix_fmt", "bgr0"});
    if (withMusic) {
        a.insert(a.end(), {"-c:a", "flac"});
    }
}

}  // namespace

int shareBitrateKbps(int width, int height, int fps) {
    // Video sites ask for 4 Mbit/s at 480p60, 7.5 at 720p60 and 12 at 1080p60,
    // and about two thirds of each at 30 fps. They class a video by its lines,
    // a wider picture by the 16:9 frame it fills, so 640x480 counts as 480p
    // and 1440x1080 as 1080p. Between those classes the bitrate follows the
    // lines geometrically; below 480p it falls on as from 720p to 480p, and
    // above 1080p it grows with the area to the power 0.75.
    struct Class {
        double lines, kbps;
    };
    constexpr Class classes[] = {{480, 4000}, {720, 7500}, {1080, 12000}};
    const double lines = std::max(double(height), width * 9.0 / 16.0);
    const auto between = [lines](const Class& low, const Class& high) {
        const double t = std::log(lines / low.lines) / std::log(high.lines / low.lines);
        return low.kbps * std::pow(high.kbps / low.kbps, t);
    };
    double kbps = lines <= 720    ? between(classes[0], classes[1])
                  : lines <= 1080 ? between(classes[1], classes[2])
                                  : classes[2].kbps * std::pow(lines / classes[2].lines, 1.5);
    // Two thirds at half the frame rate: (1/2)^0.585 = 2/3.
    kbps *= std::pow(fps / 60.0, 0.585);
    return std::max(500, static_cast<int>(std::lround(kbps)));
}

std::vector<std::string> encoderArguments(const CaptureOptions& options,
                                          const std::string& outputFile,
                                          const std::string& musicPath, bool withMusic) {
    const bool webm = endsWithSuffix(options.output, ".webm");
    std::vector<std::string> a = {
        "ffmpeg", "-hide_banner", "-loglevel", "error",
        // The output is our own empty temporary file.
        "-y", "-f", "rawvideo", "-pix_fmt", "rgb24", "-video_size",
        std::to_string(options.width) + "x" + std::to_string(options.height), "-framerate",
        std::to_string(options.fps), "-i", "pipe:0"};
    if (withMusic) {
        if (options.from > 0 && options.shots.empty()) {
            char offset[32];
            std::snprintf(offset, sizeof offset, "%.3f", options.from / 1000.0);
            a.insert(a.end(), {"-ss", offset});
        }
        // The picture sets the length: a shorter sound is padded with
        // silence, as in real-time play, and a longer one cut.
        a.insert(a.end(), {"-i", asFile(musicPath), "-map", "0:v", "-map", "1:a", "-af", "apad",
                           "-shortest"});
    }
    switch (options.quality) {
        case CaptureQuality::Archive:
            archiveCoding(a, webm, withMusic);
            break;
        case CaptureQuality::Share:
            shareCoding(a, options, withMusic);
            break;
        case CaptureQuality::Lossless:
            losslessCoding(a, withMusic);
            break;
    }
    // Same command, same bytes: no encoder tags, dates or metadata.
    a.insert(a.end(), {"-map_metadata", "-1", "-fflags", "+bitexact", "-flags:v", "+bitexact",
                       "-flags:a", "+bitexact", asFile(outputFile)});
    return a;
}
