/*
 * Parses the command line into ProgramOptions in two passes. readCommandLine only sorts the
 * arguments into letter words, flags and the typed values of valued options, keeping each option's
 * text as typed for messages. parseProgramOptions then judges the values, stopping at the first
 * refusal. It applies the letters and --size to the render config, and last weighs options against
 * one another. Errors travel as strings, where empty means accepted. The file also holds the
 * usage, version and help-box texts and the splitting of letter words.
 */
#include "shell/options.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <string_view>
#include <utility>

// The project's version, given by the build (CMake's project version); a
// build that gives none still says which program it is.
#ifndef VELMORRA_VERSION
#define VELMORRA_VERSION "(version not given by the build)"
#endif

// The version is joined in at compile time by adjacent string literals.
const char* const versionText = "velmorra " VELMORRA_VERSION "\n";

// The ranges named here are the ones the checks below use through smallestWidth, smallestHeight,
// largestSide and largestAvOffsetMs; the text and the constants must change together.
const char* const usageText =
    "usage: velmorra [LETTERS] [--size=WxH] [--fullscreen=desktop] [--stretch] [--av-offset=MS]\n"
    "                [--stats] [--capture=OUT [--quality=Q] [--fps=N] [--from=MS] [--to=MS]\n"
    "                [--shots=MS,...]]\n"
    "       velmorra --help | --version\n"
    "\n"
    "Plays the demo: a loading picture, then 131 seconds of effects in time with the music.\n"
    "Escape ends it early; F11 or Alt+Enter switches between fullscreen and a window.\n"
    "\n"
    "Letters (judged by the first character of each word, later ones win):\n"
    "  a            800 x 600\n"
    "  b            1024 x 768\n"
    "  c            1280 x 1024\n"
    "  w            windowed (the default is fullscreen at 640 x 480)\n"
    "  ?            the help box\n"
    "A fullscreen size the display offers no mode of plays at the desktop's own size, in\n"
    "the largest 4:3 area centred on it.\n"
    "\n"
    "  --size=WxH   any size from 64x48 to 16384x16384, in place of the letters' size:\n"
    "               the window (with w), the display mode (fullscreen) or the capture\n"
    "               size. The demo draws in the largest 4:3 area centred in it, with\n"
    "               black bars\n"
    "  --fullscreen=desktop  fullscreen at the desktop's own size with no mode switch, in\n"
    "               a 4:3 area (--fullscreen=mode: the display switched to the size, the\n"
    "               default)\n"
    "  --stretch    fill the whole frame instead of a 4:3 area\n"
    "  --av-offset=MS  show the pictures MS milliseconds later (negative: earlier) than\n"
    "               the music as the audio path reports it, -500 to 500 (default 0);\n"
    "               the pictures follow the music as it is heard\n"
    "  --stats      at the end, frame statistics on stderr: frames drawn, mean frames per\n"
    "               second, median, 99th-percentile and longest frame time, overall and\n"
    "               per scene of the running order; first the depth buffer the demo got\n"
    "               (24 bits asked for, 16 where the driver offers no more); after play\n"
    "               also the clock followed, its latency allowance and the sound's stalls\n"
    "\n"
    "Offline capture (no window, no sound, fixed frame step; frame k is drawn at\n"
    "t = floor(k * 1000 / fps) milliseconds):\n"
    "  --capture=OUT  OUT ending in .mp4, .mkv or .webm (in any case): a video made with\n"
    "                 ffmpeg, with data/music.mp3 as its soundtrack; a name without a\n"
    "                 picture or video suffix: a directory that receives one PNG per\n"
    "                 frame, named by its time (061500.png); other suffixes (.avi, .png,\n"
    "                 ...) are refused\n"
    "  --quality=Q    how a video is encoded: archive (the default: H.264 or VP9, fast\n"
    "                 and large), share (an upload-ready .mp4: H.264 at about 12 Mbit/s\n"
    "                 for 1080p60, index at the start, BT.709 colour tags) or lossless\n"
    "                 (the frames exactly: FFV1 with FLAC sound, .mkv only)\n"
    "  --fps=N        frames per second (default 60)\n"
    "  --from=MS      write no frame before this time; earlier frames are stepped without\n"
    "                 drawing, and the frames written match those of a whole capture\n"
    "  --to=MS        write no frame after this time and stop there\n"
    "  --shots=MS,..  write only these times (not with --from or --to)\n"
    "  --force        replace an existing output file, or the earlier frames of a PNG\n"
    "                 directory, once the capture is complete (without it both are\n"
    "                 refused)\n"
    "  -h, --help     this text\n"
    "  --version      the version\n"
    "\n"
    "A valued option takes its value after '=' or as the next argument (--size 1280x720).\n"
    "A capture appears whole or not at all; a video needs an even width and height.\n"
    "Exit codes: 0 done, 1 failed (with a message), 2 command line refused,\n"
    "128+N ended by signal N.\n";

