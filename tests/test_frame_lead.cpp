/*
 * Tests FrameLead, which turns the time a frame is read into the time its picture will be seen,
 * and runs the cutWaitMs cases. seenAt adds one and a half median recent frame times to the read,
 * plus any compositor delay passed to the constructor. It never returns less than its previous
 * answer.
 */
#include <gtest/gtest.h>

#include <vector>

#include "shell/cut_wait.h"
#include "shell/frame_lead.h"

namespace {

TEST(FrameLead, ThePictureStandsForTheMomentItIsSeen) {
    struct Read {
        double nowMs;
        double expectMs;
        const char* what;
    };
    // Traced: at 20 the frame took 10 ms, so 20 + 15 = 35. At 535 the median has fallen to 1 ms,
    // and 535 + 1.5 = 536.5 is below the previous 549, so 549 is kept. At 560, 561.5 is above it
    // again.
    const Read reads[] = {
        {0, 0, "the first read: no frame time yet"},
        {10, 25, "10 ms frames: a frame and a half ahead"},
        {20, 35, "steady"},
        {30, 45, "steady"},
        {530, 545, "one 500 ms frame does not throw the next one ahead"},
        {531, 546, "1 ms frames: the median is still 10 ms"},
        {532, 547, ""},
        {533, 548, ""},
        {534, 549, ""},
        {535, 549, "now it is 1 ms: the picture waits rather than step back"},
        {560, 561.5, "and goes on from there"},
    };
    FrameLead lead;
    for (const Read& read : reads) {
        SCOPED_TRACE(read.what);
        EXPECT_DOUBLE_EQ(lead.seenAt(CounterMs{read.nowMs}).ms, read.expectMs);
    }
    // A wait the loop makes before drawing is no part of the frame time: the
    // picture appears a frame after the read that follows it.
    FrameLead waited;
    for (double now : {0.0, 10.0, 20.0}) {
        waited.seenAt(CounterMs{now});
    }
    // After reads at 0, 10 and 20 the picture appears at 20 + 10 = 30. seenAfterWait(35) gives 35
    // + 15 = 50, and the read at 45 gives 45 + 15 = 60, with the median still 10.
    EXPECT_DOUBLE_EQ(waited.appearsAt().ms, 30.0);
    EXPECT_DOUBLE_EQ(waited.seenAfterWait(CounterMs{35}).ms, 50.0);
    EXPECT_DOUBLE_EQ(waited.seenAt(CounterMs{45}).ms, 60.0);

    // A compositor's delay comes on top of the frame time and a half.
    FrameLead composited(8.0);
    composited.seenAt(CounterMs{0});
    // 10 + 1.5 * 10 + 8 = 33.
    EXPECT_DOUBLE_EQ(composited.seenAt(CounterMs{10}).ms, 33.0);
}

TEST(CutWait, APictureWaitsOnlyForACutThatFallsWithinItsOwnFrame) {
    const std::vector<SceneTime> cuts = {1000, 1040, 5000};
    struct Case {
        double shown, appears, frameMs, expectMs;
        const char* what;
    };
    const Case cases[] = {
        {900, 950, 40, 0, "the cut comes after this frame: the next picture waits for it"},
        {900, 970, 40, 30, "the cut falls within this frame: wait until it is heard"},
        {990, 1005, 40, 0, "the cut is due already: drawn at once"},
        {1000, 1010, 40, 30, "a cut on screen is not waited for again; the next one is"},
        {4800, 4850, 300, 0, "no wait is longer than longestCutWaitMs"},
        {5000, 5010, 40, 0, "no cut is left"},
        {990, 995, 16, 0, "60 frames a second or more: the loop runs freely"},
        {900, 990, 0, 0, "no frame time yet"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_DOUBLE_EQ(cutWaitMs(cuts, MusicMs{c.shown}, MusicMs{c.appears}, c.frameMs),
                         c.expectMs);
    }
}

}  // namespace
