#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "capture/encoder_arguments.h"
#include "capture/pipe_feeder.h"
#include "support/process.h"

namespace {

using namespace std::chrono_literals;

std::atomic<int> signalsForTest{0};
int testSignalCount() {
    return signalsForTest.load();
}

// A pipe whose write end does not block, as the video writer sets it up.
struct TestPipe {
    int read = -1;
    int write = -1;
    TestPipe() {
        int ends[2];
        EXPECT_EQ(pipe(ends), 0);
        read = ends[0];
        write = ends[1];
        fcntl(write, F_SETFL, fcntl(write, F_GETFL) | O_NONBLOCK);
    }
    ~TestPipe() {
        closeRead();
        ::close(write);
    }
    void closeRead() {
        if (read >= 0) {
            ::close(read);
            read = -1;
        }
    }
    std::vector<uint8_t> readAll() {
        std::vector<uint8_t> all;
        uint8_t chunk[65536];
        ssize_t got = 0;
        while ((got = ::read(read, chunk, sizeof chunk)) > 0) {
            all.insert(all.end(), chunk, chunk + got);
        }
        return all;
    }
};

std::vector<uint8_t> frameOf(size_t size, uint8_t seed) {
    std::vector<uint8_t> frame(size);
    for (size_t i = 0; i < size; ++i) {
        frame[i] = static_cast<uint8_t>(seed + i * 7);
    }
    return frame;
}

// Frames bigger than a pipe holds, so that a reader that stops reading is felt.
constexpr size_t bigFrame = 1 << 20;

TEST(PipeFeeder, DeliversWholeFramesAndNoticesEveryWayTheReaderFails) {
    signalsForTest = 0;
    {  // Every frame arrives whole and in order, even to a late reader that is busy.
        TestPipe pipe;
        std::vector<uint8_t> expected;
        std::thread reader;
        {
            PipeFeeder feeder(pipe.write, 200ms, testSignalCount, [] { return true; });
            reader = std::thread([&] {
                std::this_thread::sleep_for(600ms);
                expected = pipe.readAll();
            });
            for (uint8_t n = 0; n < 6; ++n) {
                ASSERT_EQ(feeder.push(frameOf(bigFrame, n)), PipeFeeder::Push::Queued);
            }
            EXPECT_EQ(feeder.close(0), PipeFeeder::Push::Queued);
        }
        ::close(pipe.write);
        pipe.write = -1;
        reader.join();
        std::vector<uint8_t> sent;
        for (uint8_t n = 0; n < 6; ++n) {
            const std::vector<uint8_t> frame = frameOf(bigFrame, n);
            sent.insert(sent.end(), frame.begin(), frame.end());
        }
        EXPECT_TRUE(expected == sent);
    }
    {  // A reader that takes nothing and does nothing is a stall.
        TestPipe pipe;
        PipeFeeder feeder(pipe.write, 200ms, testSignalCount);
        PipeFeeder::Push last = PipeFeeder::Push::Queued;
        for (int n = 0; n < 8 && last == PipeFeeder::Push::Queued; ++n) {
            last = feeder.push(frameOf(bigFrame, 1));
        }
        EXPECT_EQ(last, PipeFeeder::Push::Stalled);
    }
    {  // A reader that is gone is a write error, not a SIGPIPE that ends the tests.
        TestPipe pipe;
        pipe.closeRead();
        PipeFeeder feeder(pipe.write, 5s, testSignalCount);
        feeder.push(frameOf(1000, 2));
        EXPECT_EQ(feeder.close(0), PipeFeeder::Push::Failed);
    }
    {  // With every buffer queued, a signal ends push; at close only a further one.
        TestPipe pipe;
        PipeFeeder feeder(pipe.write, 30s, testSignalCount);
        for (int n = 0; n < 3; ++n) {
            ASSERT_EQ(feeder.push(frameOf(bigFrame, 3)), PipeFeeder::Push::Queued);
        }
        signalsForTest = 1;
        EXPECT_EQ(feeder.push(frameOf(bigFrame, 3)), PipeFeeder::Push::Interrupted);
        std::thread second([] {
            std::this_thread::sleep_for(300ms);
            signalsForTest = 2;
        });
        EXPECT_EQ(feeder.close(1), PipeFeeder::Push::Interrupted);
        second.join();
    }
    signalsForTest = 0;
}

// The value that follows option in arguments, or "" when it is missing.
std::string valueOf(const std::vector<std::string>& arguments, const std::string& option) {
    auto found = std::find(arguments.begin(), arguments.end(), option);
    return found != arguments.end() && found + 1 != arguments.end() ? *(found + 1) : "";
}

TEST(EncoderArguments, FollowTheOutputTypeTheRangeAndTheMusic) {
    CaptureOptions options;
    options.width = 320;
    options.height = 240;
    options.fps = 30;
    options.from = 1500;
    const struct {
        std::string output;
        bool music;
        std::vector<SceneTime> shots;
        std::string videoCodec;
        std::string audioCodec;  // "" when no sound is muxed
        std::string seek;        // "" when the music is not cut
    } cases[] = {
        {"a.mp4", true, {}, "libx264", "aac", "1.500"},
        {"pipe:1.mkv", false, {}, "libx264", "", ""},
        {"b.webm", true, {}, "libvpx-vp9", "libopus", "1.500"},
        {"c.webm", true, {2000, 3000}, "libvpx-vp9", "libopus", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.output);
        options.output = c.output;
        options.shots = c.shots;
        const std::vector<std::string> a =
            encoderArguments(options, "dir/.velmorra-capture-1.mkv", "data/music.mp3", c.music);
        EXPECT_EQ(a.front(), "ffmpeg");
        // Our own temporary file, which exists, named so that no name is a URL.
        EXPECT_EQ(a.back(), "file:dir/.velmorra-capture-1.mkv");
        EXPECT_NE(std::find(a.begin(), a.end(), "-y"), a.end());
        EXPECT_EQ(valueOf(a, "-video_size"), "320x240");
        EXPECT_EQ(valueOf(a, "-framerate"), "30");
        EXPECT_EQ(valueOf(a, "-c:v"), c.videoCodec);
        EXPECT_EQ(valueOf(a, "-c:a"), c.audioCodec);
        EXPECT_EQ(valueOf(a, "-ss"), c.seek);
        EXPECT_EQ(std::count(a.begin(), a.end(), "-i"), c.music ? 2 : 1);
        // Raw RGB in, the pictures every player takes out.
        EXPECT_EQ(valueOf(a, "-pix_fmt"), "rgb24");
        const auto output = std::find(a.rbegin(), a.rend(), "-pix_fmt");
        ASSERT_NE(output, a.rend());
        EXPECT_EQ(*(output - 1), "yuv420p");
    }
    // An upload is held to what video sites ask for at its lines and frame
    // rate; a 4:3 picture counts by its lines, a wide one by its width.
    const struct {
        int width, height, fps;
        std::string maxrate;
    } caps[] = {
        {1920, 1080, 60, "12000k"}, {1440, 1080, 60, "12000k"}, {1280, 720, 60, "7500k"},
        {640, 480, 60, "4000k"},    {1920, 800, 60, "12000k"},  {640, 480, 30, "2667k"},
    };
    options.quality = CaptureQuality::Share;
    for (const auto& c : caps) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        options.width = c.width;
        options.height = c.height;
        options.fps = c.fps;
        EXPECT_EQ(valueOf(encoderArguments(options, "x.mp4", "", false), "-maxrate"), c.maxrate);
    }
}

