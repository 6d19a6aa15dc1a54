#pragma once

#include "frames/frame_stats.h"
#include "shell/live_clock.h"

// Real-time play: draws and presents at the live clock's times until Escape,
// the first frame drawn after the demo's end, or a caught signal. Skipped when
// Escape came during start-up. The clock is started here, so call this right
// after the music was started. stats, when given, records every presented
// frame. Returns the exit code: 0, or 128 + the signal number.
int runMainLoop(LiveClock& clock, FrameStats* stats);
