/*
 * Tests MusicClock, which times pictures from the chunks the mixer delivered and their stamps. It
 * shows the seen time minus the earliest origin seen (stamp minus the music before the chunk)
 * minus an allowance of chunk length plus offset. The result is capped at the end of the delivered
 * sound and never steps back. It switches to the counter when no sound comes, the device stops,
 * the music ends or delivery outruns real time.
 */
#include <gtest/gtest.h>

#include "shell/music_clock.h"

namespace {

// One step of a run: optionally a chunk the mixer delivered (music before it,
// its length, when it was mixed) or the music's end, then a read.
struct Step {
    double chunkBefore;  // < 0: no new chunk
    double chunkMs;
    double stampMs;
    bool ended;
    double nowMs;
    double expectMs;
    const char* what;
};

void play(MusicClock& clock, const std::vector<Step>& steps) {
    DeliveredSound sound;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        if (step.chunkBefore >= 0.0) {
            // firstStamp stays the stamp of the run's first chunk.
            const double first = sound.chunks == 0 ? step.stampMs : sound.firstStamp.ms;
            sound = {sound.chunks + 1,        MusicMs{step.chunkBefore}, step.chunkMs,
                     CounterMs{step.stampMs}, CounterMs{first},          false};
        }
        sound.musicEnded = step.ended;
        EXPECT_DOUBLE_EQ(clock.read(sound, CounterMs{step.nowMs}, SeenMs{step.nowMs}).ms,
                         step.expectMs);
    }
}

TEST(MusicClock, FollowsTheDeliveredSoundAndWaitsForItAfterAStall) {
    MusicClock clock(40.0, 0.0);  // 40 ms chunks, a device that holds one
    // Traced: chunk 40 stamped 50 has origin 10, so at 95 it shows 95 - 10 - 40 = 45. Chunk 80
    // stamped 95 has origin 15, but 10 counts, giving 60. At 200, 150 is capped at 120. The chunk
    // stamped 300 moves the origin to 180, 170 ms later, so its 80 is held at 120.
    play(clock, {
                    {-1, 0, 0, false, 5, 0, "nothing delivered yet"},
                    {0, 40, 10, false, 10, 0, "first chunk mixed, not yet heard"},
                    {-1, 0, 0, false, 70, 20, "between chunks: the counter"},
                    {40, 40, 50, false, 95, 45, "second chunk on time"},
                    {80, 40, 95, false, 110, 60, "a late chunk the device rode out"},
                    {-1, 0, 0, false, 200, 120, "the audio thread stalls: end of the sound"},
                    {-1, 0, 0, false, 260, 120, "still waiting for it"},
                    {120, 40, 300, false, 300, 120, "it comes back 170 ms late: no step back"},
                    {-1, 0, 0, false, 350, 130, "and goes on from where the sound is"},
                    {160, 40, 340, true, 360, 130, "the music ends: the counter takes over"},
                    {-1, 0, 0, false, 400, 170, "without a jump"},
                });
    EXPECT_EQ(clock.stalls(), 1u);
    EXPECT_DOUBLE_EQ(clock.stalledMs(), 170.0);
    EXPECT_EQ(clock.source(), ClockSource::Counter);
}

TEST(MusicClock, AChunkMixedLateDoesNotHoldThePicturesBack) {
    MusicClock clock(40.0, 0.0);
    play(clock, {
                    {0, 40, 8, false, 60, 12, "the first chunk mixed 8 ms late"},
                    {40, 40, 42, false, 90, 48, "the next on time: its epoch counts"},
                    {80, 40, 85, false, 125, 83, "late again: the earliest still counts"},
                });
    EXPECT_EQ(clock.stalls(), 0u);
}

TEST(MusicClock, TheOffsetMovesThePicturesAndNoSoundMeansTheCounter) {
    MusicClock later(40.0, 25.0);
    EXPECT_DOUBLE_EQ(later.allowanceMs(), 65.0);
    // The allowance is 40 + 25 = 65, so at 100 the picture shows 100 - 65 = 35.
    play(later, {{0, 40, 0, false, 100, 35, "65 ms after the mix"}});

    // A negative offset may show the pictures ahead of the sound, by that much.
    MusicClock earlier(40.0, -100.0);
    // An allowance of -60 gives 30 + 60 = 90; at 200, 260 is capped at 40 + 100 = 140.
    play(earlier, {{0, 40, 0, false, 30, 90, "heard at 90"}, {-1, 0, 0, false, 200, 140, "cap"}});

    MusicClock silent(40.0, 0.0);
    play(silent, {{-1, 0, 0, false, 0, 0, "start"},
                  {-1, 0, 0, false, MusicClock::stopLimitMs + 1, 0, "no sound came"},
                  {-1, 0, 0, false, MusicClock::stopLimitMs + 31, 30, "counter from 0"}});
    EXPECT_STREQ(silent.counterReason(), "no sound came");

    MusicClock stopped(40.0, 0.0);
    // The chunk stamped 2150 has origin 2110 and gives 10, so 140 holds; at 2310 the picture shows
    // 2310 - 2110 - 40 = 160.
    play(stopped, {{0, 40, 0, false, 60, 20, "playing"},
                   {-1, 0, 0, false, 1000, 40, "waiting at the end of the sound"},
                   {-1, 0, 0, false, 2001, 40, "the device stopped for good"},
                   {-1, 0, 0, false, 2101, 140, "counter from where it was"},
                   {40, 40, 2150, false, 2160, 140, "the sound comes back: the pictures wait"},
                   {120, 40, 2240, false, 2310, 160, "and follow it again"}});
    EXPECT_EQ(stopped.source(), ClockSource::Music);
    EXPECT_EQ(stopped.silencesFollowed(), 1u);
    EXPECT_EQ(stopped.stalls(), 1u);

    MusicClock racing(40.0, 0.0);
    play(racing, {{0, 40, 0, false, 50, 10, "first chunk"},
                  {1200, 40, 100, false, 100, 10, "1.2 s of music in 0.1 s"},
                  {-1, 0, 0, false, 150, 60, "not real time: the counter"}});
    EXPECT_EQ(racing.source(), ClockSource::Counter);

    // Read first when 30 chunks are out (a slow first frame): still real time.
    MusicClock lateStart(40.0, 0.0);
    const DeliveredSound already{30,   MusicMs{1160.0}, 40.0, CounterMs{5.0}, CounterMs{-1195.0},
                                 false};
    // Thirty 40 ms chunks hold 1200 ms of music across 1200 ms of stamps, so delivery is real
    // time: 10 - (5 - 1160) - 40 = 1125.
    EXPECT_DOUBLE_EQ(lateStart.read(already, CounterMs{10.0}, SeenMs{10.0}).ms, 1125.0);

    // The sound is judged stopped by when the clock is read, not by when the
    // picture will be seen: a long frame lead is no silence.
    MusicClock ledAhead(40.0, 0.0);
    const DeliveredSound one{1, MusicMs{0.0}, 40.0, CounterMs{0.0}, CounterMs{0.0}, false};
    ledAhead.read(one, CounterMs{0.0}, SeenMs{0.0});
    // The shown time 2030 - 40 is capped at 40, while the stop test uses the 30 ms counter read.
    EXPECT_DOUBLE_EQ(ledAhead.read(one, CounterMs{30.0}, SeenMs{2030.0}).ms, 40.0);
    EXPECT_EQ(ledAhead.source(), ClockSource::Music);
    EXPECT_EQ(lateStart.source(), ClockSource::Music);
}

}  // namespace
