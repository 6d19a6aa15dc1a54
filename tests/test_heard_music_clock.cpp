/*
 * Tests HeardMusicClock, which gives the music time a picture should show from the output's
 * reports of which position is heard when. While sound is audible, it subtracts the median origin
 * (report time minus position) from the seen time. Without sound it counts on from its last
 * answer, and it never steps back.
 */
#include <gtest/gtest.h>

#include <vector>

#include "shell/heard_music_clock.h"

namespace {

// One read: what the output reports (audible or not, the music position and
// when it is heard), when the picture is seen, and the time it must show.
struct Step {
    bool audible;
    double positionMs;
    double atMs;
    double seenMs;
    double expectMs;
    const char* what;
};

void play(HeardMusicClock& clock, const std::vector<Step>& steps) {
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        HeardSound sound;
        sound.audible = step.audible;
        sound.position = MusicMs{step.positionMs};
        sound.at = CounterMs{step.atMs};
        sound.silentReason = step.audible ? "" : "held back";
        EXPECT_DOUBLE_EQ(clock.read(sound, SeenMs{step.seenMs}).ms, step.expectMs);
    }
}

TEST(HeardMusicClock, FollowsTheOutputsTimestampsTheCounterWithoutSoundAndRejoins) {
    HeardMusicClock clock(0.0);
    // Traced: 95 heard at 100 puts position 0 at 5, so seen 110 shows 105. With an even count the
    // upper middle is taken, so origins 5 and 2 give 5, and 5, 2, -1 give 2. Back from silence
    // with origin 105, seen 510 would show 405, which is below 418, so 418 holds.
    play(clock, {
                    {false, 0, 0, 0, 0, "the browser holds the sound back: the counter"},
                    {false, 0, 0, 100, 100, "from 0"},
                    {true, 95, 100, 110, 105, "sound at last: position 0 was heard at 5"},
                    {true, 198, 200, 210, 205, "a report 3 ms early: the median holds"},
                    {true, 301, 300, 310, 308, "the median of 5, 2 and -1"},
                    {true, 301, 300, 320, 318, "the same report again counts once"},
                    {false, 0, 0, 400, 318, "suspended: the counter from where it was"},
                    {false, 0, 0, 500, 418, "runs on with it"},
                    {true, 395, 500, 510, 418, "back, behind the pictures: they wait"},
                    {true, 420, 525, 530, 425, "and follow the music again"},
                    {true, 1000, 1050, 1060, 1010, "placed anew 45 ms later: a new run"},
                });
    EXPECT_TRUE(clock.followsMusic());
    EXPECT_EQ(clock.silences(), 2u);
    EXPECT_EQ(clock.rejoins(), 2u);

    HeardSound ended;
    ended.audible = true;
    ended.ended = true;
    // The first read after the end repeats the last answer; later reads count on from it, so 1010
    // + 100 = 1110.
    EXPECT_DOUBLE_EQ(clock.read(ended, SeenMs{1100}).ms, 1010.0);
    EXPECT_DOUBLE_EQ(clock.read(HeardSound{}, SeenMs{1200}).ms, 1110.0);
    EXPECT_STREQ(clock.silentReason(), "the music ended");
}

TEST(HeardMusicClock, TheOffsetShowsThePicturesLater) {
    HeardMusicClock later(25.0);
    // The offset is subtracted from the heard time of 1040: 1015 at +25 ms, 1050 at -10 ms.
    play(later, {{true, 1000, 2000, 2040, 1015, "heard at 1040, shown 25 ms later"}});
    HeardMusicClock earlier(-10.0);
    play(earlier, {{true, 1000, 2000, 2040, 1050, "10 ms earlier"}});
}

TEST(HeardMusicClock, NamesTheOutputsPathByTheMedianOfItsReports) {
    HeardMusicClock clock(0.0);
    EXPECT_DOUBLE_EQ(clock.outputAheadMs(), 0.0);
    // One stray report, and a report read twice, must not move the figure.
    const double reports[][2] = {{100, 225}, {200, 30}, {300, 226}, {300, 30}, {400, 224}};
    for (const auto& [atMs, aheadMs] : reports) {
        HeardSound sound;
        sound.audible = true;
        sound.position = MusicMs{atMs - 50};
        sound.at = CounterMs{atMs};
        sound.outputAheadMs = aheadMs;
        clock.read(sound, SeenMs{atMs + 5});
    }
    // The repeated report at 300 is dropped, leaving 225, 30, 226 and 224; sorted, their upper
    // middle is 225.
    EXPECT_DOUBLE_EQ(clock.outputAheadMs(), 225.0);
}

}  // namespace
