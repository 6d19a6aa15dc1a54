#include "base/scene_phase.h"
#include "base/time_tables.h"
#include "effects/bitmap_environment.h"

// The closing sheet's speed and picture at t, apart from the drawing
// (bitmap_environment.cpp), so that the cut list links without GL.

namespace {

// The closing pictures show from after this time on, the first until the
// table's first row.
constexpr SceneTime closingPicturesAfter = 117702;
constexpr HeldChange<int> closingPictureChanges[] = {
    {119478, 1}, {121253, 2}, {123031, 3}, {124804, 4}, {125693, 5},
    {126583, 6}, {127472, 7}, {128357, 8}, {129244, 9},
};

constexpr SceneTime slowDownAfter = 117236;
constexpr SceneTime slowDownBefore = 121000;

}  // namespace

BitmapShot bitmapShotAt(SceneTime t, float speedBefore) {
    float speed = speedBefore;
    if (slowDownAfter < t && t < slowDownBefore) {
        speed -= 0.5f;
    }
    speed = speed < 1.0f ? 1.0f : speed;
    const float phase = static_cast<float>(static_cast<double>(speed) * static_cast<double>(t) *
                                           static_cast<double>(scenePhaseFactor));
    const int picture = t > closingPicturesAfter ? heldValueAt(closingPictureChanges, t, 0) : -1;
    return {speed, phase, picture};
}

CutKeys BitmapShot::cutKeys() const {
    return {{}, closingPicture >= 0 ? CutKey{closingPicture} : noCutKey};
}

BitmapShot stepBitmap(SceneTime t, FrameDependentState& frames) {
    const BitmapShot shot = bitmapShotAt(t, frames.sheetSpeed);
    frames.sheetSpeed = shot.speed;
    return shot;
}
