#include "shell/heard_music_clock.h"

#include <algorithm>
#include <cmath>

HeardMusicClock::HeardMusicClock(double offsetMs) : offsetMs_(offsetMs) {}

void HeardMusicClock::followCounter(const char* why, SeenMs seenAt) {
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
    const double epoch = sound.at.ms - sound.position.ms;
    if (epochsHeld_ > 0 && std::fabs(epoch - epoch_.ms) > jumpLimitMs) {
        epochsHeld_ = 0;
    }
    epochs_[epochsHeld_ == 0 ? 0 : nextEpoch_] = epoch;
    nextEpoch_ = epochsHeld_ == 0 ? 1 : (nextEpoch_ + 1) % epochCount;
    epochsHeld_ = std::min(epochsHeld_ + 1, epochCount);
    std::array<double, epochCount> sorted = epochs_;
    std::nth_element(sorted.begin(), sorted.begin() + epochsHeld_ / 2,
                     sorted.begin() + epochsHeld_);
    epoch_.ms = sorted[epochsHeld_ / 2];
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
            epochsHeld_ = 0;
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
