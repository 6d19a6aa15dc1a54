/*
 * Turns the output's timing reports into the music time each picture shows: observe keeps a median
 * epoch, read maps the seen time through it, and followCounter counts on from the last time while
 * the music isn't heard.
 */
#include "shell/heard_music_clock.h"

#include <algorithm>
#include <cmath>

HeardMusicClock::HeardMusicClock(double offsetMs) : offsetMs_(offsetMs) {}

void HeardMusicClock::followCounter(const char* why, SeenMs seenAt) {
    // Only the first switch, or one away from the music, counts a silence; while already on the
    // counter the anchor stays put.
    if (started_ && !followsMusic_) {
        return;
    }
    ++silences_;
    followsMusic_ = false;
    reason_ = why;
    counterFrom_ = last_;
    switchedAt_ = seenAt;
}

void HeardMusicClock::observe(const HeardSound& sound) {
    if (sound.position.ms == lastPosition_.ms && sound.at.ms == lastAt_.ms) {
        return;
    }
    lastPosition_ = sound.position;
    lastAt_ = sound.at;
    aheads_.add(sound.outputAheadMs);
    // Position 2000 heard at counter 5000 gives epoch 3000; a report more than jumpLimitMs from
    // the median drops the older ones.
    const double epoch = sound.at.ms - sound.position.ms;
    if (epochs_.size() > 0 && std::fabs(epoch - epoch_.ms) > jumpLimitMs) {
        epochs_.clear();
    }
    epochs_.add(epoch);
    epoch_.ms = epochs_.median();
}

MusicMs HeardMusicClock::read(const HeardSound& sound, SeenMs seenAt) {
    ended_ = ended_ || sound.ended;
    if (ended_) {
        followCounter("the music ended", seenAt);
    } else if (!sound.audible) {
        followCounter(sound.silentReason[0] != '\0' ? sound.silentReason : "no sound is heard",
                      seenAt);
    } else {
        if (started_ && !followsMusic_) {
            // The output has placed the music anew: only what it says from
            // now on counts.
            ++rejoins_;
            epochs_.clear();
            lastPosition_ = MusicMs{-1.0};
        }
        observe(sound);
        followsMusic_ = true;
    }
    started_ = true;
    if (!followsMusic_) {
        last_.ms = counterFrom_.ms + (seenAt.ms - switchedAt_.ms);
        return last_;
    }
    last_.ms = std::max(last_.ms, seenAt.ms - epoch_.ms - offsetMs_);
    return last_;
}
