/*
 * Runs the demo binary under shell scripts that provoke faults in video and PNG capture, and
 * checks how each run ends. The faults are signals, stuck or misbehaving fake encoders, two runs
 * racing for one name, existing files, links, locks and file-size limits. For each case it checks
 * the exit code, a fragment of stderr, that stdout stays empty, and what is left at the output
 * name. Each case gets a temporary directory with a copy of the binary and a one-second tone as
 * music. When a case gives a script, a fake ffmpeg placed first on PATH replaces the real one.
 * Afterwards no top-level name may start with .velmorra, and any target file must still hold x\n.
 */
#include <gtest/gtest.h>
#include <signal.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/jpeg_encode.h"
#include "support/process.h"
#include "support/tone.h"

namespace fs = std::filesystem;

namespace {

// What a case leaves at its name: nothing, the "x\n" it held before, a video,
// or a directory with 003000.png and 004000.png of one size.
enum class Output { Absent, Untouched, Video, Frames };

// Returns the duration ffprobe prints, or -1 when ffprobe fails or prints nothing. Since every
// Video case asks for at least 0.3 s, a missing or unreadable file always fails the check.
double videoSeconds(const std::string& path) {
    ProcessResult probe = runProgram(
        {"ffprobe", "-v", "error", "-show_entries", "format=duration", "-of", "csv=p=0", path}, {});
    return probe.exitCode == 0 && !probe.out.empty() ? std::atof(probe.out.c_str()) : -1.0;
}

// The width in a PNG file's header, or 0.
uint32_t pngWidth(const std::string& path) {
    // The width is the big-endian 32-bit value at bytes 16 to 19: 8 signature bytes, then the
    // first chunk's 4-byte length and 4-byte type. A file shorter than 24 bytes gives 0, which the
    // Frames check rejects.
    const std::vector<uint8_t> bytes = readFile(path);
    return bytes.size() < 24 ? 0
                             : uint32_t{bytes[16]} << 24 | uint32_t{bytes[17]} << 16 |
                                   uint32_t{bytes[18]} << 8 | bytes[19];
}

// Each case is a shell script run in a directory of its own that holds the
// demo ($V, with a one-second tone as its music) and bin/ with a fake ffmpeg
// for the cases that want one. The encoder watchdog is shortened to 1 s for
// the fake encoders.
TEST(CaptureFaultsBinary, EveryFaultEndsWithItsCodeItsMessageAndNoDataLost) {
    // exec replaces the shell, so the fake encoder process itself is the one that sleeps and never
    // reads its input.
    const std::string stuck = "exec sleep 100000";
    // Takes every frame, makes its output, then never exits.
    const std::string lingering =
        "for a; do out=$a; done; echo partial > \"${out#file:}\"; cat >/dev/null; " + stuck;
    // Small frames at 10 fps keep each run short; both sides of 160x120 are even, as a video
    // needs.
    const std::string small = " --size=160x120 --fps=10";
    // Takes every frame, then finishes slowly: a real encode of a test picture.
    const std::string slowFinish =
        "for a; do out=$a; done; cat >/dev/null; touch closed; sleep 1; exec /usr/bin/ffmpeg "
        "-loglevel error -y -f lavfi -i testsrc=size=160x120:rate=10 -t 1 \"$out\"";
    // Two runs at once; the script exits with the sum of their codes.
    const auto race = [&](const std::string& first, const std::string& second) {
        // The first run's stderr goes to e1 and is copied after both finish, so the message check
        // sees both runs. With one winner exiting 0 and one loser exiting 1, the sum is 1.
        return "$V " + first + " 2>e1 & a=$!; $V " + second +
               " & b=$!; wait $a; x=$?; wait $b; y=$?; cat e1 >&2; exit $((x + y))";
    };
    // Writes the shots 3000 and 4000, as 003000.png and 004000.png, into directory D; each caller
    // appends the size.
    const std::string shots = " --capture=D --shots=3000,4000 --size=";
    // Exits 9 when the encoder left a process running that still writes.
    const std::string nothingLeftRunning =
        "; r=$?; rm -f stray; sleep 0.5; [ -e stray ] && r=9; exit $r";
    const struct {
        const char* name;
        std::string fakeEncoder;  // empty: the real ffmpeg
        std::string script;
        // This is the script's status, which is the demo's unless the script sets its own. After
        // wait, 128 + SIGTERM is what the shell reports for a child that the signal killed or that
        // exited with that code.
        int exitCode;
        // Matched as a substring of stderr, so a prefix such as the race's is enough, and an empty
        // string always matches.
        const char* message;
        // A path relative to the case directory, where the expected Output state is checked.
        const char* output;
        Output state;
        // The least duration ffprobe must report for Output::Video; the other states ignore it.
        double minSeconds;
    } cases[] = {
        {"a signal ends the capture with a playable file", "",
         "$V --capture=out.mp4 & p=$!; sleep 3; kill -TERM $p; wait $p", 128 + SIGTERM,
         "velmorra: capture interrupted by SIGTERM at ", "out.mp4", Output::Video, 0.5},
        {"an encoder that takes nothing is stopped", stuck, "$V --capture=out.mp4" + small, 1,
         "velmorra: ffmpeg took no frame for 1 s and was stopped; no out.mp4 was made", "out.mp4",
         Output::Absent, 0},
        {"an encoder that never exits is stopped", lingering,
         "$V --capture=out.mp4 --to=300" + small, 1,
         "velmorra: ffmpeg made no progress for 1 s after its input closed and was stopped",
         "out.mp4", Output::Absent, 0},
        // Two seconds apart: the same signal within a second of the last is
        // taken for a supervisor's copy, and a busy machine may deliver the
        // first one late.
        {"a second signal ends a stuck encoder at once", stuck,
         "VELMORRA_ENCODER_WATCHDOG_MS= $V --capture=out.mp4" + small +
             " & p=$!; sleep 2; kill -TERM $p; sleep 2; kill -TERM $p; wait $p",
         128 + SIGTERM, "velmorra: capture interrupted by SIGTERM at ", "out.mp4", Output::Absent,
         0},
        {"an existing file is refused", "",
         "echo x > out.mp4; $V --capture=out.mp4 --to=300" + small, 1,
         "velmorra: out.mp4 already exists; add --force to replace it\n", "out.mp4",
         Output::Untouched, 0},
        {"--force replaces a link, never its target", "",
         "echo x > target; ln -s target out.mp4; $V --force --capture=out.mp4 --to=300" + small, 0,
         "", "out.mp4", Output::Video, 0.3},
        {"a URL-like name is a file", "", "$V --capture=pipe:1.mkv --to=300" + small, 0, "",
         "pipe:1.mkv", Output::Video, 0.3},
        {"an option-like name is a file", "", "$V --capture=-x.mp4 --to=300" + small, 0, "",
         "-x.mp4", Output::Video, 0.3},
        {"a sound shorter than the picture is padded", "", "$V --capture=out.mp4 --to=3000" + small,
         0, "", "out.mp4", Output::Video, 3.0},
        {"two runs race for one name: one wins whole", "",
         race("--capture=out.mp4 --to=1000" + small, "--capture=out.mp4 --to=1000" + small), 1,
         "velmorra: out.mp4 ", "out.mp4", Output::Video, 0.9},
        {"a signal after the last frame keeps the file whole", slowFinish,
         "VELMORRA_ENCODER_WATCHDOG_MS= $V --capture=out.mp4 --to=300" + small +
             " & p=$!; while [ ! -e closed ]; do sleep 0.05; done; kill -TERM $p; wait $p",
         128 + SIGTERM, "velmorra: SIGTERM came after the last frame; out.mp4 is complete\n",
         "out.mp4", Output::Video, 0.9},
        {"a hangup ignored at the start stays ignored", "",
         "nohup $V --capture=out.mp4 --to=1500" + small +
             " >/dev/null & p=$!; sleep 1; kill -HUP $p; wait $p",
         0, "", "out.mp4", Output::Video, 1.4},
        {"a range that holds no frame is a failure", "",
         "$V --capture=D --from=101 --to=115" + small, 1,
         "velmorra: no frame was written; no D was made", "D", Output::Absent, 0},
        {"an encoder that writes nothing is a failure", "cat >/dev/null",
         "$V --capture=out.mp4 --to=300" + small, 1,
         "velmorra: ffmpeg exited without writing a readable video; no out.mp4 was made\n",
         "out.mp4", Output::Absent, 0},
        {"an odd size is refused before --force removes anything", "",
         "echo x > out.mp4; $V --capture=out.mp4 --force --size=641x481", 2,
         "velmorra: a video cannot be 641x481: its width and height must be even", "out.mp4",
         Output::Untouched, 0},
        {"--force and then a signal before any frame leave the earlier file",
         // Frames before --from cost no drawing, so the signal comes while the
         // pictures after the first (missing) one still load.
         "touch started; exec /usr/bin/ffmpeg \"$@\"",
         "cp " VELMORRA_BUILD_DIR "/data/*.jpg data/; rm data/loading.jpg; echo x > out.mp4; "
         "$V --capture=out.mp4 --force --from=120000" +
             small +
             " 2>err & p=$!; until grep -q 'Error loading' err; do sleep 0.01; done; "
             "kill -TERM $p; wait $p; r=$?; cat err >&2; exit $r",
         128 + SIGTERM, "velmorra: capture interrupted by SIGTERM at the start", "out.mp4",
         Output::Untouched, 0},
        {"two PNG runs on one directory: one is refused", "",
         race(shots + "160x120", shots + "320x240"), 1, "velmorra: D ", "D", Output::Frames, 0},
        {"one TERM to the process and then to its group is one request", slowFinish,
         "VELMORRA_ENCODER_WATCHDOG_MS= setsid $V --capture=out.mp4 --to=300" + small +
             " & p=$!; while [ ! -e closed ]; do sleep 0.05; done; kill -TERM $p; sleep 0.02; "
             "kill -TERM -$p; wait $p",
         128 + SIGTERM, "velmorra: SIGTERM came after the last frame; out.mp4 is complete\n",
         "out.mp4", Output::Video, 0.9},
        {"--force removes only names this program writes", "",
         "mkdir D; echo x > D/20240101.png; echo x > D/131016.png; $V --force" + shots +
             "160x120; r=$?; [ -e D/131016.png ] || r=9; exit $r",
         0, "", "D/20240101.png", Output::Untouched, 0},
        {"an encoder that spins without reading is stopped with its group", "while :; do :; done",
         "$V --capture=out.mp4" + small +
             "; r=$?; sleep 0.2; pgrep -f \"$PWD/bin/ffmpeg\" && r=9; exit $r",
         1, "velmorra: ffmpeg took no frame for 1 s and was stopped; no out.mp4 was made",
         "out.mp4", Output::Absent, 0},
        {"a file-size limit is a write error and a failed run removes what it made", "",
         "ulimit -f 2; $V --capture=x/y/D --to=1000 --size=320x240", 1,
         ": File too large; no frame was written; no x/y/D was made\n", "x", Output::Absent, 0},
        {"an encoder at the file-size limit failed to write", "",
         "ulimit -f 2; $V --capture=out.mp4 --to=3000 --size=320x240", 1,
         "ffmpeg could not write out.mp4: File too large", "out.mp4", Output::Absent, 0},
        {"a run without frames removes the directories it made", "",
         "$V --capture=x/y/D --from=500 --to=600 --fps=1", 1,
         "velmorra: no frame was written; no x/y/D was made", "x", Output::Absent, 0},
        {"a lock name that is a link is never followed", "",
         "mkdir D; ln -s ../target D/.velmorra.lock; $V --capture=D --shots=3000", 1,
         "velmorra: D/.velmorra.lock is not a lock of this program; it was left alone", "target",
         Output::Absent, 0},
        {"a user's file at the lock name is left alone", "",
         "mkdir D; echo x > D/.velmorra.lock; $V --capture=D --shots=3000", 1,
         "velmorra: D/.velmorra.lock is not a lock of this program", "D/.velmorra.lock",
         Output::Untouched, 0},
        {"a lock left by a killed run is taken over and removed", "",
         "mkdir D; echo velmorra capture lock > D/.velmorra.lock; $V" + shots + "160x120", 0, "",
         "D", Output::Frames, 0},
        {"a name too long is refused before the encoder starts", "touch started; cat >/dev/null",
         "$V --capture=$(printf 'n%.0s' $(seq 300)).mp4 --to=300" + small, 1,
         ".mp4: File name too long\n", "started", Output::Absent, 0},
        {"a header alone is no video",
         "for a; do out=$a; done; cat >/dev/null; "
         "printf '\\0\\0\\0\\030ftypisom' > \"${out#file:}\"; head -c 1000 /dev/urandom >> "
         "\"${out#file:}\"",
         "$V --capture=out.mp4 --to=300" + small, 1,
         "velmorra: ffmpeg exited without writing a readable video; no out.mp4 was made\n",
         "out.mp4", Output::Absent, 0},
        {"what the encoder started is stopped when it exits",
         "(while :; do touch stray; sleep 0.1; done) & exec /usr/bin/ffmpeg \"$@\"",
         "$V --capture=out.mp4 --to=300" + small + nothingLeftRunning, 0, "", "out.mp4",
         Output::Video, 0.3},
    };
    for (const auto& c : cases) {
        // Tags every failure below with the case's name.
        SCOPED_TRACE(c.name);
        const std::string directory = makeTemporaryDirectory("capture-faults");
        const std::string binary = installBinaryCopy(directory);
        // ASSERT returns from the whole test, so a failed tone write skips every later case too.
        ASSERT_TRUE(writeToneMp3(directory + "/data/music.mp3", 1.0, 440.0));
        // The real ffmpeg may take more than 1 s to start on a busy machine.
        const bool realEncoder =
            c.fakeEncoder.empty() || c.fakeEncoder.find("/usr/bin/ffmpeg") != std::string::npos;
        // Fake encoders get a 1000 ms watchdog so the stuck cases end quickly, while real encoders
        // get an empty value. Scripts that prefix VELMORRA_ENCODER_WATCHDOG_MS= empty it for that
        // one run.
        Environment environment =
            withVariable(withVariable(headlessEnvironment(), "V", binary),
                         "VELMORRA_ENCODER_WATCHDOG_MS", realEncoder ? "" : "1000");
        // The fake is a shell script named ffmpeg in bin/, placed ahead of /usr/bin on PATH.
        // Scripts that end in exec /usr/bin/ffmpeg still reach the real encoder.
        if (!c.fakeEncoder.empty()) {
            fs::create_directories(directory + "/bin");
            std::ofstream(directory + "/bin/ffmpeg") << "#!/bin/sh\n" << c.fakeEncoder << "\n";
            // owner_all gives the owner the read and execute bits the shell needs to run the
            // script.
            fs::permissions(directory + "/bin/ffmpeg", fs::perms::owner_all);
            environment = withVariable(environment, "PATH", directory + "/bin:/usr/bin:/bin");
        }
        // Every case ends within seconds; 20 s means a hang.
        ProcessResult result = runProgram(
            {"/bin/sh", "-c", "cd \"$0\" || exit 99; " + c.script, directory}, environment, 20);
        // The script gets the case directory as $0 and moves into it first, so a status of 99
        // means that cd failed. stderr is printed on a mismatch to explain it.
        EXPECT_EQ(result.exitCode, c.exitCode) << result.err;
        EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
        // Names such as pipe:1.mkv or -x.mp4 must still be written as files, never sent to stdout.
        EXPECT_TRUE(result.out.empty()) << "the video went to stdout";
        const std::string output = directory + "/" + c.output;
        switch (c.state) {
            case Output::Absent:
                // symlink_status counts a dangling link as present, so a leftover link at the name
                // also fails.
                EXPECT_FALSE(fs::exists(fs::symlink_status(output)));
                break;
            case Output::Untouched:
                // The script wrote x\n there before the run; any other content means the run
                // touched it.
                EXPECT_EQ(readFile(output), std::vector<uint8_t>({'x', '\n'}));
                break;
            case Output::Video:
                EXPECT_GE(videoSeconds(output), c.minSeconds);
                // --force must put a regular file at the name rather than write through a link.
                EXPECT_FALSE(fs::is_symlink(output));
                break;
            case Output::Frames:
                // Both frames have a readable header and one shared width, so in a race the
                // directory holds a single run's frames. Exactly 2 entries also means no lock or
                // temporary file was left inside.
                EXPECT_NE(pngWidth(output + "/003000.png"), 0u);
                EXPECT_EQ(pngWidth(output + "/003000.png"), pngWidth(output + "/004000.png"));
                EXPECT_EQ(std::distance(fs::directory_iterator(output), fs::directory_iterator()),
                          2);
                break;
        }
        // Nothing of a run's own is left behind: no temporary file or lock.
        for (const auto& entry : fs::directory_iterator(directory)) {
            // rfind at position 0 tests whether the name starts with .velmorra; only the top level
            // of the case directory is scanned.
            EXPECT_NE(entry.path().filename().string().rfind(".velmorra", 0), 0u) << entry.path();
        }
        // When a case made target, it must still hold x\n, showing that no run wrote through the
        // link to it.
        if (fs::exists(directory + "/target")) {
            EXPECT_EQ(readFile(directory + "/target"), std::vector<uint8_t>({'x', '\n'}));
        }
        // Removes the case's files before the next case makes its own directory.
        fs::remove_all(directory);
    }
}

}  // namespace
