#include "capture/capture_loop.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <vector>

#include "base/media_names.h"
#include "capture/capture_progress.h"
#include "capture/capture_schedule.h"
#include "capture/frame_writer.h"
#include "frames/frame_loop.h"
#include "platform/interrupt.h"
#include "platform/program_directory.h"
#include "platform/signal_name.h"
#include "platform/window.h"

namespace {

// What a capture ended by a signal left behind. A signal that came after the
// last frame was handed over has let the writer finish: the output is whole
// unless a further signal stopped the encoder.
std::string interruptedMessage(const CaptureOptions& options, std::optional<SceneTime> lastWritten,
                               bool completed, bool finished, const std::string& finishing) {
    const std::string signal = signalName(caughtSignal());
    if (completed) {
        // Every frame was handed over: nothing was cut short by the signal
        // itself, only, at a further one, the encoder's finishing.
        return signal + " came after the last frame; " +
               (finished ? options.output + " is complete" : finishing);
    }
    const std::string where =
        lastWritten ? std::to_string(*lastWritten) + " ms" : "the start, before any frame";
    const std::string head = "capture interrupted by " + signal + " at " + where + "; ";
    if (!finished) {
        return head + finishing;
    }
    return head + options.output + " holds the frames up to there";
}

// Reads back the frames the schedule keeps and hands them to the writer, and
// says how far the capture has come.
class CaptureSink : public FrameSink {
public:
    CaptureSink(const CaptureOptions& options, FrameWriter& writer, std::string& message)
        : progress(options), options(options), writer(writer), message(message) {}

    bool take(const Frame& frame) override {
        last = frame.time;
        if (frame.write) {
            readBackBuffer(options.width, options.height, pixels);
            if (!writer.write(frame.time, pixels, message)) {
                writeFailed = caughtSignal() == 0;
                return false;
            }
            lastWritten = frame.time;
        }
        progress.frameDone(frame.time, frame.write);
        return true;
    }

    CaptureProgress progress;
    SceneTime last = 0;
    std::optional<SceneTime> lastWritten;
    bool writeFailed = false;

private:
    const CaptureOptions& options;
    FrameWriter& writer;
    std::string& message;
    std::vector<uint8_t> pixels;
};

}  // namespace

int runCaptureLoop(const CaptureOptions& options, FrameStats* stats, std::string& message) {
    std::unique_ptr<FrameWriter> writer = makeFrameWriter(options, dataPath(media::music));
    if (!writer->open(message)) {
        return 1;
    }
    CaptureSchedule schedule(options);
    CaptureSink sink(options, *writer, message);
    // Every frame asked for was handed to the writer.
    const bool completed = runFrameLoop(schedule, sink, stats) == LoopEnd::LastFrame;
    sink.progress.stop();
    std::string finishing;
    const bool finished = writer->finish(finishing);
    if (caughtSignal() != 0) {
        message = interruptedMessage(options, sink.lastWritten, completed, finished, finishing);
        return interruptedExitCode(caughtSignal());
    }
    if (!finished) {
        // The writer's last word names the failed write too.
        message = finishing;
        if (!sink.lastWritten && !sink.writeFailed) {
            message += " (at " + std::to_string(options.fps) +
                       " fps no frame time lies within --from and --to)";
        }
        return 1;
    }
    if (sink.writeFailed) {
        return 1;
    }
    sink.progress.summarise();
    if (schedule.shotsLeft() > 0) {
        std::fprintf(stderr, "velmorra: %zu shot(s) lie after the end of the demo\n",
                     schedule.shotsLeft());
    }
    return 0;
}
