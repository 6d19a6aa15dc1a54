/*
 * Runs the built program as a child process through runProgram and checks its exit code, the whole
 * or part of its stdout and stderr, and the files it writes. A refused command line exits with 2.
 * A failure found while running exits with 1, for example no OpenGL, a missing extension, an
 * unwritable capture, a dead encoder or a missing media directory. Runs that must draw use
 * headlessEnvironment(). Runs that must stop before any window unset every display variable, so
 * reaching a window would itself fail. Each capture test writes below its own
 * makeTemporaryDirectory and removes the directory at the end.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "support/captured_frame.h"
#include "support/jpeg_encode.h"
#include "support/process.h"

namespace fs = std::filesystem;

namespace {

// What --help prints, from the binary itself.
std::string usageTextOf() {
    // It serves as the expected stdout of "-h", which ties -h to printing exactly what --help
    // prints.
    return runProgram({VELMORRA_BINARY, "--help"}, headlessEnvironment()).out;
}

// The whole of stderr for a help run; it is compared for equality, so any added or changed line
// fails the test.
const char* const helpText =
    "velmorra: Pathetic parameters:\nResolution:\na - 800x600\nb - 1024x768\nc - 1280x1024\n\nw - "
    "windowed mode\n";

// Both "?" and "w ?" must exit with 0 and print exactly helpText. With no display, passing shows
// that help is answered before any window is tried.
TEST(ShellBinary, QuestionMarkShowsTheHelpBoxAndOpensNoWindow) {
    // No display and no offscreen driver: any attempt to open a window would fail.
    Environment noDisplay = {{"DISPLAY", unsetVariable},
                             {"WAYLAND_DISPLAY", unsetVariable},
                             {"SDL_VIDEODRIVER", unsetVariable},
                             {"VELMORRA_NO_DIALOGS", "1"}};
    for (const auto& arguments : std::vector<std::vector<std::string>>{{"?"}, {"w", "?"}}) {
        std::vector<std::string> command = {VELMORRA_BINARY};
        command.insert(command.end(), arguments.begin(), arguments.end());
        ProcessResult result = runProgram(command, noDisplay);
        EXPECT_EQ(result.exitCode, 0);
        EXPECT_EQ(result.err, helpText);
    }
}

// Usage goes to stdout with exit code 0, while an unknown option goes to stderr with exit code 2.
TEST(ShellBinary, UsageAndBadOptions) {
    ProcessResult usage = runProgram({VELMORRA_BINARY, "--help"}, headlessEnvironment());
    EXPECT_EQ(usage.exitCode, 0);
    EXPECT_NE(usage.out.find("--capture=OUT"), std::string::npos);
    EXPECT_NE(usage.out.find("1280 x 1024"), std::string::npos);

    ProcessResult bad = runProgram({VELMORRA_BINARY, "--frobnicate"}, headlessEnvironment());
    EXPECT_EQ(bad.exitCode, 2);
    EXPECT_NE(bad.err.find("unknown option '--frobnicate'"), std::string::npos);
}

// With no display at all, a windowed run must fail with exit code 1 and the OpenGL message rather
// than hang or crash.
TEST(ShellBinary, NoDisplayAtAllCannotOpenOpenGL) {
    ProcessResult result = runProgram({VELMORRA_BINARY, "w"}, {{"DISPLAY", unsetVariable},
                                                               {"WAYLAND_DISPLAY", unsetVariable},
                                                               {"SDL_VIDEODRIVER", unsetVariable},
                                                               {"VELMORRA_NO_DIALOGS", "1"}});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.err.find("velmorra: Error opening OpenGL\n"), std::string::npos);
}

TEST(ShellBinary, RefusesADriverWithoutTheRequiredExtensions) {
    // Mesa hides multitexturing from the extension string when told to.
    ProcessResult multitexture = runProgram(
        {VELMORRA_BINARY, "w"},
        withVariable(headlessEnvironment(), "MESA_EXTENSION_OVERRIDE", "-GL_ARB_multitexture"));
    EXPECT_EQ(multitexture.exitCode, 1);
    EXPECT_NE(multitexture.err.find("velmorra: Your OpenGL does not support multitexturing\n"),
              std::string::npos);

    // SDL's own per-extension switch hides compiled vertex arrays alone.
    ProcessResult lockArrays =
        runProgram({VELMORRA_BINARY, "w"},
                   withVariable(headlessEnvironment(), "GL_EXT_compiled_vertex_array", "0"));
    EXPECT_EQ(lockArrays.exitCode, 1);
    EXPECT_NE(lockArrays.err.find("velmorra: Your OpenGL does not support lockarray\n"),
              std::string::npos);
    // Hiding lockarray alone must not also report multitexturing, so each missing extension is
    // named on its own.
    EXPECT_EQ(lockArrays.err.find("multitexturing"), std::string::npos);
}

// Two identical captures must give the same file names and identical pixels, showing that a
// capture does not depend on timing. Files are named by their shot time in milliseconds,
// zero-padded to six digits.
TEST(ShellBinary, CaptureWritesOnePngPerShotAndIsRepeatable) {
    std::string directory = makeTemporaryDirectory("capture");
    std::string first = directory + "/first";
    std::string second = directory + "/second";
    for (const std::string& output : {first, second}) {
        ProcessResult result = runProgram(
            {VELMORRA_BINARY, "--capture=" + output, "--size=160x120", "--shots=0,150,1000"},
            headlessEnvironment());
        ASSERT_EQ(result.exitCode, 0) << result.err;
    }
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(first)) {
        names.push_back(entry.path().filename().string());
    }
    // directory_iterator yields entries in no fixed order, so the names are sorted before they are
    // compared.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"000000.png", "000150.png", "001000.png"}));
    for (const std::string& name : names) {
        CapturedFrame a;
        CapturedFrame b;
        ASSERT_TRUE(readCapturedFrame(first + "/" + name, a)) << name;
        ASSERT_TRUE(readCapturedFrame(second + "/" + name, b)) << name;
        EXPECT_EQ(a.width, 160) << name;
        EXPECT_EQ(a.height, 120) << name;
        EXPECT_EQ(a.rgb, b.rgb) << name;
    }
    fs::remove_all(directory);
}

TEST(ShellBinary, CaptureFailuresAreReported) {
    std::string directory = makeTemporaryDirectory("capture-fail");
    // An empty plain file created here blocks the capture directory from being made below it.
    std::string blocker = directory + "/file";
    std::FILE* file = std::fopen(blocker.c_str(), "w");
    ASSERT_NE(file, nullptr);
    std::fclose(file);

    // A directory cannot be made below a plain file.
    ProcessResult unwritable = runProgram(
        {VELMORRA_BINARY, "--capture=" + blocker + "/frames", "--shots=0"}, headlessEnvironment());
    EXPECT_EQ(unwritable.exitCode, 1);
    EXPECT_NE(unwritable.err.find("velmorra: cannot create the capture directory"),
              std::string::npos);

    // A video needs ffmpeg; without it on the PATH the capture refuses at once.
    ProcessResult noEncoder =
        runProgram({VELMORRA_BINARY, "--capture=" + directory + "/demo.mp4", "--shots=0"},
                   withVariable(headlessEnvironment(), "PATH", directory));
    EXPECT_EQ(noEncoder.exitCode, 1);
    EXPECT_NE(noEncoder.err.find("ffmpeg was not found"), std::string::npos);

    // An encoder that takes two frames and dies: the frames after them have
    // nowhere to go, and the capture ends with an error instead of hanging.
    const std::string fake = directory + "/bin";
    fs::create_directories(fake);
    // 115200 bytes are 2 × 160 × 120 × 3, two frames of three bytes a pixel. After reading them,
    // the script exits and closes the pipe.
    std::ofstream(fake + "/ffmpeg") << "#!/bin/sh\nhead -c 115200 >/dev/null\nexit 0\n";
    fs::permissions(fake + "/ffmpeg", fs::perms::owner_all);
    ProcessResult dying = runProgram(
        {VELMORRA_BINARY, "--capture=" + directory + "/dies.mp4", "--size=160x120", "--to=2000"},
        withVariable(headlessEnvironment(), "PATH", fake + ":/usr/bin:/bin"));
    EXPECT_EQ(dying.exitCode, 1);
    EXPECT_NE(dying.err.find("velmorra: ffmpeg stopped taking frames"), std::string::npos)
        << dying.err;
    fs::remove_all(directory);
}

// Skipped without ffmpeg. 25 fps up to 1000 ms gives frames at 0, 40, …, 1000, which is 26 frames.
// ffprobe must report 160,120,26, and two runs must write byte-identical files.
TEST(ShellBinary, CaptureEncodesAVideoWithFfmpeg) {
    if (std::system("command -v ffmpeg >/dev/null 2>&1") != 0) {
        GTEST_SKIP() << "ffmpeg is not installed";
    }
    std::string directory = makeTemporaryDirectory("video");
    std::string video = directory + "/clip.mp4";
    std::string again = directory + "/again.mp4";
    for (const std::string& output : {video, again}) {
        ProcessResult result = runProgram(
            {VELMORRA_BINARY, "--capture=" + output, "--size=160x120", "--fps=25", "--to=1000"},
            headlessEnvironment());
        ASSERT_EQ(result.exitCode, 0) << result.err;
    }
    // The same command gives the same bytes: an archive can be checked.
    const std::vector<uint8_t> bytes = readFile(video);
    EXPECT_FALSE(bytes.empty());
    EXPECT_TRUE(bytes == readFile(again));
    ProcessResult probe =
        runProgram({"ffprobe", "-v", "error", "-count_frames", "-select_streams", "v:0",
                    "-show_entries", "stream=nb_read_frames,width,height", "-of", "csv=p=0", video},
                   {});
    EXPECT_EQ(probe.out, "160,120,26\n");
    fs::remove_all(directory);
}

// Here stdout and stderr are compared whole, not by substring. A refusal exits with 2, ends with
// the line pointing to --help, and must create nothing in the directory. The second part checks an
// upper-case ".MP4" and the space-separated value forms, and it runs only when ffmpeg is present.
TEST(ShellBinary, CommandLineAsPlayersAndGnuProgramsTakeIt) {
    const std::string directory = makeTemporaryDirectory("command-line");
    const std::string avi = directory + "/x.avi";
    const std::string mov = directory + "/y.MOV";
    const std::string refused = "\nTry 'velmorra --help'.\n";
    const std::string unwritable =
        "': a capture writes a video ending in .mp4, .mkv or .webm, or "
        "PNG pictures into a directory whose name has no picture or "
        "video suffix" +
        refused;
    const struct {
        std::vector<std::string> arguments;
        int exitCode;
        std::string out, err;  // the whole of stdout and stderr
    } cases[] = {
        {{"-h"}, 0, usageTextOf(), ""},
        {{"--version"}, 0, "velmorra " VELMORRA_VERSION "\n", ""},
        {{"-w"},
         2,
         "",
         "velmorra: unknown option '-w' (the letters take no hyphen: 'velmorra w')" + refused},
        {{"b", "-x"}, 2, "", "velmorra: unknown option '-x'" + refused},
        {{"--size", "1280"}, 2, "", "velmorra: cannot read option '--size 1280'" + refused},
        {{"--capture=" + avi}, 2, "", "velmorra: cannot capture to '" + avi + unwritable},
        {{"--capture", mov, "--shots=0"},
         2,
         "",
         "velmorra: cannot capture to '" + mov + unwritable},
    };
    for (const auto& c : cases) {
        std::vector<std::string> command = {VELMORRA_BINARY};
        command.insert(command.end(), c.arguments.begin(), c.arguments.end());
        const ProcessResult result = runProgram(command, headlessEnvironment());
        const std::string label = ::testing::PrintToString(c.arguments);
        EXPECT_EQ(result.exitCode, c.exitCode) << label;
        EXPECT_EQ(result.out, c.out) << label;
        EXPECT_EQ(result.err, c.err) << label;
    }
    EXPECT_TRUE(fs::is_empty(directory)) << "a refused capture left something behind";

    // A video suffix in capitals is a video, with the space-separated values.
    if (std::system("command -v ffmpeg >/dev/null 2>&1") == 0) {
        const std::string video = directory + "/clip.MP4";
        const ProcessResult result =
            runProgram({VELMORRA_BINARY, "--capture", video, "--size", "160x120", "--to", "100"},
                       headlessEnvironment());
        EXPECT_EQ(result.exitCode, 0) << result.err;
        EXPECT_TRUE(fs::is_regular_file(video)) << "not a video file";
    }
    fs::remove_all(directory);
}

// The data entry beside the copied binary is removed. The error must give the media directory's
// full path with a trailing slash and exit with 1. With no display, a run that reached a window
// would fail differently.
TEST(ShellBinary, MissingMediaDirectoryIsNamedByItsFullPathBeforeAnyWindow) {
    const std::string directory = makeTemporaryDirectory("no-media");
    const std::string binary = installBinaryCopy(directory);
    fs::remove(directory + "/data");
    // No display at all: a window could not even be tried.
    const ProcessResult result = runProgram({binary, "w"}, {{"DISPLAY", unsetVariable},
                                                            {"WAYLAND_DISPLAY", unsetVariable},
                                                            {"SDL_VIDEODRIVER", unsetVariable},
                                                            {"VELMORRA_NO_DIALOGS", "1"}});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.err, "velmorra: cannot find the media directory " + directory +
                              "/data/: the pictures and the music lie there (a build makes them "
                              "in data/ beside the program)\n");
    fs::remove_all(directory);
}

}  // namespace
