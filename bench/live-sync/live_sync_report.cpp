// Reads one recording of the rig (see live_sync.sh): the control program's
// flashes and clicks before and after the demo, which give the rig's own
// delays, and between them the demo, whose sound after picture it measures
// for every cut it finds: the figures on standard output, each cut in
// DIR/cuts.txt.
//
//   live_sync_report DIR CONTROL_LOG MUSIC_WAV MUSIC_ONSETS CUT_PICTURES
//                    DEMO_START_MICROSECONDS [arrival|heard|ffmpeg]
//   live_sync_report --cut-picture-times
//
// CUT_PICTURES.gray holds the demo's pictures at the times CUT_PICTURES.txt
// lists, the ones --cut-picture-times prints (see cut_pictures.h).
//
// The last argument names how the recorded sound is put on the wall clock: arrival
// (the default), when the rig's ear read each block from the monitor; heard,
// the same minus the monitor's latency by PulseAudio's account; ffmpeg, the
// stamps of ffmpeg's pulse input.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "cut_pictures.h"
#include "recording.h"
#include "sequence/cut_list.h"

namespace {

// What live_sync.sh extracts: 80x60 grey frames and 44.1 kHz stereo sound.
constexpr int frameWidth = 80;
constexpr int frameHeight = 60;

// The first millisecond from fromMs on that starts a stretch of sound: loud,
// and loud on average over the next 200 ms (a click alone is not enough).
double firstSoundMs(const std::vector<float>& envelope, double fromMs) {
    constexpr size_t stretch = 200;
    for (size_t k = static_cast<size_t>(std::max(0.0, fromMs)); k + stretch < envelope.size();
         ++k) {
        if (envelope[k] > 1000.0f) {
            double sum = 0.0;
            for (size_t i = k; i < k + stretch; ++i) {
                sum += envelope[i];
            }
            if (sum / stretch > 800.0) {
                return static_cast<double>(k);
            }
        }
    }
    return NAN;
}

// The stretch of music the first lag is found on, how much of the music's
// beginning a player may leave out, and how long it may stall before then.
constexpr double startAlignMs = 2500.0;
constexpr double skippedStartMs = 400.0;
constexpr double stalledStartMs = 200.0;
// How far either side of where the recorded hit puts it a cut's first frame is
// looked for: less than the gap between most cuts, more than any delay worth
// measuring.
constexpr double pictureSearchMs = 150.0;
// The loudness curves must agree this well for a lag to be taken.
constexpr double alignedScore = 0.5;
// A step of more than 200 ms must line up at least this well.
constexpr double leapScore = 0.8;
// How close to where the loudness curve puts it an onset must lie.
constexpr double onsetOnBeatMs = 12.0;
// The recorder stamps its sound with its own idea of the latency, off by
// anything up to a few hundred milliseconds (363 ms has been seen), so the
// rig's delay is looked for this far either side of none...
constexpr double rigSearchMs = 1500.0;
// ...as the one shift that lines up the most events to within this.
constexpr double rigToleranceMs = 20.0;
// The music's own hit must lie this close to the cut to count it.
constexpr double musicHitMs = 15.0;

double nearest(const std::vector<double>& sorted, double ms, double within) {
    auto at = std::lower_bound(sorted.begin(), sorted.end(), ms);
    double best = NAN;
    if (at != sorted.end() && *at - ms <= within) {
        best = *at;
    }
    if (at != sorted.begin() && ms - *(at - 1) <= within &&
        (std::isnan(best) || ms - *(at - 1) < best - ms)) {
        best = *(at - 1);
    }
    return best;
}

std::vector<double> after(const std::vector<double>& sorted, double ms) {
    return std::vector<double>(std::lower_bound(sorted.begin(), sorted.end(), ms), sorted.end());
}

// Where a stretch of the music lies in the recording. The music is full of
// evenly spaced onsets, so an onset alone cannot say which beat it is; the
// loudness curve two seconds around it can. The lag is recording time minus
// music time, in milliseconds; score is the correlation (up to 1).
class SoundAligner {
public:
    SoundAligner(const std::vector<float>& music, const Recording& recording)
        : music_(music), recording_(recording) {}

