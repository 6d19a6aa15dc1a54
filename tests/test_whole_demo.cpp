#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "support/process.h"

namespace {

// The whole demo with every effect and the generated media, from the first
// frame to the first one drawn above 131000 ms: 0, 16, 33, ... 131016 at
// 60 frames per second, 7862 frames.
TEST(WholeDemo, CaptureRunsFromTheFirstFrameToTheFirstAbove131000) {
    const std::string video = makeTemporaryDirectory("velmorra-whole") + "/demo.mp4";
    ProcessResult run = runProgram({VELMORRA_BINARY, "--capture=" + video, "--size=160x120"},
                                   headlessEnvironment(), 300);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err.find("Error"), std::string::npos) << run.err;
    // Counted by decoding every frame.
    ProcessResult probe =
        runProgram({"ffprobe", "-v", "error", "-count_frames", "-select_streams", "v:0",
                    "-show_entries", "stream=nb_read_frames", "-of", "csv=p=0", video},
                   {});
    EXPECT_EQ(probe.out, "7862\n");
}

std::string fileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// An excerpt steps the frames before it without drawing them; its frames must
// still be those of a capture that drew every frame: the blob's shape and the
// orbit divisor (box), the sphere table (spheres) and the sheet's falling
// speed (closing scene) are all carried by frames.
TEST(WholeDemo, ExcerptFramesEqualThoseOfACaptureThatDrewEveryFrame) {
    const std::string directory = makeTemporaryDirectory("velmorra-excerpt");
    auto capture = [&](const std::string& name, const std::string& from, const std::string& to) {
        ProcessResult run = runProgram({VELMORRA_BINARY, "--capture=" + directory + "/" + name,
                                        "--fps=10", "--size=64x48", "--from=" + from, "--to=" + to},
                                       headlessEnvironment(), 120);
        EXPECT_EQ(run.exitCode, 0) << run.err;
    };
    capture("whole", "0", "121500");
    const struct {
        const char *from, *to;
    } excerpts[] = {{"70500", "71500"}, {"84000", "85500"}, {"119000", "121500"}};
    for (const auto& excerpt : excerpts) {
        const std::string name = std::string("from") + excerpt.from;
        capture(name, excerpt.from, excerpt.to);
        int frames = 0;
        for (const auto& entry : std::filesystem::directory_iterator(directory + "/" + name)) {
            if (entry.path().extension() != ".png") {
                continue;  // each run's own list of its frames
            }
            const std::filesystem::path whole =
                directory + "/whole/" + entry.path().filename().string();
            EXPECT_EQ(fileBytes(entry.path()), fileBytes(whole)) << entry.path();
            ++frames;
        }
        EXPECT_GE(frames, 10) << name;
    }
}

}  // namespace
