#pragma once

#include <array>

#include "base/scene_time.h"
#include "presentation/cut_keys.h"
#include "presentation/frame_dependent_state.h"
#include "sequence/running_order.h"

// One scene of the running order: called with the absolute scene time t for
// every frame with lower < t < upper (both bounds exclusive, unsigned), and
// the held values the frames drawn so far left, which it advances.
using SceneFunction = void (*)(SceneTime t, FrameDependentState& frames);

// A scene drawn from t alone, as a row calls it.
template <void (*scene)(SceneTime)>
void sceneOfT(SceneTime t, FrameDependentState&) {
    scene(t);
}

struct TimelineRow {
    SceneTime lower;
    SceneTime upper;
    SceneFunction scene;
    const char* name;
};

// The whole running order with its scenes: the windows of demoWindows, tested
// and drawn in that order.
extern const std::array<TimelineRow, 10> DemoTimeline;

constexpr bool rowRuns(const TimelineRow& row, SceneTime t) {
    return row.lower < t && t < row.upper;
}

// Which of the two grain pictures lies over the frame at t: 0 on even
// milliseconds, 1 on odd ones.
constexpr int noisePictureIndex(SceneTime t) {
    return static_cast<int>(t % 2);
}

// Draws the whole frame for scene time t: clears, runs every scene whose
// window holds t, and lays the grain over it. Allocates nothing. The held
// values the scenes read and advance are the timeline's own.
void renderFrame(SceneTime t);

// Draws the first frame of every scene, one over another, into a corner of the
// back buffer and then puts the held values back as they were: the drivers
// compile the shaders and place the textures each scene first needs here,
// rather than in the frame that opens the scene on its beat. The frames drawn
// after it are the same as without it.
void warmUpScenes();

// Advances the timeline's held values as renderFrame(t) would, drawing
// nothing: frames nobody sees (a capture's run-up to its first written frame)
// cost no drawing, and the frames drawn after them are the same as if every
// one had been drawn.
void skipFrame(SceneTime t);