namespace {

// Malformed and OutOfRange are kept apart so that a refusal can either name the allowed range or
// simply call the text unreadable.
enum class SizeReading { Read, Malformed, OutOfRange };

// One side of WxH: decimal digits only. A number too large for 32 bits is
// still a number, just out of range.
SizeReading parseSide(std::string_view text, uint32_t& value) {
    // An empty side, as in "x480" or "640x", is malformed.
    if (text.empty()) {
        return SizeReading::Malformed;
    }
    // from_chars for an unsigned value accepts no sign or leading space, so "+640" or " 640" fail
    // at their first character.
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Trailing characters, as in "640px", make the side malformed. On overflow, from_chars still
    // consumes every digit, so this check passes and the error decides OutOfRange.
    if (end != text.data() + text.size()) {
        return SizeReading::Malformed;
    }
    if (error == std::errc::result_out_of_range) {
        return SizeReading::OutOfRange;
    }
    return error == std::errc() ? SizeReading::Read : SizeReading::Malformed;
}

SizeReading parseSize(std::string_view text, int& width, int& height) {
    // Either case of x splits the text at the first one found: "64x48x2" leaves "48x2" as the
    // height, which is malformed.
    size_t cross = text.find_first_of("xX");
    if (cross == std::string_view::npos) {
        return SizeReading::Malformed;
    }
    uint32_t w = 0;
    uint32_t h = 0;
    SizeReading readW = parseSide(text.substr(0, cross), w);
    SizeReading readH = parseSide(text.substr(cross + 1), h);
    // A malformed side wins over an out-of-range one, so "99999999999x" is malformed, because its
    // height is empty.
    if (readW == SizeReading::Malformed || readH == SizeReading::Malformed) {
        return SizeReading::Malformed;
    }
    if (readW == SizeReading::OutOfRange || readH == SizeReading::OutOfRange || w < smallestWidth ||
        h < smallestHeight || w > largestSide || h > largestSide) {
        return SizeReading::OutOfRange;
    }
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return SizeReading::Read;
}

}  // namespace

