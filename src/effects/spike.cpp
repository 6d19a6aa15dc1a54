/*
 * Builds and draws the spike flight: a textured tube whose odd rings grow spikes, inside a wider
 * tunnel, with 200 flares along them. buildSpikes must run first, with a GL context: it makes the
 * vertex grids, the textures, the per-ring spike starts and the flare positions, and compiles the
 * tunnel into a display list. Each frame, drawSpikes rewrites the spike vertices from the
 * untouched rest copy, draws the inner tube immediately, replays the tunnel list and blends the
 * flares. spikeScene does nothing until the flare exists.
 */
#include "effects/spike.h"

#include <GL/glu.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <numbers>

#include "base/media_names.h"
#include "gfx/fog.h"
#include "gfx/radial_normal.h"
#include "presentation/sprite.h"

namespace {

constexpr int tubePasses = 200;
constexpr int flareCount = 200;

// The inner tube as drawn (spikes pushed out) and as built (never changed).
std::vector<TubeVertex> spikeTube;
std::vector<TubeVertex> spikeTubeRest;
std::vector<TubeVertex> spikeTunnelVertices;

std::unique_ptr<Sprite> tubePicture;
std::unique_ptr<Sprite> tunnelPicture;
std::unique_ptr<AlphaSprite> flare;

std::array<int, spikeRingCount> ringSpikeStart = {};

struct FlarePosition {
    float x;
    float y;
    float z;
};
std::array<FlarePosition, flareCount> flarePositions = {};

GLuint spikeTunnelList = 0;

}  // namespace

// Ring i lies at z = spacing * i, and vertex j at angle 2πj/n with x = r sin and y = r cos, stored
// at i * n + j for passes + 1 rings. s reaches only sRange * passes / (passes + 1), so with 200
// passes and 20 the last ring gets about 19.9.
std::vector<TubeVertex> makeTubeVertices(int passes, int n, float radius, float spacing,
                                         float tRange, float sRange) {
    std::vector<TubeVertex> vertices;
    vertices.reserve(static_cast<size_t>(passes + 1) * static_cast<size_t>(n));
    for (int i = 0; i <= passes; ++i) {
        for (int j = 0; j < n; ++j) {
            const double around = 2.0 * std::numbers::pi * j / n;
            vertices.push_back({
                static_cast<float>(radius * std::sin(around)),
                static_cast<float>(radius * std::cos(around)),
                spacing * static_cast<float>(i),
                static_cast<float>(static_cast<double>(sRange) * i / (passes + 1)),
                static_cast<float>(static_cast<double>(tRange) * j / n),
            });
        }
    }
    return vertices;
}

void drawTube(int passes, int n, const TubeVertex* vertices) {
    glBegin(GL_TRIANGLES);
    walkTube(passes, n, [vertices](int index) {
        const TubeVertex& v = vertices[index];
        emitRadialNormal(v.x, v.y, v.z);
        glTexCoord2f(v.s, v.t);
        glVertex3f(v.x, v.y, v.z);
    });
    glEnd();
}

std::array<int, spikeRingCount> makeRingSpikeStarts(CrtRandom& random) {
    std::array<int, spikeRingCount> starts = {};
    for (int i = 0; i < spikeRingCount; ++i) {
        // Each start is redrawn while it equals the previous ring's, so neighbouring rings never
        // start their spikes at the same vertex; displaceSpikes never reads ring 0's start.
        int v = (random.next() + i) % 16;
        while (i > 0 && v == starts[i - 1]) {
            v = (random.next() + i) % 16;
        }
        starts[i] = v;
    }
    return starts;
}

void displaceSpikes(std::span<TubeVertex> tube, std::span<const TubeVertex> rest,
                    std::span<const int> spikeStarts, float factor, int rings, int n) {
    // Only rings 1 to min(rings, starts) - 1 change, and each vertex is recomputed from rest, so
    // factors never compound. Odd rings scale every fourth vertex from their start onward, while
    // even rings get their rest position back; with start 2 the spikes are vertices 2, 6, 10 and
    // so on.
    const int lastRing = std::min(rings, static_cast<int>(spikeStarts.size()));
    for (int i = 1; i < lastRing; ++i) {
        const bool odd = i % 2 == 1;
        for (int j = spikeStarts[i]; j < n; j += 4) {
            const size_t index = static_cast<size_t>(i) * static_cast<size_t>(n) + j;
            const TubeVertex& from = rest[index];
            TubeVertex& to = tube[index];
            to.x = odd ? factor * from.x : from.x;
            to.y = odd ? factor * from.y : from.y;
            to.z = from.z;
        }
    }
}