// Each quality, and a PNG run, by the real binary: what ffprobe finds in the
// output (or in the video ffmpeg makes from the PNG run's list), where the
// MP4 index lies, and the progress and summary lines on a stderr that is no
// terminal.
TEST(CaptureQualities, MakeTheirContainersAndReportTheirProgress) {
    const std::string directory = makeTemporaryDirectory("capture-qualities");
    const Environment environment =
        withVariable(headlessEnvironment(), "VELMORRA_PROGRESS_PERIOD_MS", "20");
    const std::string probe =
        "stream=codec_name,pix_fmt,color_range,color_space,color_transfer,"
        "color_primaries,nb_read_frames:format=duration";
    const struct {
        std::string output;
        std::string quality;
        std::string video;  // ffprobe's line for the video stream
        int indexFirst;     // MP4: 1 when moov comes before mdat, 0 after; -1: not an MP4
        std::string summary;
    } cases[] = {
        {"archive.mp4", "archive",
         "codec_name=h264|pix_fmt=yuv420p|color_range=unknown|color_space=unknown|"
         "color_transfer=unknown|color_primaries=unknown|nb_read_frames=31",
         0, " 31 frames at 30 fps, in "},
        {"share.mp4", "share",
         "codec_name=h264|pix_fmt=yuv420p|color_range=tv|color_space=bt709|color_transfer=bt709|"
         "color_primaries=bt709|nb_read_frames=31",
         1, " 31 frames at 30 fps, in "},
        {"lossless.mkv", "lossless", "codec_name=ffv1|pix_fmt=bgr0|", -1,
         " 31 frames at 30 fps, in "},
        // Read back through the list the run writes beside the frames.
        {"frames", "", "codec_name=png|pix_fmt=rgb24|", -1,
         ", 1.03 s, 31 PNG frames at 30 fps, in "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.output);
        const std::string output = directory + "/" + c.output;
        std::vector<std::string> arguments = {VELMORRA_BINARY,  "--capture=" + output,
                                              "--size=160x120", "--fps=30",
                                              "--from=1000",    "--to=2000"};
        if (!c.quality.empty()) {
            arguments.push_back("--quality=" + c.quality);
        }
        const ProcessResult run = runProgram(arguments, environment);
        ASSERT_EQ(run.exitCode, 0) << run.err;
        EXPECT_NE(run.err.find("velmorra: capturing "), std::string::npos) << run.err;
        EXPECT_EQ(run.err.find('\r'), std::string::npos) << "a terminal's line on a pipe";
        EXPECT_NE(run.err.find("velmorra: captured " + output + ": "), std::string::npos)
            << run.err;
        EXPECT_NE(run.err.find(c.summary), std::string::npos) << run.err;
        const std::string input = c.quality.empty() ? output + "/frames.ffconcat" : output;
        const ProcessResult probed =
            runProgram({"ffprobe", "-v", "error", "-safe", "0", "-count_frames", "-select_streams",
                        "v", "-show_entries", probe, "-of", "compact", input},
                       {});
        EXPECT_NE(probed.out.find("stream|" + c.video), std::string::npos) << probed.out;
        // The list's durations add up to the run's length: 31 frames at 30 fps.
        if (c.quality.empty()) {
            EXPECT_NE(probed.out.find("nb_read_frames=31"), std::string::npos) << probed.out;
            EXPECT_NE(probed.out.find("format|duration=1.033"), std::string::npos) << probed.out;
        }
        if (c.indexFirst >= 0) {
            std::ifstream file(output, std::ios::binary);
            const std::string bytes{std::istreambuf_iterator<char>(file), {}};
            EXPECT_EQ(bytes.find("moov") < bytes.find("mdat"), c.indexFirst == 1);
        }
    }
}

}  // namespace