namespace {

// The command line as typed, before anything in it is judged: the letter
// words, each valued option's arguments in order, and the flags.
struct CommandLine : TypedCaptureOptions {
    // Each non-option argument is kept whole; letterTokens later splits it at spaces.
    std::vector<std::string> letters;
    // Every occurrence is kept with its typed text, so the judges can go through them in order,
    // letting the last win or naming the bad one.
    std::vector<TypedOption> size, avOffset, fullscreen;
    bool help = false;
    bool version = false;
    bool stats = false;
    bool stretch = false;
    std::string unknown;  // the refusal of the first argument that names no option
};

// An option either takes a value (values) or stands alone (flag).
struct LongOption {
    std::string_view name;
    // In each table entry exactly one of values and flag is set; readCommandLine tells the two
    // kinds apart by whether values is null.
    std::vector<TypedOption> CommandLine::*values;
    bool CommandLine::*flag;
};

// Names are matched against the text before any '=', whole, so short options cannot be combined,
// as in "-hw".
constexpr LongOption longOptions[] = {
    {"--capture", &CommandLine::capture, nullptr},
    {"--quality", &CommandLine::quality, nullptr},
    {"--fps", &CommandLine::fps, nullptr},
    {"--from", &CommandLine::from, nullptr},
    {"--to", &CommandLine::to, nullptr},
    {"--shots", &CommandLine::shots, nullptr},
    {"--size", &CommandLine::size, nullptr},
    {"--av-offset", &CommandLine::avOffset, nullptr},
    {"--fullscreen", &CommandLine::fullscreen, nullptr},
    {"--help", nullptr, &CommandLine::help},
    {"-h", nullptr, &CommandLine::help},
    {"--version", nullptr, &CommandLine::version},
    {"--force", nullptr, &CommandLine::force},
    {"--stats", nullptr, &CommandLine::stats},
    {"--stretch", nullptr, &CommandLine::stretch},
};

// The letters take no hyphen: "-w" is most likely a "w" written the way other
// programs take their options, so the refusal says how to write it.
std::string unknownOption(const std::string& argument) {
    // Example: "-w" has size 2 and w is a letter, so the message suggests 'velmorra w'. "-x" or
    // "--w" gets only the plain refusal.
    std::string text = "unknown option '" + argument + "'";
    if (argument.size() == 2 &&
        std::string_view("abcwABCW?").find(argument[1]) != std::string_view::npos) {
        text += " (the letters take no hyphen: 'velmorra " + argument.substr(1) + "')";
    }
    return text;
}

// Reads the arguments as GNU programs do: a valued option takes "=VALUE" or
// the next argument, whatever that holds; anything else that begins with '-'
// must be an option. The rest go to the letters as typed.
CommandLine readCommandLine(const std::vector<std::string>& arguments) {
    CommandLine line;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        // An empty argument, or one that does not start with '-', is a letter word, so a stray
        // "1280x720" with no option before it becomes a letter word.
        if (argument.empty() || argument.front() != '-') {
            line.letters.push_back(argument);
            continue;
        }
        // For "--size=640x480" the name is "--size"; with no '=', npos makes substr take the whole
        // argument.
        const size_t equals = argument.find('=');
        const std::string_view name = std::string_view(argument).substr(0, equals);
        const LongOption* option = nullptr;
        for (const LongOption& candidate : longOptions) {
            // A flag given a value is no option of ours.
            if (candidate.name == name && (candidate.values || equals == std::string::npos)) {
                option = &candidate;
            }
        }
        if (option == nullptr) {
            // Only the first unknown argument is kept, but reading goes on; parseProgramOptions
            // refuses the line on it before anything else is judged.
            if (line.unknown.empty()) {
                line.unknown = unknownOption(argument);
            }
        } else if (option->values == nullptr) {
            line.*(option->flag) = true;
        } else if (equals != std::string::npos) {
            (line.*(option->values)).push_back({argument, argument.substr(equals + 1)});
        } else if (i + 1 < arguments.size()) {
            // The next argument is taken whatever it holds, even "-20" in "--av-offset -20"; the
            // typed text joins both words for messages.
            ++i;
            (line.*(option->values)).push_back({argument + " " + arguments[i], arguments[i]});
        } else {
            // Nothing follows: refused as unreadable, like an empty value.
            (line.*(option->values)).push_back({argument, {}});
        }
    }
    return line;
}