    double bestLag(double musicMs, double fromLag, double toLag, double& bestScore) const {
        const long first = std::lround(musicMs) - alignWindowMs;
        const long last = std::lround(musicMs) + alignWindowMs;
        bestScore = -1.0;
        if (first < 0 || last > static_cast<long>(music_.size())) {
            return NAN;
        }
        double mean = 0.0, squares = 0.0;
        for (long k = first; k < last; ++k) {
            mean += music_[k];
        }
        mean /= last - first;
        for (long k = first; k < last; ++k) {
            squares += (music_[k] - mean) * (music_[k] - mean);
        }
        const long start = std::lround(recording_.soundStartMs);
        std::vector<std::pair<long, double>> scores;
        for (long lag = std::lround(fromLag); lag <= std::lround(toLag); ++lag) {
            const long shift = lag - start;
            if (first + shift < 0 || last + shift > static_cast<long>(recording_.envelope.size())) {
                continue;
            }
            double dot = 0.0, sum = 0.0, heardSquares = 0.0;
            for (long k = first; k < last; ++k) {
                const double heard = recording_.envelope[k + shift];
                dot += (music_[k] - mean) * heard;
                sum += heard;
                heardSquares += heard * heard;
            }
            const double spread = heardSquares - sum * sum / (last - first);
            scores.emplace_back(lag, spread > 0.0 ? dot / std::sqrt(spread * squares) : -1.0);
        }
        for (const auto& [lag, score] : scores) {
            bestScore = std::max(bestScore, score);
        }
        // The music repeats itself bar by bar, so a later bar may line up
        // about as well: the earliest peak close to the best is the one.
        double best = NAN;
        for (size_t i = 0; i < scores.size(); ++i) {
            const bool peak = (i == 0 || scores[i].second >= scores[i - 1].second) &&
                              (i + 1 == scores.size() || scores[i].second >= scores[i + 1].second);
            if (peak && scores[i].second >= 0.9 * bestScore) {
                best = static_cast<double>(scores[i].first);
                bestScore = scores[i].second;
                break;
            }
        }
        return best;
    }

