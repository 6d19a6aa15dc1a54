#include <SDL.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/program_directory.h"
#include "platform/window.h"
#include "presentation/overlay_catalogue.h"
#include "sequence/timeline.h"
#include "shell/startup.h"
#include "support/gl_context.h"
#include "support/process.h"
#include "support/scene_pictures.h"
#include "support/tone.h"

namespace {

class StartDemo : public HeadlessGlTest {
protected:
    // A program directory of its own with the pictures (but those options
    // leave out) and a second of music.
    static void useMedia(const char* name, const ScenePictureOptions& options) {
        resetGlState();
        const std::string directory = makeTemporaryDirectory(name);
        writeScenePictures(directory, options);
        ASSERT_TRUE(writeToneMp3(directory + "/data/music.mp3", 1.0, 330.0));
        setProgramDirectory(directory + "/");
    }
};

TEST_F(StartDemo, AnEscapeDuringLoadingIsKeptAndEverythingStillLoads) {
    ScenePictureOptions options;
    options.missing = {"data/loading.jpg"};
    useMedia("velmorra-startdemo", options);

    // The one event the loading screen handles is an Escape key-down: nothing
    // else is pending.
    SDL_PumpEvents();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    SDL_Event escape{};
    escape.type = SDL_KEYDOWN;
    escape.key.keysym.sym = SDLK_ESCAPE;
    ASSERT_EQ(SDL_PushEvent(&escape), 1);
    lastKey = 0;

    testing::internal::CaptureStderr();
    startDemo(DemoStart::Live);
    const std::string err = testing::internal::GetCapturedStderr();

    EXPECT_EQ(lastKey, escapeKey);
    // The missing loading picture is reported first, and nothing else fails.
    EXPECT_EQ(errorLoadingRecords(err), std::vector<std::string>{"data/loading.jpg"});
    EXPECT_EQ(err.find("FMOD"), std::string::npos) << err;
    ASSERT_NE(pausePictures[1], nullptr);
    EXPECT_GT(pausePictures[1]->textureName(), 0);
    ASSERT_NE(sphereOverlay, nullptr);
    EXPECT_GT(sphereOverlay->textureName(), 0);
    shutdownDemo();
}

// The warm-up before a live play draws every scene once, one over another;
// whatever GL state that leaves behind must not show in any frame after it.
TEST_F(StartDemo, WarmingUpTheScenesLeavesTheFramesAfterItAsTheyWere) {
    useMedia("velmorra-warmup", {});
    startDemo(DemoStart::Capture);
    const SceneTime times[] = {1, 3651, 20000, 40000, 46158, 60000, 67600, 84000, 95000, 113000};
    auto frame = [](SceneTime t) {
        renderFrame(t);
        return backBuffer();
    };
    std::vector<std::vector<uint8_t>> before;
    for (SceneTime t : times) {
        before.push_back(frame(t));
    }
    warmUpScenes();
    for (size_t i = 0; i < std::size(times); ++i) {
        EXPECT_TRUE(frame(times[i]) == before[i]) << "t = " << times[i];
    }
    shutdownDemo();
}

}  // namespace
