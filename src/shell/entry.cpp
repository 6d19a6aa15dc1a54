/*
 * Runs the program from its arguments to its exit code: parse, answer the informational options,
 * check the media, open the drawing context, run the capture or the live loop, then tear down. Bad
 * arguments give 2, a failure before the loop 1, the informational options 0, and otherwise the
 * loop's own code is returned.
 */
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <vector>

#include "capture/capture_loop.h"
#include "frames/frame_stats.h"
#include "platform/interrupt.h"
#include "platform/message.h"
#include "platform/program_directory.h"
#include "platform/program_entry.h"
#include "platform/window.h"
#include "shell/demo_context.h"
#include "shell/main_loop.h"
#include "shell/options.h"
#include "shell/startup.h"

int demoMain(int argc, char** argv) {
    catchEndingSignals();
    locateProgramDirectory();

    std::vector<std::string> arguments(argv + 1, argv + argc);
    ProgramOptions options = parseProgramOptions(arguments);
    if (!options.error.empty()) {
        std::fprintf(stderr, "velmorra: %s\nTry 'velmorra --help'.\n", options.error.c_str());
        return 2;
    }
    if (options.usageText) {
        std::fputs(usageText, stdout);
        return 0;
    }
    if (options.versionText) {
        std::fputs(versionText, stdout);
        return 0;
    }
    if (options.helpBox) {
        showMessage("velmorra", helpBoxText, MessageIcon::Information);
        return 0;
    }

    // Without its media the demo can show nothing: said before any window
    // opens, with the full path where they were looked for.
    const std::string missingMedia = missingMediaText();
    if (!missingMedia.empty()) {
        showMessage("velmorra", missingMedia, MessageIcon::Error);
        return 1;
    }

    // A capture's size replaces the options' and fullscreen goes off before openDemoContext builds
    // the window from this config.
    renderConfig = options.config;
    if (options.capture) {
        // A capture draws without a screen or a sound card.
        renderConfig.width = options.capture->width;
        renderConfig.height = options.capture->height;
        renderConfig.fullscreen = 0;
    }
    const std::string failure = openDemoContext(
        renderConfig, options.capture ? DemoDisplay::Headless : DemoDisplay::Screen);
    if (!failure.empty()) {
        showMessage("velmorra", failure, MessageIcon::Error);
        return 1;
    }
    // The cut times feed the live clock; the clock is built for captures too, though only
    // runMainLoop is given it.
    const std::vector<SceneTime> cuts =
        startDemo(options.capture ? DemoStart::Capture : DemoStart::Live);

    std::optional<FrameStats> stats;
    if (options.stats) {
        stats.emplace();
    }
    // Null when --stats is off, which the loops take as no measuring.
    FrameStats* measured = stats ? &*stats : nullptr;
    int exitCode = 0;
    LiveClock clock(options.avOffsetMs, cuts);
    if (options.capture) {
        std::string message;
        exitCode = runCaptureLoop(*options.capture, measured, message);
        if (!message.empty()) {
            showMessage("velmorra", message, MessageIcon::Error);
        }
    } else {
        exitCode = runMainLoop(clock, measured);
    }
    // Only a live run used the clock, so a capture prints just the depth and frame statistics.
    if (stats) {
        if (!options.capture) {
            std::fputs(clock.describe().c_str(), stderr);
        }
        std::fprintf(stderr, "velmorra: depth buffer: %d bits\n", depthBufferBits());
        std::fputs(stats->report().c_str(), stderr);
    }

    // Teardown runs after either loop, whatever its result, before the exit code is returned.
    showCursor();
    destroyDemoWindow();
    shutdownDemo();
    return exitCode;
}
