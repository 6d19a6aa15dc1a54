/*
 * Turns what the sound output reports into the scene time each picture is drawn at during
 * real-time play. The constructor picks one path for the clock's whole life. Where the output says
 * when its sound is heard, reads go through HeardMusicClock. Otherwise they go through MusicClock,
 * fed with what the mixer delivered, converted from counter counts and frames into milliseconds.
 * Each read first moves the counter time to when the picture will be seen (FrameLead), then may
 * ask the loop to wait so that a cut lands on its beat. describe() reports the same state for
 * --stats.
 */
#include "shell/live_clock.h"

#include <cstdio>
#include <cstring>
#include <utility>

#include "platform/audio_latency.h"
#include "platform/window.h"
#include "shell/cut_wait.h"
#include "sound/sound_library.h"

namespace {

// Counts become milliseconds from the counter's own start, so every time handed to the music
// clocks shares the zero that start() takes.
CounterMs counterTime(const DemoClock& counter, int64_t count) {
    return CounterMs{DemoClock::elapsedMs(counter.startCount, count, counter.frequency)};
}

// Frames become milliseconds at the mix rate: at 44100 Hz, 22050 frames before the chunk give
// before = 500 ms. The only caller checks that the rate is above zero first.
DeliveredSound deliveredSince(const DemoClock& counter, int rate) {
    const MixedMusic mixed = soundMixedMusic();
    DeliveredSound sound;
    sound.chunks = mixed.chunks;
    sound.before = MusicMs{1000.0 * static_cast<double>(mixed.framesBefore) / rate};
    sound.chunkMs = 1000.0 * mixed.chunkFrames / rate;
    sound.stamp = counterTime(counter, mixed.stampCount);
    sound.firstStamp = counterTime(counter, mixed.firstStampCount);
    sound.musicEnded = mixed.ended;
    return sound;
}

// Only the stamp count needs converting into counter milliseconds; the position and the output's
// lead already come in milliseconds.
HeardSound heardSince(const DemoClock& counter) {
    const HeardMusic reported = soundHeardMusic();
    HeardSound sound;
    sound.audible = reported.audible;
    sound.ended = reported.ended;
    sound.position = MusicMs{reported.positionMs};
    sound.at = counterTime(counter, reported.atCount);
    sound.outputAheadMs = reported.outputAheadMs;
    sound.silentReason = reported.silentReason;
    return sound;
}

}  // namespace

// Members are built in declaration order, so outputReportsHeard_ is known before deviceLatencyMs_,
// and deviceLatencyMs_ before music_. Where the output reports heard sound, the latency stays 0,
// since only the mixed path uses it.
LiveClock::LiveClock(double offsetMs, std::vector<SceneTime> cuts)
    : lead_(compositingDelayMs()),
      offsetMs_(offsetMs),
      outputReportsHeard_(soundHeardMusic().reported),
      deviceLatencyMs_(outputReportsHeard_ ? 0.0
                                           : outputLatencyMs(soundBufferFrames(), soundMixRate())),
      music_(deviceLatencyMs_, offsetMs),
      heard_(offsetMs),
      cuts_(std::move(cuts)) {
    // The heard clock judges silence itself, so only the mixed path needs the checks below.
    if (outputReportsHeard_) {
        return;
    }
    // With no open output (mix rate 0), or a driver that discards the sound, no chunk could be
    // trusted. The counter is therefore followed from the first read, counting from music 0 at
    // seen time 0.
    if (soundMixRate() <= 0) {
        music_.followCounter("no sound output is open", SeenMs{});
    } else if (std::strcmp(soundDriverName(), "dummy") == 0) {
        // SDL's dummy driver throws the sound away at its own pace.
        music_.followCounter("the dummy audio driver plays nothing", SeenMs{});
    }
}

void LiveClock::start() {
    counter_.start();
}

LiveRead LiveClock::read() {
    const CounterMs now{counter_.elapsedMs()};
    // A read right after a wait takes its seen time from the wait (seenAfterWait) and skips the
    // cut check, so one wait is never followed straight away by another.
    const bool afterWait = waiting_;
    waiting_ = false;
    const SeenMs seen = afterWait ? lead_.seenAfterWait(now) : lead_.seenAt(now);
    const SceneTime t = outputReportsHeard_ ? readHeard(seen) : readMixed(now, seen);
    if (!afterWait) {
        // The music heard when this picture would appear: what it shows, less
        // the lead from its appearing to the moment it stands for.
        const MusicMs appears{last_.ms - (seen.ms - lead_.appearsAt().ms)};
        // cutWaitMs weighs the cuts against drawn_ (the last picture drawn, -1 before any) and the
        // music at which this picture would appear, given a frame's length.
        const double waitMs = cutWaitMs(cuts_, drawn_, appears, lead_.frameMs());
        // drawn_ is left unchanged on a wait; the read after the wait gives the picture's time and
        // sets it.
        if (waitMs > 0.0) {
            waiting_ = true;
            ++cutsWaitedFor_;
            cutWaitsMs_ += waitMs;
            return {t, waitMs};
        }
    }
    drawn_ = MusicMs{static_cast<double>(t)};
    return {t, 0.0};
}

