#include "sequence/timeline.h"

#include <GL/gl.h>

#include <algorithm>

#include "effects/bitmap_environment.h"
#include "effects/box.h"
#include "effects/spheres.h"
#include "effects/spike.h"
#include "effects/tunnel.h"
#include "effects/twist.h"
#include "gfx/sphere.h"
#include "presentation/overlay_catalogue.h"
#include "presentation/overlay_scenes.h"

namespace {

// The held values the demo's frames leave, from one frame to the next.
FrameDependentState playedFrames;
// Skipped frames step the record of the sphere table's shape, not the table;
// the next drawn frame makes the table match the record.
bool sphereTableBehind = false;

// Each window's scene, in the order of demoWindows.
constexpr std::array<SceneFunction, 10> demoScenes = {
    sceneOfT<hearingScene>,
    sceneOfT<creditsScene>,
    sceneOfT<twistPillarScene>,
    sceneOfT<spikeScene>,
    sceneOfT<soyaScene>,
    sceneOfT<twistRoomScene>,
    boxScene,
    spheresScene,
    sceneOfT<tunnelScene>,
    bitmapScene,
};

constexpr std::array<TimelineRow, 10> timelineRows() {
    std::array<TimelineRow, 10> rows{};
    for (size_t i = 0; i < rows.size(); ++i) {
        const SceneWindow& window = demoWindows[i];
        rows[i] = {window.lower, window.upper, demoScenes[i], window.name};
    }
    return rows;
}

}  // namespace

const std::array<TimelineRow, 10> DemoTimeline = timelineRows();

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
    if (sphereTableBehind) {
        shapeSphereTable(playedFrames.sphereTable);
        sphereTableBehind = false;
    }
    glLoadIdentity();
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    for (const TimelineRow& row : DemoTimeline) {
        if (rowRuns(row, t)) {
            row.scene(t, playedFrames);
        }
    }
    noiseOverlay(t);
}

void warmUpScenes() {
    const FrameDependentState played = playedFrames;
    // A corner of the frame is enough: the drivers compile for the state a
    // scene draws with at any size, and a browser's software rasteriser
    // takes seconds over a frame at the largest sizes.
    GLint area[4];
    glGetIntegerv(GL_VIEWPORT, area);
    glViewport(area[0], area[1], std::min(area[2], 64), std::min(area[3], 48));
    for (const TimelineRow& row : DemoTimeline) {
        glLoadIdentity();
        row.scene(row.lower + 1, playedFrames);
    }
    // Software rasterisers draw (and compile for) what they were given only
    // when the frame is finished.
    glFinish();
    glViewport(area[0], area[1], area[2], area[3]);
    playedFrames = played;
    sphereTableBehind = true;
}

void skipFrame(SceneTime t) {
    stepFrame(t, playedFrames);
    sphereTableBehind = true;
}
