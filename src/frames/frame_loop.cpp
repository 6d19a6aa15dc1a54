/*
 * Runs the one draw loop: each pass asks the clock for a frame, waits if told to, draws or skips
 * it, hands it to the sink, presents seen frames and then checks whether to end.
 */
#include "frames/frame_loop.h"

#include "platform/interrupt.h"
#include "platform/window.h"
#include "sequence/timeline.h"

namespace {

bool stopAsked() {
    return lastKey == escapeKey || caughtSignal() != 0;
}

}  // namespace

LoopEnd runFrameLoop(FrameClock& clock, FrameSink& sink, FrameStats* stats) {
    if (stats != nullptr) {
        stats->start();
    }
    if (stopAsked()) {
        return LoopEnd::Stopped;
    }
    for (;;) {
        Frame frame = clock.next();
        if (frame.waitMs > 0.0) {
            waitBeforeDrawing(frame.waitMs);
            // The clock is asked again after the wait, and this second answer is drawn whatever
            // wait it carries.
            frame = clock.next();
        }
        if (frame.seen) {
            renderFrame(frame.time);
        } else {
            skipFrame(frame.time);
        }
        // A refusal returns before presentFrame, so the refused frame is neither shown nor counted
        // in stats.
        if (!sink.take(frame)) {
            return LoopEnd::SinkFailed;
        }
        if (frame.seen) {
            presentFrame();
            if (stats != nullptr) {
                stats->framePresented(frame.time);
            }
        }
        // The first frame drawn after the end is the last one.
        if (frame.time > demoEndTime || clock.finished()) {
            return LoopEnd::LastFrame;
        }
        if (stopAsked()) {
            return LoopEnd::Stopped;
        }
    }
}
