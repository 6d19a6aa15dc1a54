/*
 * Checks how parseProgramOptions turns argument lists into a ProgramOptions: the display config,
 * the help and usage flags, the optional capture settings, the audio offset and the error text. It
 * also checks the helpers letterTokens and isVideoOutput. Most tests hold a table of argument
 * lists with the expected results and run each row through the parser. Each failure is labelled
 * with the printed arguments. Errors are checked by their start or by a substring, so the text
 * after the checked part may change freely.
 */
#include <gtest/gtest.h>

#include "capture/video_output.h"
#include "shell/options.h"

namespace {

// One row of the letter table: the arguments, then the expected width, height, fullscreen flag (1
// full screen, 0 windowed) and whether the help box is asked for.
struct LetterCase {
    std::vector<std::string> arguments;
    int width;
    int height;
    int fullscreen;
    bool helpBox;
};

// With no letters the result is 640x480 full screen. 'a', 'b' and 'c' pick 800x600, 1024x768 and
// 1280x1024, 'w' makes it windowed and '?' asks for help. Each token is judged by its lower-cased
// first character only, so "big" acts as 'b'. Tokens are cut at spaces alone, so "a\tw" is a
// single 'a' token and its 'w' never counts.
TEST(LetterOptions, SizesModesAndHelpFollowTheFirstCharacter) {
    const LetterCase cases[] = {
        {{}, 640, 480, 1, false},
        {{"b", "w"}, 1024, 768, 0, false},
        {{"a", "c"}, 1280, 1024, 1, false},  // the later letter wins
        {{"c", "a"}, 800, 600, 1, false},
        {{"W"}, 640, 480, 0, false},  // lower-cased before it is judged
        {{"big"}, 1024, 768, 1, false},
        {{"window"}, 640, 480, 0, false},
        {{"/?"}, 640, 480, 1, false},     // a slash first: ignored
        {{"b -w"}, 1024, 768, 1, false},  // a hyphen inside an argument: ignored
        {{"a\tw"}, 800, 600, 1, false},   // a tab stays inside the token
        {{"?"}, 640, 480, 1, true},
        {{"w", "?"}, 640, 480, 0, true},
        {{"?", "w"}, 640, 480, 1, true},
        {{"x", "  ", "b"}, 1024, 768, 1, false},  // runs of spaces make no empty token
        {{"b w"}, 1024, 768, 0, false},           // one argument holding two tokens
    };
    for (const LetterCase& c : cases) {
        ProgramOptions options = parseProgramOptions(c.arguments);
        std::string label = ::testing::PrintToString(c.arguments);
        // No letter list is refused, not even unknown letters such as "x" or "/?"; they are passed
        // over.
        EXPECT_TRUE(options.error.empty()) << label;
        EXPECT_EQ(options.config.width, c.width) << label;
        EXPECT_EQ(options.config.height, c.height) << label;
        // The fullscreen column of help rows is left unchecked, so the 0 and 1 written there fix
        // nothing.
        if (!c.helpBox) {
            EXPECT_EQ(options.config.fullscreen, c.fullscreen) << label;
        }
        EXPECT_EQ(options.helpBox, c.helpBox) << label;
    }
}

// Empty and all-space arguments yield no token, and a tab does not split, so "c\td" stays one
// token.
TEST(LetterOptions, TokensAreCutAtSpacesOnly) {
    EXPECT_EQ(letterTokens({"  a  b", "c\td"}), (std::vector<std::string>{"a", "b", "c\td"}));
    EXPECT_TRUE(letterTokens({"", "   "}).empty());
}

// Without --size the capture takes its width and height from the letter, here 'b' giving 1024x768.
// The --from and --to values are compared as unsigned numbers.
TEST(CaptureOptions, AreReadAndDefaultToTheLetterSize) {
    ProgramOptions options =
        parseProgramOptions({"b", "--capture=/tmp/Out Dir", "--fps=30", "--from=100", "--to=2000"});
    ASSERT_TRUE(options.error.empty()) << options.error;
    ASSERT_TRUE(options.capture.has_value());
    EXPECT_EQ(options.capture->output, "/tmp/Out Dir");  // case and spaces kept
    EXPECT_EQ(options.capture->fps, 30);
    EXPECT_EQ(options.capture->width, 1024);
    EXPECT_EQ(options.capture->height, 768);
    EXPECT_EQ(options.capture->from, 100u);
    EXPECT_EQ(options.capture->to, 2000u);
    // Our options never reach the letter parser: "--capture=w..." is not windowed.
    EXPECT_EQ(parseProgramOptions({"--capture=wide"}).config.fullscreen, 1);
}

// --size overrides any letter before or after it but leaves 'w' in force, and an upper-case 'X' is
// taken as the separator. Without --capture no capture settings are made.
TEST(SizeOption, WinsOverTheLettersWhereverItStandsAndKeepsW) {
    struct SizeCase {
        std::vector<std::string> arguments;
        int width;
        int height;
        int fullscreen;
    };
    const SizeCase cases[] = {
        {{"--size=1920x1080"}, 1920, 1080, 1},
        {{"c", "--size=1280x720"}, 1280, 720, 1},
        {{"--size=1280x720", "c"}, 1280, 720, 1},
        {{"a", "--size=1280x720", "b", "w"}, 1280, 720, 0},
        {{"w", "--size=64X48"}, 64, 48, 0},
        {{"--size=16384x16384"}, 16384, 16384, 1},
        {{"--size=100x100", "--size=333x251"}, 333, 251, 1},  // the last --size wins
    };
    for (const SizeCase& c : cases) {
        ProgramOptions options = parseProgramOptions(c.arguments);
        std::string label = ::testing::PrintToString(c.arguments);
        ASSERT_TRUE(options.error.empty()) << label << ": " << options.error;
        EXPECT_EQ(options.config.width, c.width) << label;
        EXPECT_EQ(options.config.height, c.height) << label;
        EXPECT_EQ(options.config.fullscreen, c.fullscreen) << label;
        EXPECT_FALSE(options.capture.has_value()) << label;
    }
}

// Each side must lie within 64..16384 and 48..16384 inclusive, so 63 and 47 are refused and 64x48
// is the smallest size taken. A number too big for an integer still counts as out of range, not as
// unreadable. Each malformed value is refused with the argument quoted exactly as given. The value
// may be missing, lack a side, carry a sign, hold a space or be a decimal.
TEST(SizeOption, RefusesSizesOutOfRangeAndMalformedValues) {
    const std::vector<std::string> outOfRange = {
        "--size=63x48",     "--size=64x47", "--size=16385x480",
        "--size=640x16385", "--size=0x0",   "--size=99999999999x480",
    };
    for (const std::string& argument : outOfRange) {
        std::string error = parseProgramOptions({"b", argument}).error;
        EXPECT_NE(error.find("out of range"), std::string::npos) << argument << ": " << error;
        EXPECT_NE(error.find("64x48 to 16384x16384"), std::string::npos) << argument;
    }
    const std::vector<std::string> malformed = {
        "--size",          "--size=",          "--size=640",      "--size=640x",
        "--size=x480",     "--size=640x480x2", "--size=-640x480", "--size=+640x480",
        "--size=640 x480", "--size=6.4x480",
    };
    for (const std::string& argument : malformed) {
        std::string error = parseProgramOptions({argument}).error;
        EXPECT_NE(error.find("cannot read option '" + argument + "'"), std::string::npos)
            << argument << ": " << error;
    }
}

// --size also sets the capture size. The --shots list comes back sorted with duplicates dropped:
// 9792,0,9792,61500 gives 0, 9792, 61500.
TEST(CaptureOptions, SizeAndShots) {
    ProgramOptions options =
        parseProgramOptions({"--capture=x", "--size=320x200", "--shots=9792,0,9792,61500"});
    ASSERT_TRUE(options.error.empty()) << options.error;
    EXPECT_EQ(options.capture->width, 320);
    EXPECT_EQ(options.capture->height, 200);
    EXPECT_EQ(options.capture->shots, (std::vector<SceneTime>{0, 9792, 61500}));
}

// Each row shows one refusal and the start of its message. --fps must lie within 1..1000, and a
// later bad --fps is refused even after a good one. The demo ends at 131000 ms, so a shot at
// exactly 131000 is taken and 131001 is not. --shots excludes --from and --to in either order. A
// video also refuses sizes that a PNG run takes. A value may stand in the next argument, and the
// message then joins the two with a space.
TEST(Options, EveryRefusalNamesItsReason) {
    struct Refusal {
        std::vector<std::string> arguments;
        std::string message;
    };
    const Refusal refusals[] = {
        {{"--capture="}, "cannot read option '--capture='"},
        {{"--capture"}, "cannot read option '--capture'"},
        {{"--capture=x", "--fps=0"}, "cannot read option '--fps=0'"},
        {{"--capture=x", "--fps=1001"}, "cannot read option '--fps=1001'"},
        {{"--capture=x", "--fps=sixty"}, "cannot read option '--fps=sixty'"},
        {{"--capture=x", "--fps=30", "--fps=0"}, "cannot read option '--fps=0'"},
        {{"--capture=x", "--shots=1,,2"}, "cannot read option '--shots=1,,2'"},
        {{"--capture=x", "--from=-5"}, "cannot read option '--from=-5'"},
        {{"--capture=x", "--to=4294967296"}, "cannot read option '--to=4294967296'"},
        {{"--capture=x", "--from=500", "--to=100"}, "--to is earlier than --from"},
        {{"--capture=x", "--from=131001"},
         "--from=131001 lies after the end of the demo (131000 ms)"},
        {{"--capture=x", "--shots=131001,140000"},
         "shot 131001 lies after the end of the demo (131000 ms)"},
        {{"--capture=x", "--shots=131000,131001"},
         "shot 131001 lies after the end of the demo (131000 ms)"},
        {{"--capture=x", "--shots=0", "--from=5"}, "--shots cannot go with --from or --to"},
        {{"--capture=x", "--to=5", "--shots=0"}, "--shots cannot go with --from or --to"},
        {{"--capture=x.mp4", "--size=641x480"}, "a video cannot be 641x480: its width and height "},
        {{"--capture=x.webm", "--size=640x481"},
         "a video cannot be 640x481: its width and height "},
        {{"--capture=x.mp4", "--size=16384x16384"}, "a video cannot be 16384x16384: "},
        // Taken by the encoder, but coded at 16256 it could not be played.
        {{"--capture=x.mp4", "--size=16254x16254"}, "a video cannot be 16254x16254: "},
        {{"--fps=30"}, "--fps, --from, --to, --shots and --force need --capture=OUT"},
        {{"--force"}, "--fps, --from, --to, --shots and --force need --capture=OUT"},
        {{"--frobnicate"}, "unknown option '--frobnicate'"},
        {{"--help=me"}, "unknown option '--help=me'"},
        {{"--stats=1"}, "unknown option '--stats=1'"},
        {{"--size=640x480", "--Size=640x480"}, "unknown option '--Size=640x480'"},
        {{"--av-offset=501"}, "cannot read option '--av-offset=501': milliseconds from -500"},
        {{"--av-offset=-501"}, "cannot read option '--av-offset=-501'"},
        {{"--av-offset=12ms"}, "cannot read option '--av-offset=12ms'"},
        {{"--av-offset=+-5"}, "cannot read option '--av-offset=+-5'"},
        {{"--av-offset"}, "cannot read option '--av-offset'"},
        {{"--capture=x", "--av-offset=20"}, "--av-offset is for play: a capture plays no sound"},
        // Whatever begins with '-' is an option or refused.
        {{"-w"}, "unknown option '-w' (the letters take no hyphen: 'velmorra w')"},
        {{"b", "-"}, "unknown option '-'"},
        {{"-help"}, "unknown option '-help'"},
        {{"--version=2"}, "unknown option '--version=2'"},
        {{"--size", "12x"}, "cannot read option '--size 12x'"},
        {{"w", "--size"}, "cannot read option '--size'"},
        {{"--fullscreen=full"}, "cannot read option '--fullscreen=full': 'desktop' or 'mode'"},
        {{"--fullscreen=desktop", "w"}, "--fullscreen cannot go with w (windowed)"},
        {{"--fullscreen", "desktop", "--size=800x600"},
         "--size cannot go with --fullscreen=desktop"},
        {{"--capture=x", "--fullscreen=desktop"}, "--fullscreen is for play"},
        // Suffixes the capture cannot write, never a PNG directory by that name.
        {{"--capture=x.avi"}, "cannot capture to 'x.avi': a capture writes a video ending in"},
        {{"--capture", "y.MOV"}, "cannot capture to 'y.MOV'"},
        {{"--capture=shot.png"}, "cannot capture to 'shot.png'"},
        {{"--capture=a.Gif"}, "cannot capture to 'a.Gif'"},
        // Each quality writes the one container made for it, and only a video.
        {{"--capture=x.mp4", "--quality=best"},
         "cannot read option '--quality=best': 'archive', 'share' or 'lossless'"},
        {{"--capture=x.mkv", "--quality", "share"}, "'--quality share' makes an upload-ready .mp4"},
        {{"--capture=x.webm", "--quality=share"}, "'--quality=share' makes an upload-ready .mp4"},
        {{"--capture=x.mp4", "--quality=lossless"}, "'--quality=lossless' makes FFV1 in .mkv"},
        {{"--capture=D", "--quality=archive"}, "'--quality=archive' is for a video"},
        {{"--quality=share"}, "--quality needs --capture=OUT"},
    };
    // Only the first message.size() characters are compared, so a row fixes how the message begins
    // and leaves its tail free.
    for (const Refusal& r : refusals) {
        const std::string error = parseProgramOptions(r.arguments).error;
        EXPECT_EQ(error.substr(0, r.message.size()), r.message)
            << ::testing::PrintToString(r.arguments) << ": " << error;
    }
    // A video of the largest size a PNG run takes is refused, the PNG run is not.
    EXPECT_TRUE(parseProgramOptions({"--capture=x", "--size=16384x16384"}).error.empty());
    EXPECT_TRUE(parseProgramOptions({"--help"}).usageText);
    // A video with no --quality gets Archive.
    EXPECT_EQ(parseProgramOptions({"--capture=x.mp4"}).capture->quality, CaptureQuality::Archive);
    // The suffix is matched regardless of case, so ".MKV" counts as .mkv and lossless is accepted
    // for it.
    EXPECT_EQ(parseProgramOptions({"--capture=x.MKV", "--quality=lossless"}).capture->quality,
              CaptureQuality::Lossless);
    // The offset defaults to 0, takes -500 at the edge of its range and an explicit '+' sign, and
    // the last --av-offset wins (35, then 500).
    EXPECT_EQ(parseProgramOptions({}).avOffsetMs, 0);
    EXPECT_EQ(parseProgramOptions({"--av-offset=-500"}).avOffsetMs, -500);
    EXPECT_EQ(parseProgramOptions({"w", "--av-offset=+35", "--av-offset=500"}).avOffsetMs, 500);
}

// Each option also takes its value from the following argument, and --force needs no value at all.
// A video suffix is recognised regardless of case, but only at the very end of the name:
// "frames.mp4.d" is not a video. "frames.v2" is taken as a PNG directory name.
TEST(Options, TakeValuesAndShortFormsAsGnuProgramsDo) {
    ProgramOptions spaced = parseProgramOptions(
        {"--capture", "x.MP4", "--fps", "30", "--size", "320x240", "--to", "900", "--force"});
    ASSERT_TRUE(spaced.error.empty()) << spaced.error;
    EXPECT_EQ(spaced.capture->output, "x.MP4");
    EXPECT_TRUE(isVideoOutput(spaced.capture->output));
    EXPECT_EQ(spaced.capture->fps, 30);
    EXPECT_EQ(spaced.capture->width, 320);
    EXPECT_EQ(spaced.capture->to, 900u);
    // A value may begin with '-'.
    EXPECT_EQ(parseProgramOptions({"--av-offset", "-20"}).avOffsetMs, -20);
    EXPECT_TRUE(isVideoOutput("clip.WebM"));
    EXPECT_FALSE(isVideoOutput("frames.mp4.d"));
    EXPECT_TRUE(parseProgramOptions({"--capture=frames.v2"}).error.empty());

    ProgramOptions desktop = parseProgramOptions({"a", "--fullscreen", "desktop", "--stretch"});
    ASSERT_TRUE(desktop.error.empty()) << desktop.error;
    EXPECT_TRUE(desktop.config.desktopFullscreen);
    EXPECT_EQ(desktop.config.fullscreen, 1);
    EXPECT_TRUE(desktop.config.stretch);
    // A later --fullscreen=mode undoes an earlier --fullscreen=desktop.
    EXPECT_FALSE(parseProgramOptions({"--fullscreen=desktop", "--fullscreen=mode"})
                     .config.desktopFullscreen);
}

}  // namespace
