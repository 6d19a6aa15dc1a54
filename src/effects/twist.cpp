#include "effects/twist.h"

#include <GL/glu.h>

#include <cmath>
#include <memory>

#include "base/media_names.h"
#include "base/render_config.h"
#include "base/scene_phase.h"
#include "gfx/fog.h"
#include "gfx/textured_box.h"
#include "presentation/overlay_catalogue.h"
#include "presentation/sprite.h"

GLuint twistCrossList = 0;
GLuint twistPillarList = 0;

namespace {

std::unique_ptr<Sprite> pillarPicture;
std::unique_ptr<Sprite> postPicture;
std::unique_ptr<Sprite> barPicture;
std::unique_ptr<Sprite> roomPicture;

// The strips share one depth buffer; every strip draws the whole object and
// the scissor keeps only its own rows.
template <typename Angle>
void drawStrips(GLuint list, int count, float axisX, float axisY, Angle angleOf) {
    // The strips divide the frame's area, not the bars round it.
    const FrameArea area = frameArea(renderConfig);
    glEnable(GL_SCISSOR_TEST);
    for (int i = 1; i <= count; ++i) {
        glPushMatrix();
        const StripBox box = stripBox(i, count, area.width, area.height);
        glScissor(area.x + box.x, area.y + box.y, box.width, box.height);
        glRotatef(angleOf(i), axisX, axisY, 0.0f);
        glCallList(list);
        glPopMatrix();
    }
    glDisable(GL_SCISSOR_TEST);
}

}  // namespace

StripBox stripBox(int i, int count, int width, int height) {
    // The spacing is fractional when height is not a multiple of count, while
    // the strips stay a whole number of rows high.
    const double spacing = static_cast<double>(height) / count;
    const int bottom = static_cast<int>(std::ceil(spacing * (count - i)));
    return {0, bottom, width, height / count};
}

float crossStripAngle(float phase, int i) {
    return static_cast<float>(360.0 * std::cos(phase + 0.25 * i / crossSliceCount));
}

float pillarStripAngle(float phase, int i) {
    return static_cast<float>(360.0 * std::sin(phase + 0.8 * i / pillarSliceCount));
}

void buildTwist() {
    pillarPicture = std::make_unique<Sprite>(media::twistPillarTexture);
    postPicture = std::make_unique<Sprite>(media::twistPostTexture);
    barPicture = std::make_unique<Sprite>(media::twistBarTexture);
    roomPicture = std::make_unique<Sprite>(media::twistRoomTexture);

    twistCrossList = glGenLists(1);
    glNewList(twistCrossList, GL_COMPILE);
    drawTexturedBox(0.0f, 0.0f, 0.0f, 2.0f, 20.0f, 2.0f, 2.0f, 1.0f, textureOf(postPicture.get()));
    // The upper and the lower crossbar share one texture, so they go in as one
    // run of quads: every strip then replays two draws instead of three, and
    // llvmpipe pays for each draw after a state change (above all a copy of its
    // whole fragment state), 240 times a frame.
    const BoxExtents bars[] = {{0.0f, 2.5f, 0.0f, 20.0f, 1.0f, 1.0f},
                               {0.0f, -2.5f, 0.0f, 20.0f, 1.0f, 1.0f}};
    drawTexturedBoxes(bars, 1.0f, 1.0f, textureOf(barPicture.get()));
    glEndList();

    twistPillarList = glGenLists(1);
    glNewList(twistPillarList, GL_COMPILE);
    drawTexturedBox(0.0f, 0.0f, 0.0f, 2.5f, 20.0f, 2.5f, 1.0f, 20.0f,
                    textureOf(pillarPicture.get()));
    glEndList();
}

void drawCrossSlices(GLuint list, float phase) {
    drawStrips(list, crossSliceCount, 1.0f, 0.0f,
               [phase](int i) { return crossStripAngle(phase, i); });
}

void drawTwistPillar(float angle, float phase, float centreX, float eyeDepth) {
    const double a = angle;
    glPushMatrix();
    gluLookAt(19.0 * std::sin(a / 2), 10.0 * std::sin(a), eyeDepth * std::cos(a / 2), centreX, 0.0,
              5.0 * std::cos(a / 2 + 0.2), 0.0, 1.0, 0.0);
    drawStrips(twistPillarList, pillarSliceCount, 0.0f, 1.0f,
               [phase](int i) { return pillarStripAngle(phase, i); });
    glPopMatrix();
}

void drawTwistRoom(float angle, float phase) {
    enableBlackFog(0.025f, 5.0f);

    const double a = angle;
    glPushMatrix();
    gluLookAt(19.0 * std::sin(a / 2), 19.0 * std::sin(a), 19.0 * std::cos(a / 2),
              5.0 * std::sin(a / 4 + 0.2), 10.0 * std::sin(a + 0.2), 5.0 * std::cos(a / 2 + 0.2),
              0.0, 1.0, 0.0);
    // The camera stays inside the room, which changes with nothing but the
    // camera, so it is drawn immediately rather than from a list.
    drawTexturedBox(0.0f, 0.0f, 0.0f, 20.0f, 20.0f, 20.0f, 1.0f, 1.0f,
                    textureOf(roomPicture.get()));
    drawCrossSlices(twistCrossList, phase);
    glPopMatrix();
    glDisable(GL_FOG);
}

void twistPillarScene(SceneTime t) {
    const TwistPillarShot shot = twistPillarShotAt(t);
    const float x = scenePhase(t);
    if (shot.view) {
        drawTwistPillar(x, x, shot.view->centreX, shot.view->eyeDepth);
    }
    if (shot.machinePicture >= 0) {
        drawCutoutOf(maskinePictures[shot.machinePicture]);
    }
    if (shot.latePicture >= 0) {
        drawCutoutOf(maskineLatePictures[shot.latePicture]);
    }
}

void twistRoomScene(SceneTime t) {
    const TwistRoomShot shot = twistRoomShotAt(t);
    const float x = scenePhase(t);
    // Rounded to a float on purpose: the offsets are thousands of radians, and
    // the camera follows the float sum.
    const float a = static_cast<float>(shot.cameraOffset + x);
    drawTwistRoom(a, x);
    if (shot.cutout >= 0) {
        drawCutoutOf(ostPictures[shot.cutout]);
    }
}
