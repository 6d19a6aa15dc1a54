#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A run of digital silence in recorded sound: a sink mixes exact zeros only
// where no stream gave it anything, so in the middle of the music it is a hole.
struct Silence {
    double startMs = 0.0;
    double ms = 0.0;
};

// One screen-and-sound recording of the rig, read from the files
// live_sync.sh extracts from it. Every time is in milliseconds on the wall
// clock (ffmpeg -copyts keeps its grab times; the rig's ear stamps its blocks
// with the same clock).
struct Recording {
    std::vector<double> frameMs;     // when each video frame was grabbed
    std::vector<double> brightness;  // mean grey level of each frame
    std::vector<uint8_t> pixels;     // the grey frames, one after the other
    size_t pictureSize = 0;          // pixels in one frame
    std::vector<double> onsetMs;     // sound onsets found in the recorded audio
    std::vector<float> envelope;  // the sound's loudness, one value a millisecond from soundStartMs
    double soundStartMs = 0.0;    // when the first recorded sample was played
    std::vector<Silence> silences;  // runs of zeros of 1 ms or more, on the wall clock
    // The wall clock minus the sound's own time, one figure a second of
    // sound (see soundWallMs); and how far the blocks' own stamps stray from
    // it, quartiles in ms (0 for ffmpeg's single stamp).
    std::vector<double> offsetBySecond;
    double strayLowMs = 0.0, strayHighMs = 0.0;
};

// How the recorded sound is put on the wall clock.
enum class SoundTiming {
    Arrival,  // the ear's stamps: when each block arrived from the monitor
    Heard,    // the ear's stamps: arrival minus the monitor's latency
    Ffmpeg,   // ffmpeg's pulse input: its first packet's time
};

// When the sound soundMs from its first sample was played, on the wall clock.
double soundWallMs(const Recording& recording, double soundMs);

// The loudness of 16-bit stereo WAV sound, one value a millisecond
// (mean absolute sample over the last 10 ms); empty when the file is no such WAV.
// Where silences is given, adds to it each run of zeros in both channels of
// 1 ms or more, in ms from the first sample.
std::vector<float> loudnessEnvelope(const std::string& wavPath,
                                    std::vector<Silence>* silences = nullptr);

// frames: raw 8-bit grey pictures of width x height, one after the other;
// frameTimes: one time in seconds a line; soundTimes: ffmpeg's packet times,
// one a line, or the ear's stamps (see rig_listen.cpp); onsets: seconds from
// the first sample, one a line; sound: the recorded sound as WAV.
// Returns false with a message in error when a file is missing or short.
bool readRecording(const std::string& frames, int width, int height, const std::string& frameTimes,
                   const std::string& soundTimes, SoundTiming timing, const std::string& onsets,
                   const std::string& sound, Recording& recording, std::string& error);

// Reads numbers, one a line (the first field of comma-separated lines).
std::vector<double> readNumbers(const std::string& path);

// The q-quantile (0..1) of values, interpolated between ranks; values is sorted.
double quantile(std::vector<double> values, double q);
