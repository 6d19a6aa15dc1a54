#include "shell/music_clock.h"

#include <algorithm>

MusicClock::MusicClock(double deviceLatencyMs, double offsetMs)
    : deviceLatencyMs_(deviceLatencyMs), offsetMs_(offsetMs) {}

void MusicClock::followCounter(const char* why, SeenMs seenAt) {
    if (source_ == ClockSource::Counter) {
        return;
    }
    source_ = ClockSource::Counter;
    reason_ = why;
    counterFrom_ = last_;
    switchedAt_ = seenAt;
    silenceMayEnd_ = false;
}

void MusicClock::rejoinIfSoundCame(const DeliveredSound& sound) {
    if (source_ != ClockSource::Counter || !silenceMayEnd_ || sound.chunks <= chunksAtSilence_ ||
        sound.musicEnded) {
        return;
    }
    // The chunk is observed as a late one: a stall, after which the sound is
    // heard that much later.
    source_ = ClockSource::Music;
    reason_ = "";
    ++silencesFollowed_;
}

void MusicClock::observe(const DeliveredSound& sound) {
    const double epoch = sound.stamp.ms - sound.before.ms;
    if (epochs_.size() > 0 && epoch > epoch_.ms + deviceLatencyMs_) {
        // Later than the device could have held out: it ran dry, and all the
        // sound after this chunk is heard that much later.
        ++stalls_;
        stalledMs_ += epoch - epoch_.ms;
        epochs_.clear();
    }
    epochs_.add(epoch);
    epoch_.ms = epochs_.least();
}

MusicMs MusicClock::read(const DeliveredSound& sound, CounterMs readAt, SeenMs seenAt) {
    if (!started_) {
        started_ = true;
        startedAt_ = readAt;
    }
    rejoinIfSoundCame(sound);
    if (source_ == ClockSource::Music && sound.chunks != seenChunks_) {
        observe(sound);
        seenChunks_ = sound.chunks;
    }
    // Whether the sound still comes is judged at the read, by the counter.
    if (source_ == ClockSource::Music) {
        const CounterMs quietSince = sound.chunks == 0 ? startedAt_ : sound.stamp;
        if (sound.musicEnded) {
            followCounter("the music ended", seenAt);
        } else if (readAt.ms - quietSince.ms > stopLimitMs) {
            followCounter(sound.chunks == 0 ? "no sound came" : "the sound stopped", seenAt);
            silenceMayEnd_ = true;
            chunksAtSilence_ = sound.chunks;
        } else if (sound.chunks > 0 &&
                   sound.before.ms - (sound.stamp.ms - sound.firstStamp.ms) > aheadLimitMs) {
            followCounter("the sound is not played in real time", seenAt);
        }
    }
    if (source_ == ClockSource::Counter) {
        last_.ms = counterFrom_.ms + (seenAt.ms - switchedAt_.ms);
        return last_;
    }
    if (sound.chunks == 0) {
        return last_;
    }
    // What is heard while the picture is seen.
    const double heard = seenAt.ms - epoch_.ms - allowanceMs();
    // The pictures may run ahead of the delivered sound only by what the user
    // asked for with a negative offset.
    const double deliveredEnd = sound.before.ms + sound.chunkMs + std::max(0.0, -offsetMs_);
    last_.ms = std::max(last_.ms, std::min(heard, deliveredEnd));
    return last_;
}
