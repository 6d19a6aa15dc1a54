/*
 * Draws Sprite and AlphaSprite quads in a headless GL context from generated JPEG pictures, then
 * checks the back buffer, the depth buffer and the GL state each draw leaves behind. The suite
 * writes four pictures into one temporary program directory and points the program directory at it
 * before any test runs. GL state is reset before each test and again before each draw operation,
 * so a result never depends on what ran earlier. The four draw paths in allDraws all go through
 * the same pixel checks, and the drawTriangles entry binds the sprite's texture itself first.
 */
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/program_directory.h"
#include "presentation/sprite.h"
#include "support/gl_context.h"
#include "support/jpeg_encode.h"
#include "support/process.h"

namespace {

using Rgb = std::vector<uint8_t>;

// A 64 x 64 picture in four quadrants: red top-left, green top-right, blue
// bottom-left, white bottom-right. It shows whether a draw is upright and
// unmirrored.
std::vector<uint8_t> quadrantPicture() {
    // Rows are appended from y = 0, which the code counts as the top half, at three bytes per
    // pixel, giving 64 * 64 * 3 = 12288 bytes to match the 64, 64, 3 passed to encodeJpeg.
    std::vector<uint8_t> pixels;
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            const bool top = y < 32;
            const bool left = x < 32;
            // For example, (40, 10) has top true and left false, so it is green.
            const Rgb c = top ? (left ? Rgb{255, 0, 0} : Rgb{0, 255, 0})
                              : (left ? Rgb{0, 0, 255} : Rgb{255, 255, 255});
            pixels.insert(pixels.end(), c.begin(), c.end());
        }
    }
    return encodeJpeg(64, 64, 3, pixels);
}

// Four vertical bands of grey 0, 110, 140 and 255, left to right.
std::vector<uint8_t> bandPicture() {
    // levels is indexed by x / 16, so columns 0..15 get 0, 16..31 get 110, 32..47 get 140 and
    // 48..63 get 255. The alpha tests below rely on these four levels.
    const uint8_t levels[] = {0, 110, 140, 255};
    std::vector<uint8_t> pixels;
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            pixels.insert(pixels.end(), 3, levels[x / 16]);
        }
    }
    return encodeJpeg(64, 64, 3, pixels);
}

class SpriteTest : public HeadlessGlTest {
protected:
    // Runs once for the whole suite. The files are written before setProgramDirectory, so that the
    // relative "data/..." paths the sprites load resolve inside root.
    static void SetUpTestSuite() {
        HeadlessGlTest::SetUpTestSuite();
        root = makeTemporaryDirectory("sprite");
        std::filesystem::create_directories(root + "/data");
        ASSERT_TRUE(writeFile(root + "/data/quadrants.jpg", quadrantPicture()));
        ASSERT_TRUE(writeFile(root + "/data/bands_alfa.jpg", bandPicture()));
        ASSERT_TRUE(writeFile(root + "/data/red.jpg", solidColourJpeg(64, 64, 255, 0, 0)));
        ASSERT_TRUE(writeFile(root + "/data/green.jpg", solidColourJpeg(64, 64, 0, 255, 0)));
        setProgramDirectory(root);
    }
    // Deletes the whole temporary tree, pictures included, after the last test.
    static void TearDownTestSuite() { std::filesystem::remove_all(root); }

    void SetUp() override {
        HeadlessGlTest::SetUp();
        // Resetting here keeps state such as a blend function changed by an earlier test from
        // reaching this one.
        resetGlState();
    }

    // An untextured quad of one colour at depth z, writing depth, covering
    // the central x and y range [-extent, extent] in view space at that depth.
    static void drawPlainQuad(float z, float extent, float r, float g, float b) {
        // Unbinding makes the quad show glColor instead of whatever sprite texture was last bound.
        glBindTexture(GL_TEXTURE_2D, 0);
        glColor3f(r, g, b);
        glBegin(GL_QUADS);
        glVertex3f(-extent, -extent, z);
        glVertex3f(extent, -extent, z);
        glVertex3f(extent, extent, z);
        glVertex3f(-extent, extent, z);
        glEnd();
        // Puts the current colour back to white, so a later draw that uses the current colour is
        // not tinted by this quad's colour.
        glColor3f(1.0f, 1.0f, 1.0f);
    }

    static void expectPixel(int x, int y, const Rgb& expected, const std::string& what) {
        const Rgb got = pixelAt(x, y);
        for (int c = 0; c < 3; ++c) {
            // A tolerance of 4 per channel absorbs JPEG and filtering error while still telling
            // the test colours apart.
            EXPECT_NEAR(got[c], expected[c], 4)
                << what << " at (" << x << ", " << y << ") channel " << c;
        }
    }

