/*
 * Checks cutWaitMs, which says how long to hold a picture so that the next cut after the one on
 * screen is heard first. From these cases, it waits cut minus appears only when that is above zero
 * and below frameMs. It gives zero for 16 ms frames, with no frame time, or when the wait exceeds
 * longestCutWaitMs.
 */
#include <gtest/gtest.h>

#include <vector>

#include "shell/cut_wait.h"

namespace {

TEST(CutWait, APictureWaitsOnlyForACutThatFallsWithinItsOwnFrame) {
    const std::vector<SceneTime> cuts = {1000, 1040, 5000};
    struct Case {
        double shown, appears, frameMs, expectMs;
        const char* what;
    };
    const Case cases[] = {
        {900, 950, 40, 0, "the cut comes after this frame: the next picture waits for it"},
        {900, 970, 40, 30, "the cut falls within this frame: wait until it is heard"},
        {900, 960, 40, 0, "a whole frame's wait is the next picture's"},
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