// Whole milliseconds, with an optional sign, within the offset's range.
std::string judgeAvOffset(const std::vector<TypedOption>& arguments, int& offsetMs) {
    // Each occurrence is judged in turn. A valid one overwrites offsetMs, so the last counts; the
    // first invalid one ends the judging with its message.
    for (const TypedOption& argument : arguments) {
        std::string_view text = argument.value;
        // from_chars for int takes a '-' but no '+', so a leading plus is dropped first: "+20"
        // reads 20. "+-5" is emptied so that it fails as an empty value.
        if (!text.empty() && text.front() == '+') {
            text.remove_prefix(1);
            if (!text.empty() && text.front() == '-') {
                text = {};  // "+-5" is no number
            }
        }
        int value = 0;
        auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        // Example: "12ms" stops at 'm', so end falls short and the value is refused. A readable
        // number beyond largestAvOffsetMs either way is refused with the same message.
        if (text.empty() || error != std::errc() || end != text.data() + text.size() ||
            value < -largestAvOffsetMs || value > largestAvOffsetMs) {
            return "cannot read option '" + argument.typed + "': milliseconds from " +
                   std::to_string(-largestAvOffsetMs) + " to " + std::to_string(largestAvOffsetMs);
        }
        offsetMs = value;
    }
    return {};
}

std::string judgeSizes(const std::vector<TypedOption>& arguments,
                       std::optional<std::pair<int, int>>& size) {
    // The first refused argument ends the loop; accepted sizes replace earlier ones, so the last
    // --size counts.
    for (const TypedOption& argument : arguments) {
        int width = 0;
        int height = 0;
        const SizeReading reading = parseSize(argument.value, width, height);
        if (reading == SizeReading::OutOfRange) {
            return "size out of range in '" + argument.typed + "': from " +
                   std::to_string(smallestWidth) + "x" + std::to_string(smallestHeight) + " to " +
                   std::to_string(largestSide) + "x" + std::to_string(largestSide);
        }
        if (reading == SizeReading::Malformed) {
            return unreadableOption(argument.typed);
        }
        size = {width, height};
    }
    return {};
}

// --fullscreen=desktop or --fullscreen=mode (the display switched to the
// size, the default); the last one counts.
std::string judgeFullscreen(const std::vector<TypedOption>& arguments, bool& desktop) {
    for (const TypedOption& argument : arguments) {
        // Only the exact lower-case words are taken; "Desktop" is refused.
        if (argument.value != "desktop" && argument.value != "mode") {
            return unreadableOption(argument.typed) + ": 'desktop' or 'mode'";
        }
        desktop = argument.value == "desktop";
    }
    return {};
}

// How play is shown: --fullscreen says fullscreen, which w contradicts, and
// the desktop's own size leaves no room for --size.
std::string judgePlayTogether(const CommandLine& line, const RenderConfig& config) {
    // Nothing can clash without --fullscreen. With --capture, judgeCaptureTogether refuses
    // --fullscreen instead, with its own message.
    if (line.fullscreen.empty() || !line.capture.empty()) {
        return {};
    }
    // A w letter has set config.fullscreen to 0 by the time this runs, since the letters are
    // applied first.
    if (config.fullscreen == 0) {
        return "--fullscreen cannot go with w (windowed)";
    }
    if (config.desktopFullscreen && !line.size.empty()) {
        return "--size cannot go with --fullscreen=desktop, which plays at the desktop's size";
    }
    return {};
}

// The refusals that weigh one option against another, once each is read.
std::string judgeCaptureTogether(const CommandLine& line, const CaptureOptions& capture,
                                 const RenderConfig& config) {
    // --force counts here because it only touches a capture's output.
    const bool tuned = !line.fps.empty() || !line.from.empty() || !line.to.empty() ||
                       !line.shots.empty() || line.force;
    if (line.capture.empty()) {
        if (!line.quality.empty()) {
            return "--quality needs --capture=OUT";
        }
        return tuned ? "--fps, --from, --to, --shots and --force need --capture=OUT" : "";
    }
    // These checks come before the capture's range checks, so a play-only option is named first.
    if (!line.avOffset.empty()) {
        return "--av-offset is for play: a capture plays no sound";
    }
    if (!line.fullscreen.empty()) {
        return "--fullscreen is for play: a capture opens no window";
    }
    return judgeCaptureRange(line, capture, config.width, config.height);
}

}  // namespace