    static constexpr long alignWindowMs = 1000;

private:
    const std::vector<float>& music_;
    const Recording& recording_;
};

// The centre of the two seconds after those around a hit: where a lag the
// hit's own stretch cannot settle is looked at again.
double nextStretchMs(double hitMs) {
    return hitMs + 2.0 * SoundAligner::alignWindowMs;
}

// A leap must hold on the stretch after the one it was found on, where a
// small step must not line up: a stretch chopped by underruns can match a
// beat further on by chance, and the beats line up almost equally well (a
// Wine play took one three beats ahead; another, after a hole of 94 ms that
// delayed the sound by 125 ms, two beats on, and lost every cut after it).
bool leapHolds(const SoundAligner& aligner, double hitMs, double lag, double leap) {
    const double laterMs = nextStretchMs(hitMs);
    double leapScoreLater = 0.0;
    double stayScoreLater = 0.0;
    aligner.bestLag(laterMs, leap - 30.0, leap + 30.0, leapScoreLater);
    aligner.bestLag(laterMs, lag - 30.0, lag + 200.0, stayScoreLater);
    return leapScoreLater >= alignedScore && stayScoreLater < alignedScore;
}

// The recorded holes from fromMs until the music lags by them at toMs: an
// underrun delays all the sound after it by the hole it leaves.
double holesBefore(const Recording& r, double fromMs, double toMs) {
    double holesMs = 0.0;
    for (const Silence& silence : r.silences) {
        if (silence.startMs >= fromMs && silence.startMs < toMs + holesMs) {
            holesMs += silence.ms;
        }
    }
    return holesMs;
}

// The lag the recorded holes since the anchor (the last hit that lined up
// clearly, at anchorLag) put the hit at, where the stretch around the hit
// lines up there. A hole inside that stretch can spoil it: then the stretch
// after it must line up at the lag all the holes up to it put it at, and the
// hit takes the holes before it. NAN where neither lines up, or there is no
// hole.
double lagAfterHoles(const SoundAligner& aligner, const Recording& r, double hitMs,
                     double anchorLag, double anchorPlaceMs) {
    const double laterMs = nextStretchMs(hitMs);
    const double holesMs = holesBefore(r, anchorPlaceMs, hitMs + anchorLag);
    const double laterHolesMs = holesBefore(r, anchorPlaceMs, laterMs + anchorLag);
    if (laterHolesMs <= 0.0) {
        return NAN;
    }
    double score = 0.0;
    const double lag = anchorLag + holesMs;
    const double found = aligner.bestLag(hitMs, lag - 30.0, lag + 30.0, score);
    if (!std::isnan(found) && score >= alignedScore) {
        return found;
    }
    const double laterLag = anchorLag + laterHolesMs;
    aligner.bestLag(laterMs, laterLag - 30.0, laterLag + 30.0, score);
    return score >= alignedScore ? lag : NAN;
}

// How much later than sent the rig records a kind of event: the shift that
// lines up the most of them with what was recorded, refined to the median of
// their own delays. The control's events are unevenly spaced, so a shift by
// whole events lines up only a few; a delay longer than the gap between two
// events cannot be mistaken for a short one.
std::vector<double> rigDelays(const std::vector<double>& sent,
                              const std::vector<double>& recorded) {
    std::vector<double> best;
    for (double shift = -rigSearchMs; shift <= rigSearchMs; shift += 1.0) {
        std::vector<double> delays;
        for (double at : sent) {
            const double seen = nearest(recorded, at + shift, rigToleranceMs);
            if (!std::isnan(seen)) {
                delays.push_back(seen - at);
            }
        }
        if (delays.size() > best.size()) {
            best = std::move(delays);
        }
    }
    return best;
}

// The rig's delays at one moment, medians over one run of the control.
struct RigDelay {
    double atMs = 0.0;  // the middle of that run
    double videoMs = 0.0;
    double audioMs = 0.0;
};

// The recorded events that may belong to the control events from firstMs to
// lastMs: those within the widest delay searched.
std::vector<double> eventsNear(const std::vector<double>& recorded, double firstMs, double lastMs) {
    std::vector<double> near;
    for (double ms : recorded) {
        if (ms >= firstMs - rigSearchMs && ms <= lastMs + rigSearchMs) {
            near.push_back(ms);
        }
    }
    return near;
}

// One run of the control: how much later than shown a picture is grabbed,
// and than played a click is recorded.
// Half the events are enough for a median: on a loaded machine the X server
// can miss a flash and a starved control a click. Clicks matter only where
// the sound needs them.
bool calibrateRun(const Recording& r, const std::vector<double>& flashes,
                  const std::vector<double>& clicks, bool clicksNeeded, const char* which,
                  RigDelay& delay) {
    std::vector<double> lit;  // the first bright frame after a dark one
    for (size_t i = 1; i < r.brightness.size(); ++i) {
        if (r.brightness[i] > 128.0 && r.brightness[i - 1] < 64.0) {
            lit.push_back(r.frameMs[i]);
        }
    }
    const std::vector<double> video =
        rigDelays(flashes, eventsNear(lit, flashes.front(), flashes.back()));
    const std::vector<double> audio =
        rigDelays(clicks, eventsNear(r.onsetMs, clicks.front(), clicks.back()));
    if (video.size() < flashes.size() / 2 || (clicksNeeded && audio.size() < clicks.size() / 2)) {
        std::fprintf(stderr,
                     "live_sync_report: the rig %s saw %zu of %zu flashes, %zu of %zu clicks\n",
                     which, video.size(), flashes.size(), audio.size(), clicks.size());
        return false;
    }
    std::printf(
        "rig %s: video %+.1f ms (quartiles %+.1f / %+.1f, %zu of %zu flashes), "
        "audio %+.1f ms (quartiles %+.1f / %+.1f, %zu of %zu clicks)\n",
        which, quantile(video, 0.5), quantile(video, 0.25), quantile(video, 0.75), video.size(),
        flashes.size(), quantile(audio, 0.5), quantile(audio, 0.25), quantile(audio, 0.75),
        audio.size(), clicks.size());
    delay = {(clicks.front() + clicks.back()) / 2.0, quantile(video, 0.5), quantile(audio, 0.5)};
    return true;
}

// The control runs before and after the demo, and the rig's delays are drawn
// as a straight line between the two runs. The sound's arrival at the monitor
// comes before it plays by the null sink's mixing ahead, the same for the
// clicks and the demo while the sink runs at one latency, and the clicks take
// it off; ffmpeg's stamps move by 12 to 45 ms within a play and by hundreds
// between plays, the clicks' line following them. The heard timing, which
// takes PulseAudio's account of the monitor's latency, stands alone (nothing
// taken off the sound, the clicks only shown): it holds while the sink keeps
// its latency, and jumps by as much when a player changes it (Wine asks for
// 5 ms) or rewinds follow underruns.
class RigDelays {
public:
    explicit RigDelays(bool soundTimed) : soundTimed_(soundTimed) {}