    static void expectCovered(int x, int y, const std::string& what) {
        const Rgb got = pixelAt(x, y);
        // A channel sum above 200 only shows that something other than the black background was
        // drawn there.
        EXPECT_GT(got[0] + got[1] + got[2], 200) << what << " at (" << x << ", " << y << ")";
    }

    static float depthAt(int x, int y) {
        // The value is preset to -1 because real depth reads fall in [0, 1], so a read that wrote
        // nothing stands out.
        float depth = -1.0f;
        glReadPixels(x, y, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &depth);
        return depth;
    }

    static std::string root;
};

std::string SpriteTest::root;

// Black is the cleared background, which the blended test confirms by setting the clear colour
// back to zero after its blue clear.
const Rgb black{0, 0, 0};
const Rgb red{255, 0, 0};
const Rgb green{0, 255, 0};
const Rgb blue{0, 0, 255};
const Rgb white{255, 255, 255};

// name labels failure messages, and draw wraps one drawing path so every test can loop over all of
// them.
struct DrawOperation {
    const char* name;
    std::function<void(Sprite&)> draw;
};

const DrawOperation allDraws[] = {
    {"draw", [](Sprite& s) { s.draw(); }},
    {"drawBlended", [](Sprite& s) { s.drawBlended(); }},
    {"drawCutout", [](Sprite& s) { drawCutout(s); }},
    {"drawTriangles",
     [](Sprite& s) {
         // drawTriangles draws with whatever texture is bound, as a later test shows, so this
         // entry binds the sprite's own texture first.
         glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(s.textureName()));
         s.drawTriangles();
     }},
};

TEST_F(SpriteTest, PlacementDefaultsAndSetters) {
    // Pins the exact bit pattern of fullScreenDepth, and the next line checks its approximate
    // value, so any change to the constant fails here.
    EXPECT_EQ(std::bit_cast<uint32_t>(fullScreenDepth), 0xC01AF1AAu);
    EXPECT_NEAR(fullScreenDepth, -2.421f, 1e-6f);

    AlphaSprite sprite("data/bands_alfa.jpg", "data/red.jpg");
    EXPECT_EQ(sprite.halfSizeValue(), 1.0f);
    sprite.setPosition(0.25f, -3.5f, -7.0f);
    sprite.setHalfSize(0.125f);
    EXPECT_EQ(sprite.positionX(), 0.25f);
    EXPECT_EQ(sprite.positionY(), -3.5f);
    EXPECT_EQ(sprite.positionZ(), -7.0f);
    EXPECT_EQ(sprite.halfSizeValue(), 0.125f);
    // The checks after this call show that resetPlacement brings back x = 0, y = 0, z =
    // fullScreenDepth and half-size 1, overriding the setters above.
    sprite.resetPlacement();
    EXPECT_EQ(sprite.positionX(), 0.0f);
    EXPECT_EQ(sprite.positionY(), 0.0f);
    EXPECT_EQ(sprite.positionZ(), fullScreenDepth);
    EXPECT_EQ(sprite.halfSizeValue(), 1.0f);
}

TEST_F(SpriteTest, EveryDrawShowsThePictureUprightAndFullScreen) {
    Sprite sprite("data/quadrants.jpg");
    // A texture name above 0 shows that the picture loaded, since a missing picture leaves the
    // name at 0.
    ASSERT_GT(sprite.textureName(), 0);
    sprite.resetPlacement();
    for (const DrawOperation& op : allDraws) {
        resetGlState();
        op.draw(sprite);
        // Red is expected at y 360 and blue at y 120, so pixelAt counts y upward from the bottom
        // row. Red in the upper left therefore proves the draw is upright and not mirrored.
        expectPixel(160, 360, red, op.name);
        expectPixel(480, 360, green, op.name);
        expectPixel(160, 120, blue, op.name);
        expectPixel(480, 120, white, op.name);
        // 99.72% of each side, centred: the outermost pixel row and column
        // stay clear, the next ones are covered.
        expectPixel(0, 100, black, op.name);
        expectPixel(639, 400, black, op.name);
        expectPixel(100, 0, black, op.name);
        expectPixel(500, 479, black, op.name);
        // Repeat wrapping blends the edge texels with the opposite edge, so
        // the covered border pixels are only known not to be background.
        expectCovered(1, 100, op.name);
        expectCovered(638, 400, op.name);
        expectCovered(100, 1, op.name);
        expectCovered(500, 478, op.name);
    }
}

