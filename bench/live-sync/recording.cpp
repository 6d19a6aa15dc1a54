#include "recording.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>

std::vector<double> readNumbers(const std::string& path) {
    std::vector<double> numbers;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) {
        if (line.empty()) {
            continue;
        }
        char* end = nullptr;
        const double value = std::strtod(line.c_str(), &end);
        if (end != line.c_str()) {
            numbers.push_back(value);
        }
    }
    return numbers;
}

double quantile(std::vector<double> values, double q) {
    if (values.empty()) {
        return NAN;
    }
    std::sort(values.begin(), values.end());
    const double rank = q * static_cast<double>(values.size() - 1);
    const size_t below = static_cast<size_t>(rank);
    const size_t above = std::min(below + 1, values.size() - 1);
    return values[below] + (rank - static_cast<double>(below)) * (values[above] - values[below]);
}

std::vector<float> loudnessEnvelope(const std::string& wavPath, std::vector<Silence>* silences) {
    std::ifstream in(wavPath, std::ios::binary);
    char riff[12];
    std::vector<float> envelope;
    if (!in.read(riff, sizeof riff) || std::string(riff, 4) != "RIFF") {
        return envelope;
    }
    // Reads the rate from "fmt " and skips the other chunks before "data"
    // (ffmpeg writes a LIST chunk first).
    char header[8];
    uint32_t size = 0;
    uint32_t rate = 0;
    uint16_t channels = 0;
    while (in.read(header, sizeof header)) {
        std::memcpy(&size, header + 4, sizeof size);
        if (std::string(header, 4) == "data") {
            break;
        }
        std::vector<char> chunk(size + (size & 1));
        if (!in.read(chunk.data(), chunk.size())) {
            return envelope;
        }
        if (std::string(header, 4) == "fmt " && size >= 16) {
            std::memcpy(&channels, chunk.data() + 2, sizeof channels);
            std::memcpy(&rate, chunk.data() + 4, sizeof rate);
        }
    }
    if (rate == 0 || channels != 2) {
        return envelope;
    }
    // Frame f belongs to millisecond f * 1000 / rate, so the curve keeps the
    // sound's own time to the end.
    std::vector<int16_t> samples(2 * rate);
    int64_t frame = 0;
    double sum = 0.0;
    int count = 0;
    int64_t silentFrames = 0;
    const auto endSilence = [&] {
        if (silences != nullptr && silentFrames * 1000 >= static_cast<int64_t>(rate)) {
            silences->push_back({static_cast<double>(frame - silentFrames) * 1000.0 / rate,
                                 static_cast<double>(silentFrames) * 1000.0 / rate});
        }
        silentFrames = 0;
    };
    while (in.read(reinterpret_cast<char*>(samples.data()), samples.size() * sizeof(int16_t)) ||
           in.gcount() > 0) {
        const size_t frames = static_cast<size_t>(in.gcount()) / (2 * sizeof(int16_t));
        for (size_t i = 0; i < frames; ++i, ++frame) {
            if (static_cast<size_t>(frame * 1000 / rate) > envelope.size() && count > 0) {
                envelope.push_back(static_cast<float>(sum / count));
                sum = 0.0;
                count = 0;
            }
            sum += std::abs(static_cast<int>(samples[2 * i])) +
                   std::abs(static_cast<int>(samples[2 * i + 1]));
            ++count;
            if (samples[2 * i] == 0 && samples[2 * i + 1] == 0) {
                ++silentFrames;
            } else {
                endSilence();
            }
        }
    }
    endSilence();
    // Averaged over 10 ms, so that two curves a millisecond apart still agree.
    constexpr size_t smoothing = 10;
    std::vector<float> smooth(envelope.size());
    double running = 0.0;
    for (size_t k = 0; k < envelope.size(); ++k) {
        running += envelope[k] - (k >= smoothing ? envelope[k - smoothing] : 0.0f);
        smooth[k] = static_cast<float>(running / smoothing);
    }
    return smooth;
}

