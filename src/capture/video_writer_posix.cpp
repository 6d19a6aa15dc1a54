#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <thread>

#include "capture/encoder_arguments.h"
#include "capture/encoder_progress.h"
#include "capture/frame_writer.h"
#include "capture/pipe_feeder.h"
#include "capture/shortened_period.h"
#include "capture/video_container.h"
#include "platform/interrupt.h"
#include "platform/output_files.h"
#include "platform/process.h"
#include "platform/signal_name.h"

namespace fs = std::filesystem;

namespace {

using SteadyClock = std::chrono::steady_clock;

// How long an encoder may go without progress (taking no frame, spending no
// CPU time, writing nothing) before it is stopped. VELMORRA_ENCODER_WATCHDOG_MS shortens it for
// the tests of a stuck encoder and is read for nothing else.
std::chrono::milliseconds encoderWatchdog() {
    return shortenedPeriod("VELMORRA_ENCODER_WATCHDOG_MS", std::chrono::milliseconds{30000});
}
std::string seconds(std::chrono::milliseconds span) {
    char text[32];
    std::snprintf(text, sizeof text, "%g s", static_cast<double>(span.count()) / 1000.0);
    return text;
}

// Pipes raw RGB frames into ffmpeg, which flips, encodes and muxes them into
// a temporary file beside the output. The file takes the output's name only
// once ffmpeg has finished it: a whole capture, or the playable prefix of an
// interrupted one. Anything else removes the temporary file and leaves the
// output's name as it was.
class VideoWriter : public FrameWriter {
public:
    VideoWriter(const CaptureOptions& options, const std::string& musicPath)
        : options(options), musicPath(musicPath), watchdog(encoderWatchdog()) {}

    ~VideoWriter() override {
        feeder.reset();
        stopEncoder();
        removeTemporary();
    }

    bool open(std::string& error) override {
        if (!programOnPath("ffmpeg")) {
            error =
                "ffmpeg was not found; install it (apt-get install ffmpeg) or capture PNG "
                "pictures into a directory instead";
            return false;
        }
        if (!outputMayBeWritten(error)) {
            return false;
        }
        const fs::path output(options.output);
        temporary = createTemporaryFile(output.parent_path().string(), "capture",
                                        output.extension().string(), error);
        if (temporary.empty()) {
            error = "cannot write " + options.output + ": " + error;
            return false;
        }
        ChildProcess started;
        if (!startChildProcess(encoderArguments(options, temporary, musicPath,
                                                access(musicPath.c_str(), R_OK) == 0),
                               started, error)) {
            error = "cannot start ffmpeg: " + error;
            return false;
        }
        encoder = started.id;
        group = encoder;
        input = started.input;
        auto progress = std::make_shared<EncoderProgress>(encoder, temporary);
        feeder = std::make_unique<PipeFeeder>(input, watchdog, caughtSignalCount,
                                              [progress] { return progress->wrote(); });
        return true;
    }

    bool write(SceneTime, const std::vector<uint8_t>& rgb, std::string& error) override {
        switch (feeder->push(rgb)) {
            case PipeFeeder::Push::Queued:
                ++frames;
                return true;
            case PipeFeeder::Push::Stalled:
                problem = stalledProblem();
                break;
            case PipeFeeder::Push::Failed:
                problem = "ffmpeg stopped taking frames";
                break;
            case PipeFeeder::Push::Interrupted:
                break;
        }
        error = problem;
        return false;
    }

    bool finish(std::string& error) override {
        const bool ended = endEncoder();
        const bool wrote = ended && exitedCleanly && frames > 0 && isFinishedVideo(temporary);
        if (ended && !problem.empty()) {
            // The cause is in ffmpeg's own lines above; this says how it ended.
            problem += " (" + exitText + ")";
        } else if (problem.empty() && !wrote) {
            problem = frames == 0     ? "no frame was written"
                      : exitedCleanly ? "ffmpeg exited without writing a readable video"
                      : exitedByStatus
                          ? "ffmpeg failed to write " + options.output + " (" + exitText + ")"
                          : exitText;
        }
        if (!wrote) {
            removeTemporary();
            error = problem + "; " + outputLeftAlone();
            return false;
        }
        // A failed run takes only a free name; a finished or interrupted one
        // replaces an earlier file when --force asks for it.
        const bool replace = options.force && (problem.empty() || caughtSignal() != 0);
        std::string placing;
        const Placed placed = putInPlace(temporary, options.output, replace, placing);
        if (placed != Placed::Done) {
            removeTemporary();
            error = (problem.empty() ? "" : problem + "; ") +
                    (placed == Placed::NameTaken
                         ? options.output +
                               " appeared while this capture ran; it was left alone and this "
                               "capture was dropped"
                         : placing);
            return false;
        }
        temporary.clear();
        if (problem.empty()) {
            return true;
        }
        error = problem + "; " + options.output + " holds the frames ffmpeg took";
        return false;
    }

private:
    // Refuses a directory, an existing output unless --force, and a name the
    // file system cannot hold (too long, a file where a directory should be),
    // which would otherwise show only after the whole encode. The file itself
    // is only replaced once the new one is complete.
    bool outputMayBeWritten(std::string& error) {
        struct stat status {};
        if (lstat(options.output.c_str(), &status) != 0) {
            if (errno != ENOENT) {
                error = "cannot write " + options.output + ": " + std::strerror(errno);
                return false;
            }
        } else {
            if (S_ISDIR(status.st_mode)) {
                error = options.output + " is a directory";
                return false;
            }
            if (!options.force) {
                error = options.output + " already exists; add --force to replace it";
                return false;
            }
        }
        return true;
    }