SceneTime LiveClock::readMixed(CounterMs readAt, SeenMs seenAt) {
    // The source is noted before the read so the one read in which the music clock gives up can
    // record the music time of the switch. The constructor's early switch is not caught here, so
    // switchedAt_ stays -1 in that case.
    const bool wasMusic = music_.source() == ClockSource::Music;
    // Read even while the counter is followed: sound that comes back after a
    // silence is followed again.
    const DeliveredSound sound =
        soundMixRate() > 0 ? deliveredSince(counter_, soundMixRate()) : DeliveredSound{};
    last_ = music_.read(sound, readAt, seenAt);
    if (wasMusic && music_.source() == ClockSource::Counter) {
        switchedAt_ = last_;
    }
    return sceneTimeFromMs(last_.ms);
}

SceneTime LiveClock::readHeard(SeenMs seenAt) {
    last_ = heard_.read(heardSince(counter_), seenAt);
    // A page whose sound the browser holds back still plays: it says why once.
    if (!heard_.followsMusic() && !toldSilence_ &&
        std::strcmp(heard_.silentReason(), "the music ended") != 0) {
        // toldSilence_ is never reset, so at most one message is printed per clock, and a silence
        // caused by the music ending prints none.
        toldSilence_ = true;
        std::fprintf(stderr,
                     "velmorra: no sound yet (%s); the pictures keep their own time and "
                     "join the music when it is heard\n",
                     heard_.silentReason());
    }
    return sceneTimeFromMs(last_.ms);
}

// The line is built in fixed buffers; snprintf cuts text that would not fit rather than writing
// past them.
std::string LiveClock::describe() const {
    char line[512];
    char heldBack[96];
    std::snprintf(heldBack, sizeof heldBack,
                  "%u picture(s) held back to their cuts' beats (%.0f ms in all)", cutsWaitedFor_,
                  cutWaitsMs_);
    if (outputReportsHeard_) {
        const std::string source =
            heard_.followsMusic()
                ? std::string("music as the output reports it heard")
                : std::string("performance counter (") + heard_.silentReason() + ")";
        // What the timestamps allowed the sound last, where it was ever heard.
        char path[64] = "";
        // The mixing-to-speaker time is named only once the output has reported a positive lead.
        if (heard_.outputAheadMs() > 0.0) {
            std::snprintf(path, sizeof path, "%.1f ms from the mixing to the speakers, ",
                          heard_.outputAheadMs());
        }
        std::snprintf(line, sizeof line,
                      "velmorra: clock: %s; latency allowance: the output's own timestamps "
                      "(%s--av-offset %+.0f ms), and %.1f ms for the browser's compositing; "
                      "%u time(s) without sound, %u rejoined; %s; last time read %.0f ms\n",
                      source.c_str(), path, offsetMs_, lead_.compositingMs(), heard_.silences(),
                      heard_.rejoins(), heldBack, last_.ms);
        return line;
    }
    std::string source = "music";
    if (music_.source() == ClockSource::Counter) {
        char from[64] = "";
        // A switchedAt_ above 0 means the music was followed and then given up at that time. A
        // counter followed from the start leaves it at -1, so no switch is named.
        if (switchedAt_.ms > 0.0) {
            std::snprintf(from, sizeof from, " from %.3f s", switchedAt_.ms / 1000.0);
        }
        source = std::string("performance counter") + from + " (" + music_.counterReason() + ")";
        if (switchedAt_.ms > 0.0) {
            source = "music, then " + source;
        }
    }
    // Counts silences the counter covered before the sound came back; with none, nothing is added.
    if (music_.silencesFollowed() > 0) {
        source += "; the counter bridged " + std::to_string(music_.silencesFollowed()) +
                  " silence(s) of the sound";
    }
    std::snprintf(line, sizeof line,
                  "velmorra: clock: %s; latency allowance %.1f ms (output %.1f ms, "
                  "--av-offset %+.0f ms); %u stall(s) of the sound (%.0f ms); %s; last time read "
                  "%.0f ms\n",
                  source.c_str(), music_.allowanceMs(), deviceLatencyMs_, offsetMs_,
                  music_.stalls(), music_.stalledMs(), heldBack, last_.ms);
    return line;
}
