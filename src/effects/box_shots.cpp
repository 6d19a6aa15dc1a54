#include "base/scene_phase.h"
#include "base/time_tables.h"
#include "effects/box.h"

// Where the box scene's camera is at t and the blob's shape it leaves, apart
// from the drawing (box.cpp), so that the cut list links without GL.

namespace {

// A faster orbit for a moment, then a steady one; the later windows set the
// value it already has, so the view cuts only twice.
constexpr TimeWindow<float> divisorWindows[] = {
    {71080, 71300, 1000.0f}, {72174, 73046, 1300.0f}, {74611, 74841, 1300.0f},
    {74927, 76407, 1300.0f}, {77512, 78175, 1300.0f}, {79286, 79947, 1300.0f},
};

}  // namespace

SphereDeformation blobDeformation(float phase) {
    return {0.5f, 0.3f, 0.2f, 0.7f, phase, true};
}

BoxShot boxShotAt(SceneTime t, float orbitDivisorBefore) {
    const TimeWindow<float>* window = windowHolding(divisorWindows, t);
    const float divisor = window != nullptr ? window->value : orbitDivisorBefore;
    return {divisor, scenePhase(t), static_cast<float>(t) / divisor};
}

CutKeys BoxShot::cutKeys() const {
    // The divisors are whole numbers.
    return {{static_cast<int>(orbitDivisor)}, {}};
}

BoxShot stepBox(SceneTime t, FrameDependentState& frames) {
    const BoxShot shot = boxShotAt(t, frames.boxOrbitDivisor);
    frames.boxOrbitDivisor = shot.orbitDivisor;
    frames.sphereTable = {SphereTableShape::Kind::Deformed, blobDeformation(shot.phase)};
    return shot;
}
