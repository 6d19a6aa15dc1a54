/*
 * Reports a capture's progress on stderr and sums it up at the end. The capture loop calls
 * frameDone once per frame in scene-time order, then stop, and summarise only once the output is
 * finished. Status lines are throttled to a period: on a terminal one line is rewritten in place,
 * elsewhere each status is a new line. Speed and time left count from the first written frame, and
 * the summary reads the output's size back from disk.
 */
#include "capture/capture_progress.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "capture/frame_list.h"
#include "capture/shortened_period.h"
#include "capture/video_output.h"
#include "platform/file_opening.h"

namespace {

using namespace std::chrono_literals;

// A terminal line is redrawn this often; elsewhere a line is written at the
// longer period, which VELMORRA_PROGRESS_PERIOD_MS shortens for the tests of
// those lines and is read for nothing else.
constexpr std::chrono::milliseconds terminalPeriod{250};
constexpr std::chrono::milliseconds plainPeriod{5000};

// A terminal gets the short period whatever the environment says; only plain output reads the
// variable.
std::chrono::milliseconds periodFor(bool terminal) {
    return terminal ? terminalPeriod : shortenedPeriod("VELMORRA_PROGRESS_PERIOD_MS", plainPeriod);
}

double secondsOf(std::chrono::steady_clock::duration span) {
    return std::chrono::duration<double>(span).count();
}

// Where the capture stops: its last shot, --to, or the end of the demo.
SceneTime endOf(const CaptureOptions& options) {
    // A shot list wins over --to, and either can only pull the end earlier, never past
    // demoEndTime.
    SceneTime end = demoEndTime;
    if (!options.shots.empty()) {
        end = std::min(end, options.shots.back());
    } else if (options.to) {
        end = std::min(end, *options.to);
    }
    return end;
}

}  // namespace

std::string durationText(double seconds) {
    char text[32];
    // Below 59.95 the one-decimal form is used, since 59.96 would print as 60.0 s; from there on
    // whole seconds are rounded, so 59.96 becomes 1 min 00 s.
    if (seconds < 59.95) {
        std::snprintf(text, sizeof text, "%.1f s", std::max(0.0, seconds));
        return text;
    }
    const long whole = std::lround(seconds);
    if (whole < 3600) {
        std::snprintf(text, sizeof text, "%ld min %02ld s", whole / 60, whole % 60);
    } else {
        std::snprintf(text, sizeof text, "%ld h %02ld min", whole / 3600, whole / 60 % 60);
    }
    return text;
}

std::string sizeText(int64_t bytes) {
    const char* units[] = {"kB", "MB", "GB", "TB"};
    if (bytes < 1000) {
        return std::to_string(bytes) + " B";
    }
    double value = static_cast<double>(bytes);
    int unit = -1;
    // Divides by 1000 until the value would print below 1000: 1234567 bytes becomes 1.2 MB, and
    // 999960 bytes moves on to 1.0 MB rather than 1000 kB. Since bytes is at least 1000 here, the
    // loop runs at least once and unit is never -1; it stops at TB.
    while (value >= 999.95 && unit < 3) {
        value /= 1000.0;
        ++unit;
    }
    char text[32];
    std::snprintf(text, sizeof text, value < 99.95 ? "%.1f %s" : "%.0f %s", value, units[unit]);
    return text;
}

// All three times start at construction, so the first status line waits one full period.
CaptureProgress::CaptureProgress(const CaptureOptions& options)
    : options(options),
      terminal(isatty(STDERR_FILENO) != 0),
      period(periodFor(terminal)),
      begun(Clock::now()),
      started(begun),
      lastShown(begun) {}

