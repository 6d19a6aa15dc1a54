#pragma once

#include <cstddef>
#include <cstdint>

#include "shell/recent_values.h"
#include "shell/time_bases.h"

// What the mixer has delivered of the music so far.
struct DeliveredSound {
    uint64_t chunks = 0;      // chunks with music in them; 0 before the first
    MusicMs before;           // music delivered before the latest chunk
    double chunkMs = 0.0;     // length of the latest chunk
    CounterMs stamp;          // when the latest chunk was mixed
    CounterMs firstStamp;     // when the music's first chunk was mixed
    bool musicEnded = false;  // the music played and has stopped
};

enum class ClockSource { Music, Counter };

// The picture clock of real-time play on outputs that only say when they
// take a chunk (SDL's devices): the position of the music as it is heard.
// A chunk mixed at counter time s, starting at music position b, is heard
// from s + allowance on, so between chunks the position runs on with the
// counter. The time never goes backwards, never passes the end of the
// delivered sound (after an underrun the pictures wait for it), and is 0
// until the first chunk is heard. With no sound to follow (the music ended,
// a device faster than real time, no chunk for stopLimitMs) it goes on with
// the counter from where it was, without a jump. Sound that comes back after
// such a silence (an audio thread starved on a loaded machine) is followed
// again: the pictures wait until it has caught up with them.
class MusicClock {
public:
    // deviceLatencyMs: how long the audio path holds a mixed chunk before it
    // is heard; offsetMs: the user's correction (positive shows the pictures
    // later).
    MusicClock(double deviceLatencyMs, double offsetMs);

    // The music shown by a picture seen at seenAt, read at readAt, given what
    // the mixer reports. Call with non-decreasing times.
    MusicMs read(const DeliveredSound& sound, CounterMs readAt, SeenMs seenAt);

    // Follows the counter from the picture seen at seenAt on, e.g. when the
    // output plays nowhere.
    void followCounter(const char* why, SeenMs seenAt);

    ClockSource source() const { return source_; }
    const char* counterReason() const { return reason_; }
    double allowanceMs() const { return deviceLatencyMs_ + offsetMs_; }
    // Chunks that came after the sound before them had run out, and the
    // silence that left.
    unsigned stalls() const { return stalls_; }
    double stalledMs() const { return stalledMs_; }
    // Silences the counter bridged before the sound came back.
    unsigned silencesFollowed() const { return silencesFollowed_; }

    // Longer than this without a new chunk, the pictures stop waiting for it.
    static constexpr double stopLimitMs = 2000.0;
    // Delivered this far ahead of the counter, the device is no real-time one.
    static constexpr double aheadLimitMs = 1000.0;

private:
    void observe(const DeliveredSound& sound);
    void rejoinIfSoundCame(const DeliveredSound& sound);

    double deviceLatencyMs_;
    double offsetMs_;
    ClockSource source_ = ClockSource::Music;
    const char* reason_ = "";
    MusicMs last_;
    MusicMs counterFrom_;
    SeenMs switchedAt_;
    // The counter was taken for a silence that may end, and how many chunks
    // had come by then.
    bool silenceMayEnd_ = false;
    uint64_t chunksAtSilence_ = 0;
    bool started_ = false;
    CounterMs startedAt_;
    uint64_t seenChunks_ = 0;
    // The counter time at which music position 0 was mixed, as each recent
    // chunk tells it. A chunk is heard after what the device still holds when
    // it is mixed, at most the whole buffer the allowance counts (less when
    // the audio thread woke late or the device had room left), so no chunk
    // tells an epoch earlier than the true one and the earliest is nearest to
    // it. Only recent ones count, so that a drifting sound card is followed.
    RecentValues<15> epochs_;
    CounterMs epoch_;
    unsigned stalls_ = 0;
    double stalledMs_ = 0.0;
    unsigned silencesFollowed_ = 0;
};
