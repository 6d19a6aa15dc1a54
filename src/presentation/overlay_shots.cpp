#include "base/time_tables.h"
#include "presentation/overlay_scenes.h"

// Which picture each overlay-only scene shows at t, apart from the drawing
// (overlay_scenes.cpp), so that the cut list links without GL.

namespace {

// A group of credits pictures: inside lower < t < upper the four pictures are
// shown in turn, each in its own window between the marks (the marks
// themselves show nothing), then until the stretch ends one of the four is
// picked by t mod 4 every frame.
struct CreditsStretch {
    CreditsGroup group;
    SceneTime lower;
    SceneTime upper;
    SceneTime marks[4];
};

constexpr CreditsStretch flickeringStretches[] = {
    {CreditsGroup::Code, 3650, 5448, {3900, 4462, 4795, 5015}},
    {CreditsGroup::Gfx, 5448, 7237, {5685, 6240, 6573, 6795}},
    {CreditsGroup::Msx, 7237, 8996, {7461, 8015, 8348, 8571}},
};

// The pause stretch shows its first picture, then its second from 9239
// inclusive to 10124, then nothing.
constexpr SceneTime pauseLower = 8996;
constexpr SceneTime pauseUpper = 10651;
constexpr SceneTime pauseSecondFrom = 9239;
constexpr SceneTime pauseEnd = 10125;
constexpr SceneTime bandLower = 9791;

// The soya pictures after the first, each in its window; the first shows
// outside them, also at the switching milliseconds.
constexpr TimeWindow<int> soyaWindows[] = {
    {46651, 47537, 1}, {47537, 48426, 2}, {48426, 49308, 3},
    {49308, 50198, 4}, {50198, 51087, 5}, {51087, openToTheEnd, 6},
};

CreditsPicture pictureOfStretch(const CreditsStretch& stretch, SceneTime t) {
    const SceneTime* m = stretch.marks;
    if (t < m[0]) {
        return {stretch.group, 0};
    }
    for (int i = 1; i < 4; ++i) {
        if (m[i - 1] < t && t < m[i]) {
            return {stretch.group, i};
        }
    }
    if (t > m[3]) {
        return {stretch.group, static_cast<int>(t % 4)};
    }
    return {};
}

CreditsPicture creditsPictureAt(SceneTime t) {
    for (const CreditsStretch& stretch : flickeringStretches) {
        if (stretch.lower < t && t < stretch.upper) {
            return pictureOfStretch(stretch, t);
        }
    }
    if (pauseLower < t && t < pauseUpper) {
        if (t < pauseSecondFrom) {
            return {CreditsGroup::Pause, 0};
        }
        if (t < pauseEnd) {
            return {CreditsGroup::Pause, 1};
        }
    }
    return {};
}

bool creditsBandBlanked(SceneTime t) {
    return bandLower < t && t < pauseEnd;
}

}  // namespace

HearingShot hearingShotAt(SceneTime t) {
    return {static_cast<int>(t % 2)};
}

CutKeys HearingShot::cutKeys() const {
    return {{}, {picture}};
}

CreditsShot creditsShotAt(SceneTime t) {
    return {creditsPictureAt(t), creditsBandBlanked(t)};
}

CutKeys CreditsShot::cutKeys() const {
    return {{}, {static_cast<int>(picture.group), picture.index, bandBlanked ? 1 : 0}};
}

SoyaShot soyaShotAt(SceneTime t) {
    const TimeWindow<int>* window = windowHolding(soyaWindows, t);
    return {window != nullptr ? window->value : 0};
}

CutKeys SoyaShot::cutKeys() const {
    return {{}, {picture}};
}