std::string CaptureProgress::statusText(SceneTime t, Clock::time_point now) const {
    const SceneTime end = endOf(options);
    // An end of zero counts as done rather than dividing by zero.
    const double share = end == 0 ? 100.0 : std::min(100.0, 100.0 * t / end);
    char text[160];
    int length = std::snprintf(text, sizeof text, "velmorra: capturing %7.2f s of %.2f s (%3.0f%%)",
                               t / 1000.0, end / 1000.0, share);
    // The speed in scene time per second taken, once there is something to
    // measure it by.
    const double taken = secondsOf(now - started);
    // Before the first written frame, drawn is false and no speed is shown; the half-second wait
    // keeps an estimate from only a handful of frames out.
    const double speed = drawn ? (t - firstTime) / 1000.0 / taken : 0.0;
    if (taken >= 0.5 && speed > 0.0 && length > 0) {
        // Time left is the scene time still to capture at the measured speed: 30 s of scene at 2x
        // takes 15 s.
        const double left = t < end ? (end - t) / 1000.0 / speed : 0.0;
        std::snprintf(text + length, sizeof text - static_cast<size_t>(length),
                      ", %.2fx real time, %s left", speed, durationText(left).c_str());
    }
    return text;
}

void CaptureProgress::frameDone(SceneTime t, bool wasWritten) {
    // The speed counts from the first frame written: the frames before it
    // are stepped through without drawing, far faster.
    if (!drawn && wasWritten) {
        firstTime = t;
        started = Clock::now();
        drawn = true;
    }
    lastTime = t;
    if (wasWritten) {
        written.push_back(t);
    }
    const Clock::time_point now = Clock::now();
    if (now - lastShown < period) {
        return;
    }
    lastShown = now;
    const std::string text = statusText(t, now);
    if (terminal) {
        // The carriage return rewrites the same line, and spaces pad over what a longer earlier
        // line left: after 70 characters, a 66-character line gets 4.
        std::fprintf(stderr, "\r%s%*s", text.c_str(),
                     static_cast<int>(shownLength > text.size() ? shownLength - text.size() : 0),
                     "");
        shownLength = text.size();
    } else {
        std::fprintf(stderr, "%s\n", text.c_str());
    }
    std::fflush(stderr);
}

void CaptureProgress::stop() {
    // Ends the rewritten line with a newline so later messages start on a line of their own; plain
    // output has already written whole lines.
    if (terminal && drawn) {
        const std::string text = statusText(lastTime, Clock::now());
        std::fprintf(stderr, "\r%s%*s\n", text.c_str(),
                     static_cast<int>(shownLength > text.size() ? shownLength - text.size() : 0),
                     "");
        std::fflush(stderr);
    }
}

// A missing or unreadable file counts as zero bytes rather than failing the summary.
int64_t CaptureProgress::outputBytes() const {
    std::error_code code;
    if (isVideoOutput(options.output)) {
        const auto size = std::filesystem::file_size(pathFromUtf8(options.output), code);
        return code ? 0 : static_cast<int64_t>(size);
    }
    int64_t total = 0;
    for (SceneTime t : written) {
        const auto size =
            std::filesystem::file_size(pathFromUtf8(options.output + "/" + frameFileName(t)), code);
        total += code ? 0 : static_cast<int64_t>(size);
    }
    return total;
}

void CaptureProgress::summarise() const {
    const double taken = secondsOf(Clock::now() - begun);
    const bool video = isVideoOutput(options.output);
    // A PNG directory holds no picture of the frame drawn after the end.
    const size_t frames =
        video ? written.size()
              : static_cast<size_t>(std::count_if(written.begin(), written.end(),
                                                  [](SceneTime t) { return t <= demoEndTime; }));
    const std::string took = "in " + durationText(taken);
    if (!options.shots.empty()) {
        std::fprintf(stderr, "velmorra: captured %s: %zu shot(s) as PNG, %s, %s\n",
                     options.output.c_str(), frames, sizeText(outputBytes()).c_str(), took.c_str());
        return;
    }
    // The length is what the written frames play for: 600 frames at 60 fps make 10 s.
    const double length = static_cast<double>(frames) / options.fps;
    const double speed = taken > 0.0 ? length / taken : 0.0;
    std::string tail;
    if (!video) {
        tail = "; " + options.output + "/" + frameListName + " lists them for ffmpeg";
    }
    std::fprintf(stderr,
                 "velmorra: captured %s: %s, %.2f s, %zu %sframes at %d fps, %s (%.2fx real "
                 "time)%s\n",
                 options.output.c_str(), sizeText(outputBytes()).c_str(), length, frames,
                 video ? "" : "PNG ", options.fps, took.c_str(), speed, tail.c_str());
}
