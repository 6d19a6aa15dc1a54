#pragma once

#include "base/scene_time.h"
#include "frames/frame_stats.h"

// The one loop that draws the demo, in play and in a capture alike: a clock
// says which scene time comes next, renderFrame draws it, a sink takes the
// finished frame (a capture reads it back and writes it) and the loop shows
// it. presentFrame is called from here directly: the browser build yields to
// the page inside it, which it can only do through direct calls.

// One frame: its scene time, whether the sink writes it out (the frames a
// capture keeps; play writes none), and whether it is drawn and shown. A
// frame nobody sees (a capture's run-up to --from, the frames between shots)
// only steps the timeline's held values, so the frames drawn after it are the
// same as if every one had been drawn. A clock that wants the next picture
// later (play holds a cut back to its beat) gives a wait instead: the loop
// waits that long and asks the clock again.
struct Frame {
    SceneTime time;
    bool write;
    bool seen;
    double waitMs = 0.0;
};

// Where the scene times come from: the music as heard in play, the fixed
// frame step in a capture.
class FrameClock {
public:
    virtual ~FrameClock() = default;
    virtual Frame next() = 0;
    // True once the clock wants no further frame.
    virtual bool finished() const { return false; }
};

// Where a drawn frame goes before it is shown; play's sink only shows it.
class FrameSink {
public:
    virtual ~FrameSink() = default;
    // False when the frame could not be taken: the loop ends there, with the
    // frame not shown.
    virtual bool take(const Frame&) { return true; }
};

enum class LoopEnd {
    LastFrame,   // the first frame drawn after the demo's end, or the clock finished
    Stopped,     // Escape or a caught signal
    SinkFailed,  // the sink refused a frame
};

// Draws frames from clock into sink until the first frame drawn after the
// demo's end, the clock's last frame, Escape or a caught signal (checked
// after every frame, and before the first: an Escape during start-up draws
// nothing), or a frame the sink refuses. stats, when given, records every
// frame seen, measured from the loop's start.
LoopEnd runFrameLoop(FrameClock& clock, FrameSink& sink, FrameStats* stats);
