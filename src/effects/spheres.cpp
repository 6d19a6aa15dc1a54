#include "effects/spheres.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <cmath>
#include <memory>

#include "base/media_names.h"
#include "gfx/projection.h"
#include "gfx/sphere.h"
#include "presentation/overlay_catalogue.h"
#include "presentation/sprite.h"

namespace {

std::unique_ptr<AlphaSprite> flare;
// Textures of the spheres at (0, 7, 0), (0, -7, 0), (7, 0, 0) and (-7, 0, 0).
std::unique_ptr<Sprite> sphereTextures[4];

constexpr float smallSphereCentres[4][3] = {{0, 7, 0}, {0, -7, 0}, {7, 0, 0}, {-7, 0, 0}};

}  // namespace

void buildSpheres() {
    flare = std::make_unique<AlphaSprite>(media::spheresFlareTexture, media::spheresFlareTexture);
    flare->resetPlacement();
    sphereTextures[0] = std::make_unique<Sprite>(media::spheresTextures[0]);
    sphereTextures[1] = std::make_unique<Sprite>(media::spheresTextures[1]);
    sphereTextures[2] = std::make_unique<Sprite>(media::spheresTextures[2]);
    sphereTextures[3] = std::make_unique<Sprite>(media::spheresTextures[0]);
}

void renderSpheres(float phase, float distance) {
    // The small spheres swing between 0.4 and 1.6 times their radius.
    deformSphere(0.5f, 0.3f, 0.2f, 0.2f, phase);
    glPushMatrix();
    setProjection(distance * 10);
    const double p = phase;
    gluLookAt(10 * std::sin(p), 10 * std::cos(p), distance, 0, 0, 0, 0, 1, 0);

    glPushMatrix();
    glRotatef(static_cast<float>(360 * std::sin(p * 0.5)), 0, 0, 1);
    for (int i = 0; i < 4; ++i) {
        bindTextureOf(sphereTextures[i].get());
        const float* centre = smallSphereCentres[i];
        drawSphere(centre[0], centre[1], centre[2], 5.0, 50, 1, 1);
    }
    // The enclosing sphere is drawn undeformed, which also leaves the table at
    // rest for whatever draws a sphere next.
    bindTextureOf(noisePictures[0]);
    restoreSphere();
    drawSphere(0, 0, 0, 50.0, 50, 1, 1);
    glBindTexture(GL_TEXTURE_2D, 0);
    glPopMatrix();
    glPopMatrix();

    // The flares ring the view axis in eye space, under the zoomed projection.
    glPushMatrix();
    if (flare != nullptr) {
        for (int i = 0; i < 6; ++i) {
            const double angle = i * 1.0471975511965976 + 3 * phase;
            flare->setPosition(static_cast<float>(std::sin(angle)),
                               static_cast<float>(std::cos(angle)), (20 - distance) * -0.33333334f);
            flare->drawBlended();
        }
    }
    glPopMatrix();

    setProjection(45);
    glBindTexture(GL_TEXTURE_2D, 0);
}

void spheresScene(SceneTime t, FrameDependentState& frames) {
    const SpheresShot shot = stepSpheres(t, frames);
    renderSpheres(shot.phase, shot.cameraDistance);
    drawCutoutOf(sphereOverlay);
}