void displaceSpikes(float factor, int rings, int n) {
    displaceSpikes(spikeTube, spikeTubeRest, ringSpikeStart, factor, rings, n);
}

void buildSpikes() {
    spikeTube = makeTubeVertices(tubePasses, spikeRingSize, 350.0f, 200.0f, 2.0f, 20.0f);
    // This grid is identical to spikeTube and never written; displaceSpikes reads it so every
    // frame starts from the built shape.
    spikeTubeRest = makeTubeVertices(tubePasses, spikeRingSize, 350.0f, 200.0f, 2.0f, 20.0f);
    spikeTunnelVertices = makeTubeVertices(tubePasses, spikeRingSize, 800.0f, 200.0f, 2.0f, 20.0f);

    tubePicture = std::make_unique<Sprite>(media::spikeTubeTexture);
    tunnelPicture = std::make_unique<Sprite>(media::spikeTunnelTexture);
    flare = std::make_unique<AlphaSprite>(media::spikeFlareTexture, media::spikeFlareTexture);

    // A generator of our own, started afresh, so the pattern is the same on
    // every run.
    CrtRandom random;
    ringSpikeStart = makeRingSpikeStarts(random);

    flare->setHalfSize(100.0f);
    for (int i = 0; i < flareCount; ++i) {
        // around = iπ, so x stays near 0 and y alternates between 700 and -700: the flares sit
        // alternately above and below the axis, one every 200 units, one per ring.
        const double around = i * std::numbers::pi;
        flarePositions[i] = {static_cast<float>(700.0 * std::sin(around)),
                             static_cast<float>(700.0 * std::cos(around)),
                             static_cast<float>(200 * i)};
    }

    // The tunnel never changes, so it is compiled once together with its texture binding; the
    // spike tube is drawn each frame instead because its vertices move.
    spikeTunnelList = glGenLists(1);
    glNewList(spikeTunnelList, GL_COMPILE);
    bindTextureOf(tunnelPicture.get());
    drawTube(tubePasses, spikeRingSize, spikeTunnelVertices.data());
    glBindTexture(GL_TEXTURE_2D, 0);
    glEndList();
}

void drawSpikes(unsigned depth, float phase) {
    enableBlackFog(0.0002f, 1000.0f);

    const double p = phase;
    // Swings between 1 and 2: the spike tips reach from radius 350 to 700.
    displaceSpikes(static_cast<float>((std::sin(p) + 1.0) * 0.5 + 1.0), spikeRingCount,
                   spikeRingSize);
    flare->setHalfSize(static_cast<float>(50.0 * std::sin(2.0 * p) + 100.0));

    glPushMatrix();
    // The eye circles at radius 500 at z = depth and looks at the point 0.2 radians further round,
    // 1000 units ahead.
    const double ahead = static_cast<float>(phase + 0.2);
    gluLookAt(500.0 * std::sin(p), 500.0 * std::cos(p), static_cast<double>(depth),
              500.0 * std::sin(ahead), 500.0 * std::cos(ahead), static_cast<double>(depth + 1000u),
              0.0, 1.0, 0.0);

    bindTextureOf(tubePicture.get());
    drawTube(tubePasses, spikeRingSize, spikeTube.data());
    glCallList(spikeTunnelList);

    // Unsorted and depth-tested, so the walls hide the flares behind them.
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    bindTextureOf(flare.get());
    // Every flare uses the one bound texture and the half size set above for this frame.
    for (const FlarePosition& position : flarePositions) {
        flare->setPosition(position.x, position.y, position.z);
        flare->drawTriangles();
    }
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glBindTexture(GL_TEXTURE_2D, 0);
    glPopMatrix();
    // Fog goes off so that whatever draws next does not inherit it.
    glDisable(GL_FOG);
}

void spikeScene(SceneTime t) {
    if (flare == nullptr) {
        return;  // not built
    }
    const SpikeShot shot = spikeShotAt(t);
    drawSpikes(shot.cameraDepth, shot.phase);
}