ProgramOptions parseProgramOptions(const std::vector<std::string>& arguments) {
    const CommandLine line = readCommandLine(arguments);
    ProgramOptions options;
    // An unknown option refuses the whole line before any value is read, so it is the message even
    // when other values are bad as well.
    if (!line.unknown.empty()) {
        options.error = line.unknown;
        return options;
    }
    std::optional<std::pair<int, int>> size;
    CaptureOptions capture;
    // Values are judged in a fixed order: sizes, capture values, offset, then fullscreen. Each
    // judge runs only while no error has been found, so the first refusal is the one reported.
    options.error = judgeSizes(line.size, size);
    if (options.error.empty()) {
        options.error = readCaptureValues(line, capture);
    }
    if (options.error.empty()) {
        options.error = judgeAvOffset(line.avOffset, options.avOffsetMs);
    }
    if (options.error.empty()) {
        // The desktop choice is written straight into the config, which judgePlayTogether reads
        // later.
        options.error = judgeFullscreen(line.fullscreen, options.config.desktopFullscreen);
    }
    if (!options.error.empty()) {
        return options;
    }
    // Help and version are taken only once every value is readable, so a bad value is refused even
    // when given with --help.
    options.usageText = line.help;
    options.versionText = line.version;
    options.stats = line.stats;
    capture.force = line.force;
    // Letters go first, so an explicit --size overrides a letter's size. A '?' word sets helpBox.
    options.helpBox = applyLetterOptions(line.letters, options.config);
    if (size) {
        options.config.width = size->first;
        options.config.height = size->second;
        // The 4:3 area is turned off here only with an explicit size; stretch itself is set below
        // in every case.
        options.config.keepFourByThree = !line.stretch;
    }
    options.config.stretch = line.stretch;
    // The combination checks need the config with the letters applied, since w and the desktop
    // choice live there.
    options.error = judgePlayTogether(line, options.config);
    if (options.error.empty()) {
        options.error = judgeCaptureTogether(line, capture, options.config);
    }
    // A capture takes the final config size, letters and --size included.
    if (!line.capture.empty()) {
        capture.width = options.config.width;
        capture.height = options.config.height;
        options.capture = capture;
    }
    return options;
}

// Shown for the '?' letter.
const char* const helpBoxText =
    "Pathetic parameters:\nResolution:\na - 800x600\nb - 1024x768\nc - 1280x1024\n\nw - windowed "
    "mode";

// Splits each argument at spaces only, dropping empty runs: "a  w" gives "a" and "w", while a tab
// stays inside a token. A quoted "a w" therefore still gives two letter words.
std::vector<std::string> letterTokens(const std::vector<std::string>& arguments) {
    std::vector<std::string> tokens;
    for (const std::string& argument : arguments) {
        size_t position = 0;
        while ((position = argument.find_first_not_of(' ', position)) != std::string::npos) {
            // find gives npos for the last word, and min clamps that to the argument's end.
            const size_t end = std::min(argument.find(' ', position), argument.size());
            tokens.push_back(argument.substr(position, end - position));
            position = end;
        }
    }
    return tokens;
}

namespace {

struct LetterSize {
    char letter;
    int width;
    int height;
};

constexpr LetterSize letterSizes[] = {{'a', 800, 600}, {'b', 1024, 768}, {'c', 1280, 1024}};

}  // namespace

// Each word counts only by its first character, lower-cased, so "Big" acts as b and "window" as w;
// other words are ignored. Tokens are never empty, so token[0] exists. Later sizes overwrite
// earlier ones, and a '?' returns at once, leaving the words after it unapplied.
bool applyLetterOptions(const std::vector<std::string>& arguments, RenderConfig& config) {
    for (const std::string& token : letterTokens(arguments)) {
        const char letter = static_cast<char>(std::tolower(static_cast<unsigned char>(token[0])));
        if (letter == '?') {
            return true;
        }
        if (letter == 'w') {
            config.fullscreen = 0;
        }
        for (const LetterSize& size : letterSizes) {
            if (size.letter == letter) {
                config.width = size.width;
                config.height = size.height;
            }
        }
    }
    return false;
}
