#include "base/time_tables.h"
#include "effects/twist.h"

// What the twist scenes show at t, apart from the drawing (twist.cpp), so that
// the cut list links without GL.

namespace {

// The machine pictures show from after this time on, over the pillar; the
// first until the table's first row.
constexpr SceneTime machinePicturesAfter = 10654;
constexpr HeldChange<int> machinePictureChanges[] = {
    {11126, 1}, {12011, 2}, {12900, 3}, {13788, 4}, {14214, 5},
    {14678, 6}, {15343, 7}, {16452, 8}, {17341, 9},
};

// The cuts of the room camera. The row from 58817 holds for the single frame
// t = 58818 only.
constexpr HeldChange<float> roomCameraChanges[] = {
    {53607, 2000.0f},  {53867, 1000.0f},  {54087, 2000.0f},  {54525, 3000.0f},  {54737, 4000.0f},
    {55083, 5000.0f},  {55308, 1000.0f},  {55407, 3000.0f},  {55648, 4000.0f},  {55858, 5000.0f},
    {56178, 6000.0f},  {56295, 4000.0f},  {56397, 6000.0f},  {56825, 7000.0f},  {57164, 8000.0f},
    {57428, 4000.0f},  {57576, 9000.0f},  {57749, 10000.0f}, {57912, 7000.0f},  {58101, 11000.0f},
    {58111, 9000.0f},  {58298, 11000.0f}, {58817, 12000.0f}, {58818, 12310.0f}, {58969, 14000.0f},
    {59193, 12000.0f}, {59208, 11000.0f}, {59411, 13000.0f}, {60082, 10000.0f}, {60133, 11000.0f},
    {60193, 6000.0f},  {60297, 15000.0f}, {60410, 16000.0f}, {60639, 17000.0f}, {61197, 18000.0f},
    {61638, 19000.0f}, {62188, 18000.0f}, {62414, 14000.0f}, {62965, 10000.0f}, {63957, 7000.0f},
    {64529, 3000.0f},  {64749, 1000.0f},  {65728, 500.0f},
};

constexpr TimeWindow<PillarView> pillarWindows[] = {
    // The first row's look-at point slides; its centreX is computed from t.
    {17777, 19340, {0.0f, 19.0f}},        {19340, 19597, {0.0f, 10.0f}},
    {19597, 21119, {0.0f, 39.0f}},        {21119, 21375, {0.0f, 25.0f}},
    {21375, 22771, {0.0f, 69.0f}},        {22771, 23148, {0.0f, 10.0f}},
    {23148, openToTheEnd, {0.0f, 19.0f}},
};

// The late pictures lie over the machine picture inside 25334 < t < 30664:
// the first of them wherever none of the windows below holds t.
constexpr SceneTime latePicturesAfter = 25334;
constexpr SceneTime latePicturesBefore = 30664;
constexpr TimeWindow<int> latePictureWindows[] = {
    {25997, 27111, 1}, {27111, 27777, 2}, {27777, 28440, 3},
    {28440, 28889, 4}, {28889, 29549, 5}, {29549, openToTheEnd, 6},
};

constexpr TimeWindow<int> roomCutoutWindows[] = {
    {53743, 54637, 0}, {55519, 55858, 1}, {57304, 58192, 2}, {59084, 60860, 3},
    {61748, 62637, 4}, {62965, 64413, 5}, {65300, 66191, 6},
};

}  // namespace

TwistPillarShot twistPillarShotAt(SceneTime t) {
    TwistPillarShot shot{std::nullopt, -1, -1};
    if (const TimeWindow<PillarView>* window = windowHolding(pillarWindows, t)) {
        shot.view = window->value;
        if (window == &pillarWindows[0]) {
            shot.view->centreX = static_cast<float>((19340.0 - t) * 0.002);
        }
    }
    if (t > machinePicturesAfter) {
        shot.machinePicture = heldValueAt(machinePictureChanges, t, 0);
    }
    if (latePicturesAfter < t && t < latePicturesBefore) {
        const TimeWindow<int>* window = windowHolding(latePictureWindows, t);
        shot.latePicture = window != nullptr ? window->value : 0;
    }
    return shot;
}

CutKeys TwistPillarShot::cutKeys() const {
    // The eye depths are whole units.
    return {view ? CutKey{static_cast<int>(view->eyeDepth)} : noCutKey,
            {machinePicture, latePicture}};
}

TwistRoomShot twistRoomShotAt(SceneTime t) {
    const TimeWindow<int>* window = windowHolding(roomCutoutWindows, t);
    return {heldValueAt(roomCameraChanges, t, 0.0f), window != nullptr ? window->value : -1};
}

CutKeys TwistRoomShot::cutKeys() const {
    // The camera offsets are whole units.
    return {{static_cast<int>(cameraOffset)}, cutout >= 0 ? CutKey{cutout} : noCutKey};
}