    std::string outputLeftAlone() const {
        struct stat status {};
        return lstat(options.output.c_str(), &status) == 0 ? options.output + " was left as it was"
                                                           : "no " + options.output + " was made";
    }

    // Closes the input once the queued frames are in, then waits for ffmpeg
    // to exit for as long as it makes progress. The signal that ended the
    // capture, if one did, has been honoured by ending it; only a further
    // one stops the encoder early. False when it was stopped; problem then
    // says why.
    bool endEncoder() {
        constexpr int honoured = 1;
        const PipeFeeder::Push fed = feeder->close(honoured);
        feeder.reset();
        closePipe(input);
        input = -1;
        if (fed == PipeFeeder::Push::Stalled && problem.empty()) {
            problem = stalledProblem();
        }
        if (fed == PipeFeeder::Push::Stalled || fed == PipeFeeder::Push::Interrupted) {
            return stopEncoder(secondSignalProblem);
        }
        EncoderProgress progress(encoder, temporary);
        const std::chrono::milliseconds look = std::min(watchdog / 4, lookStep);
        SteadyClock::time_point lastProgress = SteadyClock::now();
        SteadyClock::time_point lastLook = lastProgress;
        for (;;) {
            ChildEnd end;
            if (childEnded(encoder, end)) {
                encoder = -1;
                recordExit(end);
                // What the encoder left running (a wrapper's background job)
                // must not go on writing beside the output.
                killGroup();
                return true;
            }
            const SteadyClock::time_point now = SteadyClock::now();
            if (caughtSignalCount() > honoured) {
                return stopEncoder(secondSignalProblem);
            }
            if (now - lastLook >= look) {
                lastLook = now;
                if (progress.advanced()) {
                    lastProgress = now;
                }
            }
            if (now - lastProgress > watchdog) {
                return stopEncoder("ffmpeg made no progress for " + seconds(watchdog) +
                                   " after its input closed and was stopped");
            }
            std::this_thread::sleep_for(PipeFeeder::pollStep / 5);
        }
    }

    void recordExit(const ChildEnd& end) {
        exitedByStatus = end.seen && end.exited;
        exitedCleanly = exitedByStatus && end.status == 0;
        if (exitedByStatus) {
            exitText = "ffmpeg exited with status " + std::to_string(end.status);
        } else if (end.seen && end.overFileSizeLimit) {
            // Its write past the file-size limit (ulimit -f) raised the signal.
            exitText = "ffmpeg could not write " + options.output + ": " + std::strerror(EFBIG);
        } else if (end.seen && end.signal != 0) {
            exitText = "ffmpeg was killed by " + signalName(end.signal);
        } else {
            exitText = "ffmpeg ended unseen";
        }
    }

    // Kills every process of the encoder's group and reaps the encoder.
    // Returns false, for endEncoder; problem gets why unless it says so already.
    bool stopEncoder(const std::string& why = "") {
        if (problem.empty()) {
            problem = why;
        }
        if (encoder > 0) {
            killGroup();
            waitForChild(encoder);
            encoder = -1;
        }
        return false;
    }

    void killGroup() const {
        if (group > 0) {
            killProcessGroup(group);
        }
    }

    std::string stalledProblem() const {
        return "ffmpeg took no frame for " + seconds(watchdog) + " and was stopped";
    }

    void removeTemporary() {
        if (!temporary.empty()) {
            unlink(temporary.c_str());
            temporary.clear();
        }
    }

    static constexpr const char* secondSignalProblem =
        "ffmpeg was stopped by a second signal before it finished";
    static constexpr std::chrono::milliseconds lookStep{1000};

    CaptureOptions options;
    std::string musicPath;
    std::chrono::milliseconds watchdog;
    std::string temporary;  // ffmpeg's output until it is complete
    int encoder = -1;       // -1 once reaped
    int group = -1;         // the encoder's process group, which outlives its reaping
    int input = -1;
    std::unique_ptr<PipeFeeder> feeder;
    size_t frames = 0;
    bool exitedByStatus = false;
    bool exitedCleanly = false;
    std::string exitText = "ffmpeg did not end";
    std::string problem;  // what went wrong, for the final message
};

}  // namespace

std::unique_ptr<FrameWriter> makeVideoWriter(const CaptureOptions& options,
                                             const std::string& musicPath) {
    return std::make_unique<VideoWriter>(options, musicPath);
}
