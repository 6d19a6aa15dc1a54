#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/render_config.h"
#include "base/scene_time.h"
#include "capture/capture_options.h"

struct ProgramOptions {
    RenderConfig config;
    bool helpBox = false;      // a "?" token
    bool usageText = false;    // --help or -h
    bool versionText = false;  // --version
    std::optional<CaptureOptions> capture;
    bool stats = false;  // --stats: frame statistics on stderr at the end
    // --av-offset: how much later than the music as the audio path reports it
    // the pictures are shown in play, for hardware that delays one of them more.
    int avOffsetMs = 0;
    std::string error;  // non-empty: the command line was not understood
};

// The sizes --size accepts, on each side.
constexpr int smallestWidth = 64;
constexpr int smallestHeight = 48;
constexpr int largestSide = 16384;

// The range --av-offset accepts, in milliseconds.
constexpr int largestAvOffsetMs = 500;

// Reads the whole command line into a record, then judges it: the first
// refusal found becomes the error. Arguments that begin with '-' are our own
// options (a valued one takes "=VALUE" or the next argument), and one that
// names none is refused; the rest go to the one-letter parser exactly as
// typed. --size
// replaces the letters' size wherever it stands; w keeps its meaning. A valued
// option given twice takes the last value (every --shots list adds to the shots).
ProgramOptions parseProgramOptions(const std::vector<std::string>& arguments);

extern const char* const usageText;

// "velmorra VERSION", the line --version prints.
extern const char* const versionText;

// Applies the one-letter options. The tokens are the arguments cut at spaces
// only (a tab stays inside a token), as if the command line were one string. Each token
// is lower-cased and judged by its first character. Returns true when a "?"
// token asks for the help box.
bool applyLetterOptions(const std::vector<std::string>& arguments, RenderConfig& config);

// The command line cut into tokens the way the letter options see it.
std::vector<std::string> letterTokens(const std::vector<std::string>& arguments);

extern const char* const helpBoxText;
