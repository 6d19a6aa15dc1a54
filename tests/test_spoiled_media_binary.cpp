#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "support/jpeg_encode.h"
#include "support/process.h"

namespace fs = std::filesystem;

namespace {

// The real media set with one file spoiled, in play and in capture: each run
// ends promptly with the sound failure or the picture's load error. A blocked
// open or a gigabyte read would show as a timeout.
TEST(SpoiledMediaBinary, ASpoiledFileIsRefusedWithoutWaitingOrReadingItWhole) {
    // A WAV header and a second of samples: the mixer's MP3 decoder would hunt
    // through it and play silence.
    std::vector<uint8_t> wave = {'R', 'I', 'F',  'F',  0,   0,   0,    0,    'W',  'A', 'V',
                                 'E', 'f', 'm',  't',  ' ', 16,  0,    0,    0,    1,   0,
                                 1,   0,   0x44, 0xac, 0,   0,   0x88, 0x58, 1,    0,   2,
                                 0,   16,  0,    'd',  'a', 't', 'a',  0x88, 0x58, 1,   0};
    wave.resize(wave.size() + 88200, 0x11);
    enum class Spoil { Wave, Fifo, Huge };
    const std::string capture = "--capture=frames";
    const char* const soundFailure = "FMOD: Unknown file format\n";
    const char* const pictureFailure = "Error loading: data\\spike_texture.jpg\n";
    const struct {
        const char* file;
        Spoil spoil;
        std::string mode;
        int exitCode;
        const char* message;
    } cases[] = {
        {"data/music.mp3", Spoil::Wave, "w", 1, soundFailure},
        {"data/music.mp3", Spoil::Wave, capture, 1, soundFailure},
        {"data/music.mp3", Spoil::Fifo, capture, 1, "FMOD: File not found data/music.mp3\n"},
        {"data/spike_texture.jpg", Spoil::Fifo, capture, 0, pictureFailure},
        // A whole JPEG and a gigabyte of zeros after it would decode: it is
        // refused for its length alone.
        {"data/spike_texture.jpg", Spoil::Huge, capture, 0, pictureFailure},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode + " " + c.file + " spoiled " + std::to_string(int(c.spoil)));
        const std::string directory = makeTemporaryDirectory("spoiled");
        const std::string binary = installBinaryCopy(directory);
        fs::copy(std::string(VELMORRA_BUILD_DIR) + "/data", directory + "/data",
                 fs::copy_options::overwrite_existing | fs::copy_options::recursive);
        const std::string path = directory + "/" + c.file;
        if (c.spoil == Spoil::Wave) {
            ASSERT_TRUE(writeFile(path, wave));
        } else if (c.spoil == Spoil::Fifo) {
            ASSERT_TRUE(fs::remove(path) && mkfifo(path.c_str(), 0644) == 0);
        } else {
            ASSERT_EQ(truncate(path.c_str(), off_t{1} << 30), 0);
        }
        std::vector<std::string> arguments = {binary, c.mode};
        if (c.mode == capture) {
            arguments = {binary, "--capture=" + directory + "/frames", "--shots=0"};
        }
        ProcessResult result = runProgram(arguments, headlessEnvironment(), 30);
        EXPECT_EQ(result.exitCode, c.exitCode) << result.err;
        EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
        fs::remove_all(directory);
    }
}

// MPEG frame headers with noise for bodies pass the music check; the
// decoder prints a line for each frame it cannot decode, all through play.
TEST(SpoiledMediaBinary, DamagedMusicFramesShowAHandfulOfDecoderLinesThenACount) {
    std::vector<uint8_t> music;
    uint32_t noise = 12345;
    for (int frame = 0; frame < 20000; ++frame) {
        music.insert(music.end(), {0xff, 0xfb, 0xb0, 0x64});
        for (int i = 0; i < 622; ++i) {
            noise = noise * 1103515245u + 12345u;
            music.push_back(static_cast<uint8_t>(noise >> 16));
        }
    }
    const std::string directory = makeTemporaryDirectory("damaged");
    const std::string binary = installBinaryCopy(directory);
    fs::copy(std::string(VELMORRA_BUILD_DIR) + "/data", directory + "/data",
             fs::copy_options::overwrite_existing | fs::copy_options::recursive);
    ASSERT_TRUE(writeFile(directory + "/data/music.mp3", music));
    ProcessResult result =
        runProgram({binary, "--capture=" + directory + "/frames", "--to=3000", "--size=64x48"},
                   headlessEnvironment(), 60);
    EXPECT_EQ(result.exitCode, 0) << result.err;
    size_t decoderLines = 0;
    for (size_t at = result.err.find("libmpg123"); at != std::string::npos;
         at = result.err.find("libmpg123", at + 1)) {
        ++decoderLines;
    }
    EXPECT_GE(decoderLines, 1u) << result.err;
    EXPECT_LE(decoderLines, 5u) << result.err;
    EXPECT_NE(result.err.find("more warning(s) like these\n"), std::string::npos) << result.err;
    fs::remove_all(directory);
}

}  // namespace