namespace {

constexpr double soundRate = 44100.0;

// How far the wall clock lies ahead of the sound's own time (ms from its
// first sample), one figure a second of sound. ffmpeg's pulse input gives one
// for the whole recording: its first packet's time, stamped with its own idea
// of the latency (later packets' stamps follow the monitor's bursts, not its
// samples). The ear stamps every block; the null sink's sample count runs off
// the wall clock by up to a few hundred parts per million (its timer steps
// round to whole microseconds per block, and its blocks change size with
// the streams it plays), so each second takes the median of the blocks
// within a second either side, and the quartiles of the blocks against that
// say how well the stamps agree.
bool soundOffsets(const std::string& soundTimes, SoundTiming timing, Recording& recording) {
    if (timing == SoundTiming::Ffmpeg) {
        const std::vector<double> packets = readNumbers(soundTimes);
        if (packets.empty()) {
            return false;
        }
        recording.offsetBySecond = {packets.front() * 1000.0};
        return true;
    }
    std::vector<std::vector<double>> bySecond;
    std::vector<std::pair<size_t, double>> blocks;
    std::ifstream in(soundTimes);
    for (std::string line; std::getline(in, line);) {
        double frame = 0.0, heardMicros = 0.0, arrivalMicros = 0.0;
        if (std::sscanf(line.c_str(), "%lf %lf %lf", &frame, &heardMicros, &arrivalMicros) != 3) {
            continue;
        }
        const double micros = timing == SoundTiming::Heard ? heardMicros : arrivalMicros;
        const auto second = static_cast<size_t>(frame / soundRate);
        bySecond.resize(std::max(bySecond.size(), second + 1));
        const double offset = micros / 1000.0 - frame * 1000.0 / soundRate;
        bySecond[second].push_back(offset);
        blocks.emplace_back(second, offset);
    }
    if (blocks.empty()) {
        return false;
    }
    for (size_t second = 0; second < bySecond.size(); ++second) {
        std::vector<double> near;
        for (size_t s = second > 0 ? second - 1 : 0; s <= second + 1 && s < bySecond.size(); ++s) {
            near.insert(near.end(), bySecond[s].begin(), bySecond[s].end());
        }
        recording.offsetBySecond.push_back(near.empty() ? NAN : quantile(near, 0.5));
    }
    // A second without blocks (none should be) takes its neighbour's figure.
    for (size_t second = 1; second < bySecond.size(); ++second) {
        if (std::isnan(recording.offsetBySecond[second])) {
            recording.offsetBySecond[second] = recording.offsetBySecond[second - 1];
        }
    }
    std::vector<double> strays;
    for (const auto& [second, offset] : blocks) {
        strays.push_back(offset - recording.offsetBySecond[second]);
    }
    recording.strayLowMs = quantile(strays, 0.25);
    recording.strayHighMs = quantile(strays, 0.75);
    return !std::isnan(recording.offsetBySecond.front());
}

// The loudness curve, one value a millisecond of the wall clock from
// soundStartMs on rather than of the sound's own time.
std::vector<float> onTheWallClock(const std::vector<float>& envelope, const Recording& r) {
    std::vector<float> wall(envelope.size());
    for (size_t j = 0; j < wall.size(); ++j) {
        const double at = r.soundStartMs + static_cast<double>(j);
        double soundMs = static_cast<double>(j);
        for (int step = 0; step < 3; ++step) {
            soundMs = at - (soundWallMs(r, soundMs) - soundMs);
        }
        const long k = std::lround(soundMs);
        wall[j] = k >= 0 && k < static_cast<long>(envelope.size()) ? envelope[k] : 0.0f;
    }
    return wall;
}

}  // namespace

double soundWallMs(const Recording& r, double soundMs) {
    const std::vector<double>& offsets = r.offsetBySecond;
    const double at = std::clamp(soundMs / 1000.0 - 0.5, 0.0, offsets.size() - 1.0);
    const auto below = static_cast<size_t>(at);
    const size_t above = std::min(below + 1, offsets.size() - 1);
    const double share = at - static_cast<double>(below);
    return soundMs + offsets[below] + share * (offsets[above] - offsets[below]);
}

bool readRecording(const std::string& frames, int width, int height, const std::string& frameTimes,
                   const std::string& soundTimes, SoundTiming timing, const std::string& onsets,
                   const std::string& sound, Recording& recording, std::string& error) {
    for (double seconds : readNumbers(frameTimes)) {
        recording.frameMs.push_back(seconds * 1000.0);
    }
    std::ifstream pictures(frames, std::ios::binary);
    const size_t size = static_cast<size_t>(width) * height;
    recording.pictureSize = size;
    recording.pixels.resize(size * recording.frameMs.size());
    for (size_t i = 0; i < recording.frameMs.size(); ++i) {
        uint8_t* current = recording.pixels.data() + i * size;
        if (!pictures.read(reinterpret_cast<char*>(current), static_cast<long>(size))) {
            error = frames + " holds fewer frames than " + frameTimes + " has times";
            return false;
        }
        double sum = 0.0;
        for (size_t p = 0; p < size; ++p) {
            sum += current[p];
        }
        recording.brightness.push_back(sum / size);
    }
    if (recording.frameMs.empty()) {
        error = "no video frames in " + frameTimes;
        return false;
    }
    if (!soundOffsets(soundTimes, timing, recording)) {
        error = "no sound times in " + soundTimes;
        return false;
    }
    recording.soundStartMs = soundWallMs(recording, 0.0);
    for (double seconds : readNumbers(onsets)) {
        recording.onsetMs.push_back(soundWallMs(recording, seconds * 1000.0));
    }
    recording.envelope = onTheWallClock(loudnessEnvelope(sound, &recording.silences), recording);
    for (Silence& silence : recording.silences) {
        silence.startMs = soundWallMs(recording, silence.startMs);
    }
    if (recording.onsetMs.empty()) {
        error = "no sound onsets in " + onsets;
        return false;
    }
    if (recording.envelope.empty()) {
        error = sound + " is no 16-bit stereo WAV";
        return false;
    }
    return true;
}
