#include <gtest/gtest.h>

#include "shell/frame_lead.h"

namespace {

TEST(FrameLead, ThePictureStandsForTheMomentItIsSeen) {
    struct Read {
        double nowMs;
        double expectMs;
        const char* what;
    };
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
    EXPECT_DOUBLE_EQ(waited.appearsAt().ms, 30.0);
    EXPECT_DOUBLE_EQ(waited.seenAfterWait(CounterMs{35}).ms, 50.0);
    EXPECT_DOUBLE_EQ(waited.appearsAt().ms, 45.0);
    EXPECT_DOUBLE_EQ(waited.seenAt(CounterMs{45}).ms, 60.0);
    EXPECT_DOUBLE_EQ(waited.frameMs(), 10.0);

    // A compositor's delay comes on top of the frame time and a half.
    FrameLead composited(8.0);
    composited.seenAt(CounterMs{0});
    EXPECT_DOUBLE_EQ(composited.seenAt(CounterMs{10}).ms, 33.0);
}

}  // namespace
