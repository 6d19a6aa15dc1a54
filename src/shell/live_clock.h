#pragma once

#include <string>
#include <vector>

#include "base/scene_time.h"
#include "platform/demo_clock.h"
#include "shell/frame_lead.h"
#include "shell/heard_music_clock.h"
#include "shell/music_clock.h"

// One read: the scene time to draw, or a wait the loop makes before it reads
// again.
struct LiveRead {
    SceneTime time = 0;
    double waitMs = 0.0;
};

// The clock of real-time play: the music as it is heard while the picture
// drawn after the read is seen, or the performance counter when there is no
// sound to follow.
//
// How a chunk of music reaches the screen. On SDL's devices the mixer's
// audio thread mixes a chunk of the MP3 and stamps it with the counter as it
// hands it over (CounterMs), together with the music mixed before it
// (MusicMs). The device plays it after what it still holds, at most its whole
// buffer: the allowance. So music position 0 is heard at the chunk's stamp,
// less the music before it, plus the allowance; the earliest of the recent
// chunks says it best (MusicClock). In the browser the audio context says
// itself when a sample reaches the speakers, so position 0 is heard at that
// moment less the position (HeardMusicClock). A read at counter time r draws
// a picture that is seen a frame and a half later, and later again by the
// browser's compositing (FrameLead, SeenMs), so the picture shows the music
// heard then: the time it is seen, less the moment position 0 was heard, less
// --av-offset.
//
// Where frames are slower than a 60 Hz refresh, a picture that would show a
// cut up to a frame off its beat is held back instead, until it appears on
// the beat (cut_wait.h): the read then asks the loop to wait, and the read
// after the wait gives the picture's time.
class LiveClock {
public:
    // Built once the music plays, from the output it plays on. offsetMs:
    // --av-offset, added to the latency the audio path reports. cuts: the
    // scene times of the demo's cuts, in order.
    LiveClock(double offsetMs, std::vector<SceneTime> cuts);

    // Takes the counter's zero.
    void start();

    LiveRead read();

    // One line for --stats: which clock, the latency allowance, the stalls.
    std::string describe() const;

private:
    SceneTime readHeard(SeenMs seenAt);
    SceneTime readMixed(CounterMs readAt, SeenMs seenAt);

    DemoClock counter_;
    FrameLead lead_;
    double offsetMs_;
    // The output says when its sound is heard (the browser): HeardMusicClock;
    // else MusicClock over what the mixer delivered.
    bool outputReportsHeard_;
    double deviceLatencyMs_;
    MusicClock music_;
    HeardMusicClock heard_;
    bool toldSilence_ = false;
    MusicMs switchedAt_{-1.0};
    MusicMs last_;
    std::vector<SceneTime> cuts_;
    MusicMs drawn_{-1.0};   // what the last picture drawn shows
    bool waiting_ = false;  // the last read asked for a wait
    unsigned cutsWaitedFor_ = 0;
    double cutWaitsMs_ = 0.0;
};
