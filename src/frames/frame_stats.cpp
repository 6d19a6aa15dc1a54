/*
 * Records one millisecond time per presented frame and turns the list into a stderr report. start
 * takes the counter, and each framePresented stores the counter delta since the previous present
 * with its scene time; start must run first, or the first delta counts from zero at one count per
 * millisecond. report gives an overall line, then a table with one row per timeline row and one
 * for frames in none.
 */
#include "frames/frame_stats.h"

#include <algorithm>
#include <cinttypes>
#include <cmath>
#include <cstdarg>
#include <cstdio>

#include "platform/clock.h"
#include "sequence/timeline.h"

namespace {

// Enough for the whole demo at well over 900 frames per second; beyond that
// the vector grows as usual.
constexpr size_t reservedFrames = size_t{1} << 17;

void appendLine(std::string& text, const char* format, ...) __attribute__((format(printf, 2, 3)));

void appendLine(std::string& text, const char* format, ...) {
    // A longer line is cut at 255 characters by vsnprintf.
    char line[256];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(line, sizeof line, format, arguments);
    va_end(arguments);
    text += line;
    text += '\n';
}

void appendSceneLine(std::string& text, const SceneFrameTimes& scene) {
    char window[48] = "";
    // An upper bound of 0 leaves the window column blank, as for the "(no scene)" entry.
    if (scene.upper != 0) {
        std::snprintf(window, sizeof window, "%" PRIu32 " < t < %" PRIu32, scene.lower,
                      scene.upper);
    }
    const FrameTimeSummary& s = scene.times;
    // A scene without frames prints only its count, since every other figure would be zero.
    if (s.frames == 0) {
        appendLine(text, "  %-17s %-19s %6zu", scene.name, window, s.frames);
        return;
    }
    appendLine(text, "  %-17s %-19s %6zu %9.1f %10.2f %8.2f %11.2f", scene.name, window, s.frames,
               s.framesPerSecond, s.medianMs, s.percentile99Ms, s.longestMs);
}

}  // namespace

FrameTimeSummary summariseFrameTimes(std::vector<double>& frameMs) {
    FrameTimeSummary summary;
    const size_t n = frameMs.size();
    if (n == 0) {
        return summary;
    }
    std::sort(frameMs.begin(), frameMs.end());
    summary.frames = n;
    for (double ms : frameMs) {
        summary.totalMs += ms;
    }
    // For example 4 frames summing to 50 ms give 1000 * 4 / 50 = 80 frames per second; a zero
    // total gives 0 instead of dividing by zero.
    summary.framesPerSecond = summary.totalMs > 0.0 ? 1000.0 * n / summary.totalMs : 0.0;
    summary.medianMs = n % 2 == 1 ? frameMs[n / 2] : (frameMs[n / 2 - 1] + frameMs[n / 2]) / 2.0;
    // Nearest rank ceil(0.99 n), counted in integers so 100 frames give rank 99.
    const size_t rank = (99 * n + 99) / 100;
    // rank is at least 1 because n > 0, so rank - 1 stays in range; 101 frames give rank 100.
    summary.percentile99Ms = frameMs[rank - 1];
    summary.longestMs = frameMs.back();
    return summary;
}

FrameStats::FrameStats() {
    recorded.reserve(reservedFrames);
}

void FrameStats::start() {
    countsPerMs = static_cast<double>(performanceFrequency()) / 1000.0;
    lastCount = performanceCounter();
}

void FrameStats::framePresented(SceneTime t) {
    const int64_t now = performanceCounter();
    // Counter ticks over ticks per millisecond: at a frequency of 1,000,000, a delta of 16,667
    // ticks records 16.667 ms.
    record(t, static_cast<double>(now - lastCount) / countsPerMs);
    lastCount = now;
}

void FrameStats::record(SceneTime t, double frameMs) {
    recorded.push_back({t, frameMs});
}

FrameTimeSummary FrameStats::overall() const {
    std::vector<double> times;
    times.reserve(recorded.size());
    for (const Frame& frame : recorded) {
        times.push_back(frame.ms);
    }
    return summariseFrameTimes(times);
}

std::vector<SceneFrameTimes> FrameStats::perScene() const {
    std::vector<SceneFrameTimes> scenes;
    std::vector<double> times;
    times.reserve(recorded.size());
    for (const TimelineRow& row : DemoTimeline) {
        times.clear();
        for (const Frame& frame : recorded) {
            // Each row is checked on its own, so overlapping rows share frames and the scene
            // counts can add up to more than the total.
            if (rowRuns(row, frame.t)) {
                times.push_back(frame.ms);
            }
        }
        scenes.push_back({row.name, row.lower, row.upper, summariseFrameTimes(times)});
    }
    times.clear();
    for (const Frame& frame : recorded) {
        // A second pass gathers the frames that match no row for the trailing "(no scene)" entry.
        bool inAnyRow = std::any_of(DemoTimeline.begin(), DemoTimeline.end(),
                                    [&](const TimelineRow& row) { return rowRuns(row, frame.t); });
        if (!inAnyRow) {
            times.push_back(frame.ms);
        }
    }
    scenes.push_back({"(no scene)", 0, 0, summariseFrameTimes(times)});
    return scenes;
}

std::string FrameStats::report() const {
    std::string text;
    const FrameTimeSummary all = overall();
    appendLine(text,
               "velmorra: stats: %zu frames drawn in %.3f s, %.1f frames/s; frame time median "
               "%.2f ms, 99th percentile %.2f ms, longest %.2f ms",
               all.frames, all.totalMs / 1000.0, all.framesPerSecond, all.medianMs,
               all.percentile99Ms, all.longestMs);
    appendLine(text, "  %-17s %-19s %6s %9s %10s %8s %11s", "scene", "window (ms)", "frames",
               "frames/s", "median ms", "p99 ms", "longest ms");
    for (const SceneFrameTimes& scene : perScene()) {
        appendSceneLine(text, scene);
    }
    return text;
}