    bool calibrate(const Recording& r, const std::string& controlLog, double demoStartMs) {
        std::vector<double> flashes[2], clicks[2];
        std::ifstream in(controlLog);
        std::string kind;
        for (double micros; in >> kind >> micros;) {
            const int run = micros / 1000.0 < demoStartMs ? 0 : 1;
            (kind == "flash" ? flashes : clicks)[run].push_back(micros / 1000.0);
        }
        for (int run = 0; run < 2; ++run) {
            if (flashes[run].empty() || clicks[run].empty()) {
                std::fprintf(stderr, "live_sync_report: no control run %s the demo in %s\n",
                             run == 0 ? "before" : "after", controlLog.c_str());
                return false;
            }
        }
        return calibrateRun(r, flashes[0], clicks[0], !soundTimed_, "before", before_) &&
               calibrateRun(r, flashes[1], clicks[1], !soundTimed_, "after", after_);
    }

    double videoMs(double atMs) const { return along(atMs, before_.videoMs, after_.videoMs); }
    double audioMs(double atMs) const {
        return soundTimed_ ? 0.0 : along(atMs, before_.audioMs, after_.audioMs);
    }

private:
    double along(double atMs, double beforeMs, double afterMs) const {
        const double share = (atMs - before_.atMs) / (after_.atMs - before_.atMs);
        return beforeMs + share * (afterMs - beforeMs);
    }