TEST_F(SpriteTest, PositionAndHalfSizePlaceTheSquare) {
    Sprite sprite("data/red.jpg");
    sprite.setHalfSize(0.25f);
    sprite.setPosition(0.5f, 0.5f, fullScreenDepth);
    for (const DrawOperation& op : allDraws) {
        resetGlState();
        op.draw(sprite);
        // x and y from 0.25 to 0.75 of a view 1.00281 across: pixels 400..559
        // and 300..419.
        expectPixel(480, 360, red, op.name);
        // The inner points lie 5 pixels inside each edge of the 400..559 by 300..419 square and
        // the outer points 5 pixels outside, leaving a margin for filtering.
        expectPixel(405, 305, red, op.name);
        expectPixel(554, 414, red, op.name);
        expectPixel(395, 360, black, op.name);
        expectPixel(564, 360, black, op.name);
        expectPixel(480, 295, black, op.name);
        expectPixel(480, 424, black, op.name);
    }
    // A half-size of 0 collapses the quad to a point, so the centre stays background on every draw
    // path.
    sprite.setHalfSize(0.0f);
    for (const DrawOperation& op : allDraws) {
        resetGlState();
        op.draw(sprite);
        expectPixel(480, 360, black, std::string(op.name) + " of half-size 0");
    }
}

TEST_F(SpriteTest, DrawLeavesMatrixAndDepthAsFoundAndItsTextureBound) {
    Sprite sprite("data/red.jpg");
    sprite.resetPlacement();
    // A non-identity modelview matrix is set up first, so a draw that loaded its own matrix
    // without restoring it would show up in the comparison.
    glTranslatef(0.0f, 0.0f, -0.5f);
    GLfloat before[16], after[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, before);
    sprite.draw();
    glGetFloatv(GL_MODELVIEW_MATRIX, after);
    EXPECT_TRUE(std::equal(std::begin(before), std::end(before), std::begin(after)));
    GLboolean depthWrites = GL_FALSE;
    GLint bound = 0;
    glGetBooleanv(GL_DEPTH_WRITEMASK, &depthWrites);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(depthWrites, GL_TRUE);
    EXPECT_EQ(bound, sprite.textureName());
    // Depth writes are on when the draw returns, yet the centre still holds the far value 1.0, so
    // the draw itself did not write depth.
    EXPECT_EQ(depthAt(320, 240), 1.0f) << "the sprite wrote depth";
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
}

TEST_F(SpriteTest, DrawIsDepthTestedAndCutoutDrawsOverEverything) {
    Sprite sprite("data/red.jpg");
    sprite.resetPlacement();
    // The square lies at z -1, nearer than fullScreenDepth (about -2.42), and covers the centre
    // only, so the depth-tested draws are hidden there but show beside it.
    drawPlainQuad(-1.0f, 0.1f, 0.0f, 0.0f, 1.0f);  // a blue square in front
    sprite.draw();
    expectPixel(320, 240, blue, "draw behind a nearer square");
    expectPixel(50, 50, red, "draw beside it");
    sprite.drawBlended();
    expectPixel(320, 240, blue, "drawBlended behind a nearer square");

    // The test leaves depth testing off and alpha testing on. The checks after the draw show that
    // drawCutout ends with the depth test enabled, the alpha test disabled and the alpha function
    // set to GREATER 0.5, whatever state it found.
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_ALPHA_TEST);
    drawCutout(sprite);
    expectPixel(320, 240, red, "drawCutout over the nearer square");
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_FALSE(glIsEnabled(GL_ALPHA_TEST));
    GLint alphaFunction = 0;
    GLfloat alphaReference = 0.0f;
    glGetIntegerv(GL_ALPHA_TEST_FUNC, &alphaFunction);
    glGetFloatv(GL_ALPHA_TEST_REF, &alphaReference);
    EXPECT_EQ(alphaFunction, GL_GREATER);
    EXPECT_FLOAT_EQ(alphaReference, 0.5f);
}

