/*
 * Draws the box scene. buildBox loads the two textures once. Each frame, renderBox places an
 * orbiting camera, draws the blob sphere in the shape left in the sphere table, lays the
 * translucent cube over it, and then sets the next frame's deformation. boxScene takes its shot
 * from stepBox, which also advances the frame-dependent state, and draws the overlay last.
 */
#include "effects/box.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <cmath>
#include <memory>

#include "base/media_names.h"
#include "gfx/sphere.h"
#include "presentation/overlay_catalogue.h"
#include "presentation/sprite.h"

namespace {

std::unique_ptr<Sprite> blobTexture;
std::unique_ptr<AlphaSprite> cubeTexture;

// The cube's faces just outside the blob's reach of 5: z = -e, z = +e,
// x = -e, x = +e, y = -e, y = +e, each with texture corners (0,0), (1,0),
// (1,1), (0,1). They are drawn in this order with depth writes off, so none
// hides another.
constexpr float e = 5.1f;
constexpr float cubeCorners[6][4][3] = {
    {{e, e, -e}, {-e, e, -e}, {-e, -e, -e}, {e, -e, -e}},
    {{-e, e, e}, {e, e, e}, {e, -e, e}, {-e, -e, e}},
    {{-e, e, -e}, {-e, e, e}, {-e, -e, e}, {-e, -e, -e}},
    {{e, e, e}, {e, e, -e}, {e, -e, -e}, {e, -e, e}},
    {{-e, -e, -e}, {-e, -e, e}, {e, -e, e}, {e, -e, -e}},
    {{-e, e, e}, {-e, e, -e}, {e, e, -e}, {e, e, e}},
};
constexpr float cornerTexCoords[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};

void drawCube() {
    glBegin(GL_QUADS);
    for (const auto& face : cubeCorners) {
        for (int v = 0; v < 4; ++v) {
            glTexCoord2f(cornerTexCoords[v][0], cornerTexCoords[v][1]);
            glVertex3f(face[v][0], face[v][1], face[v][2]);
        }
    }
    glEnd();
}

}  // namespace

void buildBox() {
    blobTexture = std::make_unique<Sprite>(media::boxBlobTexture);
    cubeTexture = std::make_unique<AlphaSprite>(media::boxCubeTexture, media::boxCubeTexture);
}

void renderBox(float phase, float angle) {
    glPushMatrix();
    const double theta = angle;
    // The eye circles at height z = 20 on radius 20 and looks at (2, 0, 0); at angle 0 it sits at
    // (0, 20, 20).
    gluLookAt(20 * std::sin(theta), 20 * std::cos(theta), 20, 2, 0, 0, 0, 1, 0);

    bindTextureOf(blobTexture.get());
    drawSphere(0, 0, 0, 5.0, 50, 2, 2);

    // Depth writes go off for the cube so its faces never hide one another, and come back on
    // afterwards as the header promises.
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    bindTextureOf(cubeTexture.get());
    drawCube();
    glBindTexture(GL_TEXTURE_2D, 0);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);

    // This happens only after drawing, so the blob just drawn keeps the previous frame's shape and
    // this call sets the shape the next frame draws.
    deformSphere(blobDeformation(phase));
    glBindTexture(GL_TEXTURE_2D, 0);
    glPopMatrix();
}

void drawBoxShot(const BoxShot& shot) {
    renderBox(shot.phase, shot.cameraAngle);
    drawCutoutOf(blobOverlay);
}

void boxScene(SceneTime t, FrameDependentState& frames) {
    drawBoxShot(stepBox(t, frames));
}
