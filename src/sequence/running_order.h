#pragma once

#include <array>

#include "base/scene_time.h"
#include "presentation/cut_keys.h"
#include "presentation/frame_dependent_state.h"

// The demo's running order without the drawing: the ten scene windows and
// what each scene shows at a time, so that the cut list (and the media
// generator with it) links no GL. The timeline (timeline.h) draws the same
// windows.

// A scene runs for every frame with lower < t < upper (both bounds exclusive,
// unsigned); its name is its scene function's.
struct SceneWindow {
    SceneTime lower;
    SceneTime upper;
    const char* name;
};

// Tested and drawn in this order. Only the credits and the first twist window
// overlap (10125 < t < 10651).
inline constexpr std::array<SceneWindow, 10> demoWindows = {{
    {0, 3560, "hearingScene"},
    {3650, 10651, "creditsScene"},
    {10125, 32000, "twistPillarScene"},
    {32000, 46000, "spikeScene"},
    {46157, 51503, "soyaScene"},
    {53312, 66518, "twistRoomScene"},
    {67522, 81511, "boxScene"},
    {81679, 88393, "spheresScene"},
    {88840, 109587, "tunnelScene"},
    {110150, 131027, "bitmapScene"},
}};

constexpr bool windowHolds(const SceneWindow& window, SceneTime t) {
    return window.lower < t && t < window.upper;
}

// What a window's scene shows at t, as far as cuts go: its shot's cut keys.
// Advances frames as a frame drawn at t would, drawing nothing.
using ShotKeysFunction = CutKeys (*)(SceneTime t, FrameDependentState& frames);

// Each window's shot keys, in the order of demoWindows.
extern const std::array<ShotKeysFunction, 10> demoShotKeys;

// Advances `frames` as a frame drawn at t advances them, drawing nothing.
void stepFrame(SceneTime t, FrameDependentState& frames);