TEST_F(SpriteTest, CutoutKeepsTexelsAboveHalfAlphaOpaqueAndBlendedMixes) {
    AlphaSprite sprite("data/bands_alfa.jpg", "data/red.jpg");
    ASSERT_GT(sprite.textureName(), 0);
    sprite.resetPlacement();
    // Band centres on screen, alpha 0, 110, 140, 255 from the left.
    const int bandX[] = {80, 240, 400, 560};

    drawPlainQuad(-1.0f, 1.0f, 0.0f, 0.0f, 1.0f);  // blue over the whole view
    drawCutout(sprite);
    // With alpha above 0.5 kept, bands of 0 and 110 (below 127.5 of 255) are dropped and show the
    // blue underneath, while bands of 140 and 255 draw opaque red.
    const Rgb cutout[] = {blue, blue, red, red};
    for (int band = 0; band < 4; ++band) {
        expectPixel(bandX[band], 240, cutout[band], "cutout band " + std::to_string(band));
    }

    resetGlState();
    // Blue is cleared rather than drawn as a quad, because drawBlended is depth tested and a
    // nearer quad would hide it.
    glClearColor(0.0f, 0.0f, 1.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glBlendFunc(GL_ONE, GL_ZERO);  // drawBlended must set its own function
    sprite.drawBlended();
    // Red over blue with source alpha a gives (255a, 0, 255(1 - a)). For example, alpha 110/255
    // gives {110, 0, 145} and alpha 140/255 gives {140, 0, 115}.
    const Rgb blended[] = {blue, {110, 0, 145}, {140, 0, 115}, red};
    for (int band = 0; band < 4; ++band) {
        expectPixel(bandX[band], 240, blended[band], "blended band " + std::to_string(band));
    }
    // Blending is switched off again afterwards, but the blend function stays SRC_ALPHA,
    // ONE_MINUS_SRC_ALPHA.
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    GLint source = 0, destination = 0;
    glGetIntegerv(GL_BLEND_SRC, &source);
    glGetIntegerv(GL_BLEND_DST, &destination);
    EXPECT_EQ(source, GL_SRC_ALPHA);
    EXPECT_EQ(destination, GL_ONE_MINUS_SRC_ALPHA);
}

TEST_F(SpriteTest, BlendedOpaqueSpriteLooksLikeDraw) {
    Sprite sprite("data/quadrants.jpg");
    sprite.resetPlacement();
    // The background is drawn far behind the sprite, so any alpha below 1 in drawBlended would let
    // its colour through.
    drawPlainQuad(-5.0f, 1.0f, 0.3f, 0.6f, 0.9f);  // a background to blend over
    sprite.draw();
    const std::vector<uint8_t> drawn = backBuffer();
    resetGlState();
    drawPlainQuad(-5.0f, 1.0f, 0.3f, 0.6f, 0.9f);
    sprite.drawBlended();
    const std::vector<uint8_t> blended = backBuffer();
    size_t differing = 0;
    for (size_t i = 0; i < drawn.size(); ++i) {
        // The uint8_t values are promoted to int before the subtraction, so the difference can be
        // negative and std::abs sees its true size. A difference of at most 1 is allowed.
        differing += std::abs(drawn[i] - blended[i]) > 1 ? 1 : 0;
    }
    EXPECT_EQ(differing, 0u);
}

TEST_F(SpriteTest, DrawTrianglesUsesWhateverTextureIsBound) {
    Sprite redSprite("data/red.jpg");
    Sprite greenSprite("data/green.jpg");
    redSprite.resetPlacement();
    // The green sprite's texture is bound while the red sprite draws. A green centre therefore
    // shows that drawTriangles uses the bound texture and does not rebind.
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(greenSprite.textureName()));
    redSprite.drawTriangles();
    expectPixel(320, 240, green, "drawTriangles");
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(bound, greenSprite.textureName());
}

TEST_F(SpriteTest, MissingPictureIsReportedOnceAndDrawsWhite) {
    struct Case {
        const char* name;
        std::function<Sprite*()> make;
        const char* reported;
    };
    const Case cases[] = {
        {"missing picture", [] { return new Sprite("data/absent.jpg"); }, "data/absent.jpg"},
        {"backslash path", [] { return new Sprite("data\\absent2.jpg"); }, "data\\absent2.jpg"},
        {"missing alpha picture",
         [] { return new AlphaSprite("data/absent_alfa.jpg", "data/red.jpg"); }, "data/red.jpg"},
        {"missing colour picture",
         [] { return new AlphaSprite("data/bands_alfa.jpg", "data/absent.jpg"); },
         "data/absent.jpg"},
    };
    for (const Case& c : cases) {
        // Only the constructor runs inside the capture, so the message must be exactly one line
        // per sprite.
        testing::internal::CaptureStderr();
        std::unique_ptr<Sprite> sprite(c.make());
        const std::string err = testing::internal::GetCapturedStderr();
        // The path is reported exactly as it was given, backslash included, after a fixed prefix.
        EXPECT_EQ(err, std::string("Error loading: ") + c.reported + "\n") << c.name;
        EXPECT_EQ(sprite->textureName(), 0) << c.name;
        sprite->resetPlacement();
        for (const DrawOperation& op : allDraws) {
            resetGlState();
            op.draw(*sprite);
            // With no texture loaded, every draw path shows the quad in plain white at the centre.
            expectPixel(320, 240, white, std::string(c.name) + ", " + op.name);
        }
    }
}

}  // namespace
