#pragma once

#include "shell/recent_values.h"
#include "shell/time_bases.h"

// What an output that reports its own timing (the browser's audio context)
// says of the music.
struct HeardSound {
    bool audible = false;        // started, and the output is running
    bool ended = false;          // played to its end
    MusicMs position;            // the music heard ...
    CounterMs at;                // ... at this counter time
    double outputAheadMs = 0.0;  // from the mixing to the speakers, by the output
    const char* silentReason = "";
};

// The picture clock on outputs that say when each sample is heard: the music
// position heard while a picture is seen. Each report gives the counter time
// at which music position 0 is (or would have been) heard; the median of the
// recent ones smooths the jitter of the output's timestamps. While the music
// is not heard (the browser holds the sound back, the output is suspended)
// the pictures follow the counter from where they were, and rejoin the music
// when it is heard again. The time never goes backwards: music that comes
// back behind the pictures holds them until it has caught up.
class HeardMusicClock {
public:
    // offsetMs: the user's correction (positive shows the pictures later).
    explicit HeardMusicClock(double offsetMs);

    // Call with non-decreasing seenAt.
    MusicMs read(const HeardSound& sound, SeenMs seenAt);

    bool followsMusic() const { return followsMusic_; }
    // Why the pictures follow the counter ("" while they follow the music).
    const char* silentReason() const { return followsMusic_ ? "" : reason_; }
    // How often the pictures went over to the counter (from the start, too),
    // and back to the music.
    unsigned silences() const { return silences_; }
    unsigned rejoins() const { return rejoins_; }
    // The time from the mixing to the speakers the output reported over the
    // last second or so of music heard (0 before any): the allowance its
    // timestamps gave the pictures.
    double outputAheadMs() const { return aheads_.size() > 0 ? aheads_.median() : 0.0; }

    // A report that moves the epoch this far from the median starts a new
    // run of the music (the output placed it anew): the older reports go.
    static constexpr double jumpLimitMs = 40.0;

private:
    void observe(const HeardSound& sound);
    void followCounter(const char* why, SeenMs seenAt);

    double offsetMs_;
    bool started_ = false;
    bool followsMusic_ = false;
    bool ended_ = false;
    const char* reason_ = "";
    MusicMs last_;
    MusicMs counterFrom_;
    SeenMs switchedAt_;
    unsigned silences_ = 0;
    unsigned rejoins_ = 0;
    MusicMs lastPosition_{-1.0};
    CounterMs lastAt_;
    RecentValues<9> epochs_;
    CounterMs epoch_;
    RecentValues<63> aheads_;
};
