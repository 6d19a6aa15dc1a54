#include "shell/startup.h"

#include <GL/gl.h>

#include "base/media_names.h"
#include "platform/window.h"
#include "presentation/overlay_catalogue.h"
#include "presentation/sprite.h"
#include "sequence/cut_list.h"
#include "sequence/effect_builds.h"
#include "sequence/timeline.h"
#include "sound/music_stream.h"

namespace {

// Shown, unchanged, from the first presented frame until the main loop draws;
// it lives as long as the process.
Sprite* loadingPicture = nullptr;
MusicStream* music = nullptr;

void drawLoadingPicture() {
    glLoadIdentity();
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    loadingPicture->draw();
}

void showLoadingPicture() {
    loadingPicture = new Sprite(media::loadingPicture);
    loadingPicture->resetPlacement();
    drawLoadingPicture();
    // Makes the picture visible and handles one pending event, which may be
    // an Escape: loading still runs to the end, the main loop then draws nothing.
    presentFrame();
}

}  // namespace

std::vector<SceneTime> startDemo(DemoStart start) {
    showLoadingPicture();

    // Opens the sound library and reads the whole file; a failure ends the
    // process here, before anything else is built.
    music = new MusicStream(media::music);

    buildEffects();
    loadOverlayCatalogue();
    std::vector<SceneTime> cutTimes;
    if (start == DemoStart::Live) {
        for (const Cut& cut : listCuts()) {
            cutTimes.push_back(cut.ms);
        }
        warmUpScenes();
        // A browser shows whatever was drawn last whenever the page yields,
        // as it does while the music decodes.
        drawLoadingPicture();
    }

    // Last, so that the clock's zero, taken as soon as this returns, follows
    // the start of the music as closely as it can.
    music->play();
    return cutTimes;
}

void shutdownDemo() {
    delete music;
    music = nullptr;
}
