#include "vilo-types/clock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <limits>
#include <memory>

namespace vilo::types {
namespace {

TEST(Clock, WallMillisecondsFromSystemTime) {
    struct Case {
        std::int64_t seconds;
        std::int64_t nanoseconds;
        std::uint64_t want;
    };
    const Case cases[] = {
        {0, 0, 0},
        {0, 999'999, 0},  // truncated, not rounded
        {0, 1'000'000, 1},
        {1'700'000'000, 999'999'999, 1'700'000'000'999},
        {-1, 999'999'999, 0},  // before 1970
        {-86'400, 0, 0},
        {std::numeric_limits<std::int64_t>::max(), 0, std::numeric_limits<std::uint64_t>::max()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seconds);
        EXPECT_EQ(wall_ms_from_unix(c.seconds, c.nanoseconds), c.want);
    }
}

TEST(Clock, SystemClockReadsTheCurrentTime) {
    const auto ms = [] {
        return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                              std::chrono::system_clock::now().time_since_epoch())
                                              .count());
    };
    const std::unique_ptr<Clock> clock = std::make_unique<SystemClock>();
    const std::uint64_t before = ms();
    const std::uint64_t got = clock->now_ms();
    const std::uint64_t after = ms();
    EXPECT_GE(got, before);
    EXPECT_LE(got, after);
}

TEST(Clock, FakeClockShowsWhatItIsGiven) {
    FakeClock fake(1000);
    const Clock& clock = fake;
    EXPECT_EQ(clock.now_ms(), 1000u);
    fake.advance(5);
    EXPECT_EQ(clock.now_ms(), 1005u);
    fake.set(999);  // a clock may be set back
    EXPECT_EQ(clock.now_ms(), 999u);
}

}  // namespace
}  // namespace vilo::types
