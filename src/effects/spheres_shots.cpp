#include <cmath>

#include "base/scene_phase.h"
#include "base/time_tables.h"
#include "effects/spheres.h"

// Where the spheres scene's camera is at t, apart from the drawing
// (spheres.cpp), so that the cut list links without GL.

namespace {

// The camera distance inside the five zoom windows; 5 outside them.
constexpr TimeWindow<float> zoomWindows[] = {
    {82635, 82735, 2.5f}, {84397, 84497, 2.5f}, {85276, 85376, 2.5f},
    {86246, 86346, 2.5f}, {87944, 88044, 2.5f},
};

}  // namespace

SpheresShot spheresShotAt(SceneTime t) {
    const TimeWindow<float>* window = windowHolding(zoomWindows, t);
    return {scenePhase(t), window != nullptr ? window->value : 5.0f};
}

CutKeys SpheresShot::cutKeys() const {
    // The distances are whole tenths.
    return {{static_cast<int>(std::lround(cameraDistance * 10.0f))}, {}};
}

SpheresShot stepSpheres(SceneTime t, FrameDependentState& frames) {
    frames.sphereTable = {SphereTableShape::Kind::Rest, {}};
    return spheresShotAt(t);
}
