#include <chrono>
#include <optional>
#include <vector>

#include "frames/frame_loop.h"
#include "platform/window.h"
#include "support/gl_context.h"

namespace {

// Hands out fixed times, odd ones written and 46100 unseen, and says it is
// finished after a given count.
class ListClock : public FrameClock {
public:
    ListClock(std::vector<SceneTime> times, std::optional<size_t> finishedAfter)
        : times(std::move(times)), finishedAfter(finishedAfter) {}
    Frame next() override {
        const SceneTime t = times.at(given);
        ++given;
        return {t, t % 2 == 1, t != 46100};
    }
    bool finished() const override { return finishedAfter && given >= *finishedAfter; }

private:
    std::vector<SceneTime> times;
    std::optional<size_t> finishedAfter;
    size_t given = 0;
};

// Keeps what it took; refuses one frame, or presses Escape on taking one.
class ListSink : public FrameSink {
public:
    bool take(const Frame& frame) override {
        if (frame.time == refuse) {
            return false;
        }
        taken.push_back(frame);
        lastKey = frame.time == escapeAt ? escapeKey : 0;
        return true;
    }
    std::vector<Frame> taken;
    SceneTime refuse = UINT32_MAX;
    SceneTime escapeAt = UINT32_MAX;
};

using FrameLoop = HeadlessGlTest;

// Times where no scene runs, so nothing needs building; 131100 lies after the end.
TEST_F(FrameLoop, EndsAfterTheLastFrameTheClocksEndARefusedFrameOrEscape) {
    const std::vector<SceneTime> times = {0, 3601, 46100, 131100, 3600};
    const struct {
        const char* name;
        std::optional<size_t> finishedAfter;
        SceneTime refuse;
        SceneTime escapeAt;
        bool escapeBefore;
        size_t taken;
        LoopEnd end;
    } cases[] = {
        {"first frame after the end", {}, UINT32_MAX, UINT32_MAX, false, 4, LoopEnd::LastFrame},
        {"clock finished", 2, UINT32_MAX, UINT32_MAX, false, 2, LoopEnd::LastFrame},
        {"sink refuses", {}, 46100, UINT32_MAX, false, 2, LoopEnd::SinkFailed},
        {"Escape while drawing", {}, UINT32_MAX, 3601, false, 2, LoopEnd::Stopped},
        {"Escape during start-up", {}, UINT32_MAX, UINT32_MAX, true, 0, LoopEnd::Stopped},
    };
    for (const auto& c : cases) {
        ListClock clock(times, c.finishedAfter);
        ListSink sink;
        sink.refuse = c.refuse;
        sink.escapeAt = c.escapeAt;
        lastKey = c.escapeBefore ? escapeKey : 0;
        FrameStats stats;
        EXPECT_EQ(runFrameLoop(clock, sink, &stats), c.end) << c.name;
        lastKey = 0;
        ASSERT_EQ(sink.taken.size(), c.taken) << c.name;
        size_t seen = 0;
        for (size_t i = 0; i < c.taken; ++i) {
            EXPECT_EQ(sink.taken[i].time, times[i]) << c.name;
            EXPECT_EQ(sink.taken[i].write, times[i] % 2 == 1) << c.name;
            seen += times[i] != 46100 ? 1 : 0;
        }
        EXPECT_EQ(stats.frames(), seen) << c.name;
    }
}

// A clock that wants the next picture later gives a wait: the loop waits, asks
// again and draws only what the second answer gives.
TEST_F(FrameLoop, AWaitTheClockGivesComesBeforeItIsAskedAgain) {
    struct WaitingClock : FrameClock {
        Frame next() override {
            asked.push_back(std::chrono::steady_clock::now());
            return asked.size() == 1 ? Frame{3601, true, true, 20.0} : Frame{131100, true, true};
        }
        std::vector<std::chrono::steady_clock::time_point> asked;
    } clock;
    ListSink sink;
    EXPECT_EQ(runFrameLoop(clock, sink, nullptr), LoopEnd::LastFrame);
    ASSERT_EQ(clock.asked.size(), 2u);
    EXPECT_GE(clock.asked[1] - clock.asked[0], std::chrono::milliseconds(20));
    ASSERT_EQ(sink.taken.size(), 1u);
    EXPECT_EQ(sink.taken[0].time, 131100u);
}

}  // namespace
