#include "sequence/timeline.h"

#include <GL/gl.h>

#include "effects/bitmap_environment.h"
#include "effects/box.h"
#include "effects/spheres.h"
#include "effects/spike.h"
#include "effects/tunnel.h"
#include "effects/twist.h"
#include "presentation/overlay_catalogue.h"
#include "presentation/overlay_scenes.h"

namespace {

// The cut keys of a scene's shot at t: from t alone, or from the scene's step,
// which advances frames as drawing the shot would.
template <auto shotAt>
CutKeys keysOf(SceneTime t, FrameDependentState& frames) {
    if constexpr (requires { shotAt(t, frames); }) {
        return shotAt(t, frames).cutKeys();
    } else {
        return shotAt(t).cutKeys();
    }
}

// The held values the demo's frames leave, from one frame to the next.
FrameDependentState playedFrames;

}  // namespace

const std::array<TimelineRow, 10> DemoTimeline = {{
    {0, 3560, sceneOfT<hearingScene>, "hearingScene", keysOf<hearingShotAt>},
    {3650, 10651, sceneOfT<creditsScene>, "creditsScene", keysOf<creditsShotAt>},
    {10125, 32000, sceneOfT<twistPillarScene>, "twistPillarScene", keysOf<twistPillarShotAt>},
    {32000, 46000, sceneOfT<spikeScene>, "spikeScene", keysOf<spikeShotAt>},
    {46157, 51503, sceneOfT<soyaScene>, "soyaScene", keysOf<soyaShotAt>},
    {53312, 66518, sceneOfT<twistRoomScene>, "twistRoomScene", keysOf<twistRoomShotAt>},
    {67522, 81511, boxScene, "boxScene", keysOf<stepBox>},
    {81679, 88393, spheresScene, "spheresScene", keysOf<stepSpheres>},
    {88840, 109587, sceneOfT<tunnelScene>, "tunnelScene", keysOf<tunnelShotAt>},
    {110150, 131027, bitmapScene, "bitmapScene", keysOf<stepBitmap>},
}};

namespace {

// The grain over every frame: blended, so its own alpha (the brightness of the
// grain) decides how much of the picture below shows through. The depth test
// stays on, so geometry nearer than the picture plane stays uncovered.
void noiseOverlay(SceneTime t) {
    Sprite* grain = noisePictures[noisePictureIndex(t)];
    if (grain != nullptr) {
        grain->drawBlended();
    }
}

}  // namespace

void renderFrame(SceneTime t) {
    glLoadIdentity();
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    for (const TimelineRow& row : DemoTimeline) {
        if (rowRuns(row, t)) {
            row.scene(t, playedFrames);
        }
    }
    noiseOverlay(t);
}
