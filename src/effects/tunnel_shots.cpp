#include "base/scene_phase.h"
#include "base/time_tables.h"
#include "effects/tunnel.h"

// Where the tunnel's camera is at t, apart from the drawing (tunnel.cpp), so
// that the cut list links without GL.

namespace {

// The camera cuts: 0 until the first threshold.
constexpr HeldChange<SceneTime> offsetChanges[] = {
    {92750, 500},   {93722, 1500},  {94558, 500},   {97273, 2000},  {98145, 3500},
    {99919, 1500},  {100862, 3000}, {101677, 4500}, {102039, 3000}, {103007, 5000},
    {104377, 3500}, {105228, 2500}, {107035, 6500}, {108821, 2000}, {109151, 5500},
};

constexpr SceneTime zoomAfter = 107710;

}  // namespace

TunnelShot tunnelShotAt(SceneTime t) {
    const SceneTime offset = heldValueAt(offsetChanges, t, SceneTime{0});
    TunnelShot shot{offset, scenePhase(t + offset), std::nullopt};
    if (t > zoomAfter) {
        shot.fieldOfView = static_cast<float>(45.0 * (1.0 + (t - zoomAfter) * 0.001));
    }
    return shot;
}

CutKeys TunnelShot::cutKeys() const {
    return {{static_cast<int>(timeOffset)}, {}};
}
