#pragma once

#include <vector>

#include "base/scene_time.h"

// Start-up: loading picture, music, every effect's build step and the overlay
// pictures, then the music starts. A failure to open the music ends the
// process with the sound library's message; a picture that fails to load is
// reported and the demo goes on.
//
// A live play also draws every scene once before the music starts
// (warmUpScenes), so that no scene's first frame comes late on its beat; a
// capture has no clock to be late for.
//
// A live start returns the scene times of the demo's cuts, listed while the
// loading picture is up, for the clock that holds cuts to their beats; a
// capture's start returns none.
enum class DemoStart { Live, Capture };
std::vector<SceneTime> startDemo(DemoStart start);

// Closes the music at exit, after the window is gone.
void shutdownDemo();
