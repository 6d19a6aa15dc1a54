#pragma once

#include <array>

// The part of a scene's shot that cuts when it changes: where the camera is
// (a jump is a camera cut) and which pictures lie on top (a change replaces
// them at once). Each is a key of up to three small integers that stays the
// same for as long as that part of the picture does: a camera by its table
// value in whole units, pictures by their indices, one per layer. What moves
// smoothly from frame to frame (a sliding look-at point, a widening view, a
// sheet slowing down) is left out.
using CutKey = std::array<int, 3>;

struct CutKeys {
    CutKey camera{};
    CutKey pictures{};
};

// The key of a camera or picture the shot does not show.
inline constexpr CutKey noCutKey = {-1, -1, -1};
