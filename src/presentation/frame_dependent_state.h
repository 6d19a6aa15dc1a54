#pragma once

#include "gfx/sphere.h"

// The values that depend on how many frames were drawn rather than on t
// alone, as the frames drawn so far leave them: a window sets them only if a
// frame falls inside it. The timeline keeps the one the demo plays and hands
// it to every scene; whoever steps the scenes without drawing them (the cut
// list, a capture on its way to its first frame) carries one of its own.

// The box's camera orbit divisor before the first box frame.
inline constexpr float boxStartOrbitDivisor = 1500.0f;
// The closing sheet's speed before its first frame.
inline constexpr float bitmapStartSpeed = 20.0f;

struct FrameDependentState {
    // Turns scene time into the box camera's angle; set by its divisor windows.
    float boxOrbitDivisor = boxStartOrbitDivisor;
    // Falls by 0.5 in every frame drawn inside the slow-down window.
    float sheetSpeed = bitmapStartSpeed;
    // The shape the last sphere frame left in the shared sphere table, which
    // the box draws its blob from in the next frame.
    SphereTableShape sphereTable;
};
