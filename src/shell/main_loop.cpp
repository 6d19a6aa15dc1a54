/*
 * Runs real-time play: starts the live clock, hides the cursor, and lets the frame loop take each
 * frame's time from the LiveClock, with any cut wait it asks for. A caught signal is turned into
 * the exit code.
 */
#include "shell/main_loop.h"

#include "frames/frame_loop.h"
#include "platform/interrupt.h"
#include "platform/window.h"

namespace {

// The first frame is drawn at 0, every later one at the clock's reading.
class PlayClock : public FrameClock {
public:
    explicit PlayClock(LiveClock& clock) : clock(clock) {}

    // The first frame skips the read, so it is drawn at time 0 with no wait.
    Frame next() override {
        const LiveRead read = started ? clock.read() : LiveRead{};
        started = true;
        return {read.time, false, true, read.waitMs};
    }

private:
    LiveClock& clock;
    bool started = false;
};

}  // namespace

int runMainLoop(LiveClock& clock, FrameStats* stats) {
    clock.start();
    hideCursor();
    PlayClock times(clock);
    FrameSink screen;
    runFrameLoop(times, screen, stats);
    return caughtSignal() != 0 ? interruptedExitCode(caughtSignal()) : 0;
}
