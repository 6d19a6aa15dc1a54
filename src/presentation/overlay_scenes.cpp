/*
 * Draws the overlay-only scenes. Each scene asks its shot function which picture shows at t, takes
 * that picture from the catalogue and draws it, skipping a null one. The credits scene can also
 * clear a fixed-size band of pixels. The catalogue must be loaded first, or the scenes draw
 * nothing.
 */
#include "presentation/overlay_scenes.h"

#include <GL/gl.h>

#include "base/render_config.h"
#include "presentation/overlay_catalogue.h"

namespace {

void drawPicture(Sprite* picture) {
    if (picture != nullptr) {
        picture->draw();
    }
}

// CreditsGroup::None, a moment with no credits picture, gives null, which drawPicture skips.
Sprite* creditsSprite(CreditsPicture picture) {
    switch (picture.group) {
        case CreditsGroup::Code:
            return codePictures[picture.index];
        case CreditsGroup::Gfx:
            return gfxPictures[picture.index];
        case CreditsGroup::Msx:
            return msxPictures[picture.index];
        case CreditsGroup::Pause:
            return pausePictures[picture.index];
        case CreditsGroup::None:
            break;
    }
    return nullptr;
}

}  // namespace

void hearingScene(SceneTime t) {
    drawPicture(hearingPictures[hearingShotAt(t).picture]);
}

void creditsScene(SceneTime t) {
    const CreditsShot shot = creditsShotAt(t);
    drawPicture(creditsSprite(shot.picture));
    if (shot.bandBlanked) {
        // Only colour is cleared: the pictures write no depth anyway.
        glEnable(GL_SCISSOR_TEST);
        // The band keeps its size in pixels and sits in the area's corner.
        const FrameArea area = frameArea(renderConfig);
        // glScissor counts from the lower left, so the band starts at the frame area's lower-left
        // corner, inside the picture rather than on a bar.
        glScissor(area.x, area.y, creditsBandWidth, creditsBandHeight);
        glClear(GL_COLOR_BUFFER_BIT);
        glDisable(GL_SCISSOR_TEST);
    }
}

void soyaScene(SceneTime t) {
    drawPicture(soyaPictures[soyaShotAt(t).picture]);
}
