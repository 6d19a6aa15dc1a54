#include "base/scene_phase.h"
#include "base/time_tables.h"
#include "effects/spike.h"

// Where the spike flight's camera is at t, apart from the drawing (spike.cpp),
// so that the cut list links without GL.

namespace {

// The jumps of the flight; none until the first row.
constexpr HeldChange<int> spikeTimeChanges[] = {
    {32331, 500},   {32542, 1000},  {32775, 1500},  {33210, 3000},  {33447, 1000},  {34599, 2500},
    {34892, 1500},  {34994, 4000},  {35104, 4500},  {35544, 5000},  {35882, 3500},  {36095, 6000},
    {36318, 5500},  {36763, 7000},  {36993, 6000},  {37320, 7500},  {37874, 8000},  {38103, 9500},
    {38431, 8000},  {38532, 7000},  {38620, 4000},  {39104, 9000},  {39425, 8000},  {39674, 9500},
    {39879, 6000},  {40325, 8000},  {40511, 9000},  {41193, 10000}, {41413, 10500}, {41561, 9000},
    {42648, 11000}, {42979, 11500}, {43191, 11000}, {43421, 12500}, {43865, 11500}, {44080, 10500},
    {44432, 13000}, {44740, 11000}, {44979, 12500}, {45198, 14000},
};

}  // namespace

unsigned wrapCameraDepth(int64_t d) {
    while (d < 0) {
        d = 32000 - d;
    }
    if (d > 32000) {
        d = (d - 1) % 32000 + 1;
    }
    return static_cast<unsigned>(d);
}

unsigned spikeCameraDepth(SceneTime shifted) {
    // Wide enough that doubling any shifted time cannot overflow.
    return wrapCameraDepth(2 * static_cast<int64_t>(shifted) - 64000);
}

SpikeShot spikeShotAt(SceneTime t) {
    const int offset = heldValueAt(spikeTimeChanges, t, 0);
    const SceneTime shifted = t + static_cast<SceneTime>(offset);
    return {offset, spikeCameraDepth(shifted), scenePhase(shifted)};
}

CutKeys SpikeShot::cutKeys() const {
    return {{timeOffset}, {}};
}
