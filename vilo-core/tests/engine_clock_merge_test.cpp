// The receive rule of the clock, and the one-day bound on a received wall time.

#include "vilo-core/engine/hlc_merge.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "vilo-core/engine/local_settings.h"
#include "vilo-core/engine/remote_apply.h"
#include "vilo-core/tests/engine_test_support.h"

namespace vilo::core::engine {
namespace {

using types::DeviceId;
using types::Hlc;

const DeviceId kOwn = DeviceId(DeviceId::Bytes{0x11});
const DeviceId kOther = DeviceId(DeviceId::Bytes{0x22});

TEST(ClockMerge, ReceiveRule) {
    struct Case {
        std::string name;
        std::uint64_t state_wall;
        std::uint32_t state_counter;
        std::uint64_t now;
        std::uint64_t received_wall;
        std::uint32_t received_counter;
        std::uint64_t want_wall;
        std::uint32_t want_counter;
        bool accepted;
    };
    const std::vector<Case> cases = {
        {"same wall time: the larger counter plus one", 1000, 5, 900, 1000, 9, 1000, 10, true},
        {"received behind the state", 1000, 5, 900, 800, 9, 1000, 6, true},
        {"received ahead of the state", 1000, 5, 900, 1200, 9, 1200, 10, true},
        {"the wall clock is the new maximum", 1000, 5, 1100, 1050, 9, 1100, 0, true},
        {"counter at its limit moves to the next millisecond", 1000, 4294967295u, 900, 1000, 3,
         1001, 0, true},
        {"received counter at its limit", 1000, 5, 900, 1200, 4294967295u, 1201, 0, true},
        {"one millisecond beyond the bound: ignored, the wall clock wins", 0, 0, 1'000'000'000,
         1'086'400'001, 9, 1'000'000'000, 0, false},
        {"beyond the bound, state ahead: counts up from its own", 1'000'000'500, 3, 1'000'000'000,
         1'086'400'001, 9, 1'000'000'500, 4, false},
        {"exactly at the bound: accepted", 0, 0, 1'000'000'000, 1'086'400'000, 9, 1'086'400'000, 10,
         true},
        {"bound saturates near the largest time", 5, 0, UINT64_MAX - 10, UINT64_MAX, 1, UINT64_MAX,
         2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const HlcMerge merged = merge_hlc(Hlc{c.state_wall, c.state_counter, kOwn},
                                          Hlc{c.received_wall, c.received_counter, kOther}, c.now);
        EXPECT_EQ(merged.state.wall_ms, c.want_wall);
        EXPECT_EQ(merged.state.counter, c.want_counter);
        EXPECT_EQ(merged.state.device, kOwn);
        EXPECT_EQ(merged.accepted, c.accepted);
        EXPECT_GE(merged.state, (Hlc{c.state_wall, c.state_counter, kOwn}));
    }
}

std::optional<std::uint64_t> max_remote_wall(store::Connection& c) {
    auto value = engine::read_local_setting<std::uint64_t>(c, "time.max_remote_wall");
    EXPECT_TRUE(value);
    return value ? *value : std::nullopt;
}

TEST(ClockMerge, GreatestAcceptedRemoteWallIsKeptAndMergesSurviveRollback) {
    testing::TestPc pc = testing::make_pc(1, 1'000'000'000);
    auto tx = store::Transaction::begin(pc.connection, store::TransactionKind::Immediate);
    ASSERT_TRUE(tx);
    const std::uint64_t now = 1'000'000'000;
    ASSERT_TRUE(merge_remote_hlc(*pc.engine, pc.connection, Hlc{1'086'400'001, 0, kOther}, now));
    EXPECT_EQ(max_remote_wall(pc.connection), std::nullopt);
    EXPECT_EQ(pc.engine->clock_state().wall_ms, now);

    ASSERT_TRUE(merge_remote_hlc(*pc.engine, pc.connection, Hlc{1'000'005'000, 0, kOther}, now));
    ASSERT_TRUE(merge_remote_hlc(*pc.engine, pc.connection, Hlc{1'000'004'000, 0, kOther}, now));
    EXPECT_EQ(max_remote_wall(pc.connection), std::optional<std::uint64_t>(1'000'005'000));
    ASSERT_TRUE(tx->rollback());

    // The setting is a table row and went with the rollback; the clock state is memory.
    EXPECT_EQ(max_remote_wall(pc.connection), std::nullopt);
    EXPECT_EQ(pc.engine->clock_state().wall_ms, 1'000'005'000u);
}

}  // namespace
}  // namespace vilo::core::engine