    bool soundTimed_;
    RigDelay before_, after_;
};

// The holes in the music as recorded: runs of zeros from its first sound to
// a second before its last (where a player may close its stream early), put
// in the music's own time by the lag it started with.
void printHoles(const Recording& r, double fromMs, double toMs, double lag) {
    std::vector<const Silence*> holes;
    double totalMs = 0.0;
    for (const Silence& silence : r.silences) {
        if (silence.startMs > fromMs && silence.startMs < toMs - 1000.0) {
            holes.push_back(&silence);
            totalMs += silence.ms;
        }
    }
    std::printf("holes in the music as recorded: %zu, %.1f ms in all", holes.size(), totalMs);
    constexpr size_t listed = 8;
    for (size_t i = 0; i < holes.size() && i < listed; ++i) {
        std::printf("%s%.1f ms at %.2f s", i == 0 ? " (" : ", ", holes[i]->ms,
                    (holes[i]->startMs - lag) / 1000.0);
    }
    std::printf("%s\n", holes.empty() ? "" : holes.size() > listed ? ", ...)" : ")");
}

size_t thirdOf(SceneTime ms) {
    return std::min<size_t>(2, 3 * static_cast<size_t>(ms) / demoEndTime);
}

// Prints the figures and writes each matched cut's time and sound after
// picture, one a line, to perCutPath.
int measureDemo(const Recording& r, const CutPictures& cutPictures, const std::string& musicWav,
                const std::string& musicOnsetsPath, double demoStartMs, const RigDelays& rig,
                const std::string& perCutPath) {
    std::ofstream perCut(perCutPath);
    std::vector<double> musicOnsets;
    for (double seconds : readNumbers(musicOnsetsPath)) {
        musicOnsets.push_back(seconds * 1000.0);
    }
    std::sort(musicOnsets.begin(), musicOnsets.end());
    const std::vector<Cut> cuts = listCuts();
    std::vector<double> cutMs;
    size_t cutsInThird[3] = {};
    for (const Cut& cut : cuts) {
        cutMs.push_back(cut.ms);
        ++cutsInThird[thirdOf(cut.ms)];
    }
    const std::vector<double> onsets = after(r.onsetMs, demoStartMs);
    const std::vector<float> music = loudnessEnvelope(musicWav);
    const SoundAligner aligner(music, r);
    // The music begins out of the silence of loading, which fixes the first
    // lag; after that an underrun can only delay it further, and a stretch too
    // chopped up by underruns to line up keeps the lag found before it. A
    // player may begin the music a little way into it (the page once skipped
    // what its output took to start) or stall in its first seconds (Wine), so
    // the first lag is looked for on a stretch past the first second, from
    // the recorded start back by less than the music's beat (445 ms), which
    // would line up as well, and on by less than half a beat.
    double score = 0.0;
    const double soundFrom = firstSoundMs(r.envelope, demoStartMs - r.soundStartMs);
    const double soundFromWall = soundFrom + r.soundStartMs;
    const double musicFrom = firstSoundMs(music, 0.0);
    double lag = aligner.bestLag(musicFrom + startAlignMs, soundFromWall - skippedStartMs,
                                 soundFromWall + stalledStartMs, score);
    if (std::isnan(lag)) {
        std::fprintf(stderr, "live_sync_report: the music's start is not in the recording\n");
        return 1;
    }
    std::printf(
        "the music %.1f s in lies %+.0f ms from where its recorded start puts it (earlier: the "
        "player left out its beginning; later: the sound stalled), alignment %.2f\n",
        startAlignMs / 1000.0, std::round(lag - (soundFromWall - musicFrom)) + 0.0, score);
    const double firstLag = lag;
    std::vector<double> all, thirds[3];
    struct {
        int noHit = 0, notHeard = 0, notShown = 0;
    } unmatched;
    // The last hit that lined up clearly: where it lies in the recording, at
    // which lag.
    double anchorPlaceMs = firstLag + musicFrom;
    double anchorLag = firstLag;
    for (size_t i = 0; i < cuts.size(); ++i) {
        const Cut& cut = cuts[i];
        const double hit = nearest(musicOnsets, cut.ms, musicHitMs);
        if (std::isnan(hit)) {
            ++unmatched.noHit;
            continue;
        }
        // Small steps first: an underrun delays the music by a little. Then
        // the step the recorded holes since the last clear hit account for,
        // and only then a larger one, which must line up clearly better than
        // a repeated bar would.
        double found = aligner.bestLag(hit, lag - 30.0, lag + 200.0, score);
        bool clear = !std::isnan(found) && score >= leapScore;
        if (std::isnan(found) || score < alignedScore) {
            found = lagAfterHoles(aligner, r, hit, anchorLag, anchorPlaceMs);
            if (std::isnan(found)) {
                found = aligner.bestLag(hit, lag - 30.0, lag + 1500.0, score);
                if (score < leapScore || !leapHolds(aligner, hit, lag, found)) {
                    found = NAN;
                }
                clear = !std::isnan(found);
            }
        }
        if (!std::isnan(found)) {
            lag = found;
        }
        if (clear) {
            anchorPlaceMs = hit + lag;
            anchorLag = lag;
        }
        // The hit as recorded, and the frame that first shows the cut near
        // where it would be shown if it kept time with it.
        const double heard = nearest(onsets, hit + lag, onsetOnBeatMs);
        if (std::isnan(heard)) {
            ++unmatched.notHeard;
            continue;
        }
        // On the wall clock, with the rig's own delays taken off both.
        const double played = heard - rig.audioMs(heard);
        const double grabbedIfInStep = played - (hit - cut.ms) + rig.videoMs(played);
        // A frame nearer to a neighbouring cut is that cut's to show.
        double searchMs = pictureSearchMs;
        if (i > 0) {
            searchMs = std::min(searchMs, (cutMs[i] - cutMs[i - 1]) / 2.0);
        }
        if (i + 1 < cuts.size()) {
            searchMs = std::min(searchMs, (cutMs[i + 1] - cutMs[i]) / 2.0);
        }
        const double shown = cutShownMs(r, cutPictures, cuts, i, grabbedIfInStep - searchMs,
                                        grabbedIfInStep + searchMs);
        if (std::isnan(shown)) {
            ++unmatched.notShown;
            continue;
        }
        const double late = played - (shown - rig.videoMs(shown)) - (hit - cut.ms);
        all.push_back(late);
        perCut << cut.ms << ' ' << late << '\n';
        thirds[thirdOf(cut.ms)].push_back(late);
    }
    std::printf("cuts: %zu in the demo, %zu sound onsets recorded\n", cuts.size(), onsets.size());
    printHoles(r, firstLag + musicFrom, lag + static_cast<double>(music.size()), firstLag);
    std::printf(
        "matched cuts: %zu (left out: %d with no hit in the music, %d whose hit was not heard "
        "as an onset, %d not seen switching cleanly to the new picture)\n",
        all.size(), unmatched.noHit, unmatched.notHeard, unmatched.notShown);
    if (all.empty()) {
        return 1;
    }
    std::printf("sound after picture: median %+.1f ms (quartiles %+.1f / %+.1f ms)\n",
                quantile(all, 0.5), quantile(all, 0.25), quantile(all, 0.75));
    std::printf(
        "median per third: first %+.1f ms (%zu of %zu cuts), middle %+.1f ms (%zu of %zu), "
        "last %+.1f ms (%zu of %zu)\n",
        quantile(thirds[0], 0.5), thirds[0].size(), cutsInThird[0], quantile(thirds[1], 0.5),
        thirds[1].size(), cutsInThird[1], quantile(thirds[2], 0.5), thirds[2].size(),
        cutsInThird[2]);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::string(argv[1]) == "--cut-picture-times") {
        for (SceneTime ms : referenceTimes(listCuts())) {
            std::printf("%u\n", ms);
        }
        return 0;
    }
    const std::map<std::string, SoundTiming> timings = {{"heard", SoundTiming::Heard},
                                                        {"arrival", SoundTiming::Arrival},
                                                        {"ffmpeg", SoundTiming::Ffmpeg}};
    if ((argc != 7 && argc != 8) || (argc == 8 && timings.count(argv[7]) == 0)) {
        std::fprintf(stderr,
                     "usage: live_sync_report DIR CONTROL_LOG MUSIC_WAV MUSIC_ONSETS CUT_PICTURES "
                     "DEMO_START_MICROSECONDS [arrival|heard|ffmpeg]\n"
                     "       live_sync_report --cut-picture-times\n");
        return 2;
    }
    const std::string dir = argv[1];
    const std::string timingName = argc == 8 ? argv[7] : "arrival";
    const SoundTiming timing = timings.at(timingName);
    // The ear's recording, or ffmpeg's own.
    const std::string sound = timing == SoundTiming::Ffmpeg ? dir + "/audio" : dir + "/ear";
    const std::string soundTimes =
        timing == SoundTiming::Ffmpeg ? dir + "/audio.csv" : dir + "/ear-stamps.txt";
    const std::string onsets =
        timing == SoundTiming::Ffmpeg ? dir + "/onsets.txt" : dir + "/ear-onsets.txt";
    Recording recording;
    CutPictures cutPictures;
    std::string error;
    if (!readRecording(dir + "/frames.gray", frameWidth, frameHeight, dir + "/frames.txt",
                       soundTimes, timing, onsets, sound + ".wav", recording, error) ||
        !readCutPictures(std::string(argv[5]) + ".gray", std::string(argv[5]) + ".txt",
                         recording.pictureSize, cutPictures, error)) {
        std::fprintf(stderr, "live_sync_report: %s\n", error.c_str());
        return 1;
    }
    if (timing != SoundTiming::Ffmpeg) {
        std::printf("sound blocks against their sample count: quartiles %+.2f / %+.2f ms\n",
                    recording.strayLowMs, recording.strayHighMs);
    }
    const double demoStartMs = std::atof(argv[6]) / 1000.0;
    RigDelays rig(timing == SoundTiming::Heard);
    if (timing == SoundTiming::Heard) {
        std::printf(
            "the sound as heard by the rig's ear: the clicks below show it, "
            "nothing is taken off the sound\n");
    }
    if (!rig.calibrate(recording, argv[2], demoStartMs)) {
        return 1;
    }
    const std::string cuts =
        timing != SoundTiming::Arrival ? dir + "/cuts-" + timingName + ".txt" : dir + "/cuts.txt";
    return measureDemo(recording, cutPictures, argv[3], argv[4], demoStartMs, rig, cuts);
}
