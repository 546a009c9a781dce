// The clock guard: when the wall clock counts as set back, and what a check records.

#include "vilo-core/engine/clock_guard.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "vilo-core/engine/local_settings.h"
#include "vilo-core/tests/engine_test_support.h"

namespace vilo::core::engine {
namespace {

using namespace testing;

constexpr std::uint64_t kNow = 1'700'000'000'000;

TestPc guarded_pc(std::uint64_t now) {
    return make_pc(1, now, test_registry_with(register_clock_guard_component));
}

void set_setting(TestPc& pc, const char* key, std::uint64_t value) {
    ASSERT_TRUE(engine::write_local_setting(pc.connection, key, value));
}

std::optional<std::uint64_t> heartbeat(TestPc& pc) {
    return engine::read_local_setting<std::uint64_t>(pc.connection, "time.heartbeat")
        .value_or(std::nullopt);
}

std::optional<bool> backdated_flag(TestPc& pc) {
    return engine::read_local_setting<bool>(pc.connection, "time.backdated").value_or(std::nullopt);
}

TEST(ClockGuard, WhenTheClockCountsAsBehind) {
    struct Case {
        std::string name;
        std::optional<std::uint64_t> heartbeat;
        std::optional<std::uint64_t> remote;
        std::optional<std::uint64_t> own_op_wall;
        bool backdated;
        std::uint64_t last_seen;
    };
    const std::vector<Case> cases = {
        {"fresh PC", std::nullopt, std::nullopt, std::nullopt, false, 0},
        {"300,000 ms behind the heartbeat is fine", kNow + 300'000, std::nullopt, std::nullopt,
         false, kNow + 300'000},
        {"300,001 ms behind the heartbeat", kNow + 300'001, std::nullopt, std::nullopt, true,
         kNow + 300'001},
        {"behind its own newest operation", kNow - 5, std::nullopt, kNow + 300'001, true,
         kNow + 300'001},
        {"4 minutes behind the heartbeat", kNow + 4 * 60'000, std::nullopt, std::nullopt, false,
         kNow + 4 * 60'000},
        {"6 minutes behind the heartbeat", kNow + 6 * 60'000, std::nullopt, std::nullopt, true,
         kNow + 6 * 60'000},
        {"50 minutes behind another PC only", kNow, kNow + 50 * 60'000, std::nullopt, false,
         kNow + 50 * 60'000},
        {"70 minutes behind another PC only", kNow, kNow + 70 * 60'000, std::nullopt, true,
         kNow + 70 * 60'000},
        {"59 minutes behind another PC only", kNow, kNow + 59 * 60'000, std::nullopt, false,
         kNow + 59 * 60'000},
        {"one hour and one millisecond behind another PC", std::nullopt, kNow + 3'600'001,
         std::nullopt, true, kNow + 3'600'001},
        {"ahead of everything", kNow - 1000, kNow - 10, std::nullopt, false, kNow - 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestPc pc = guarded_pc(kNow);
        if (c.heartbeat)
            set_setting(pc, "time.heartbeat", *c.heartbeat);
        if (c.remote)
            set_setting(pc, "time.max_remote_wall", *c.remote);
        if (c.own_op_wall) {
            pc.clock->set(*c.own_op_wall);
            pc.write({note(tid(1), "x")});
            pc.clock->set(kNow);
        }
        auto check = check_clock(*pc.engine, pc.connection);
        ASSERT_TRUE(check) << check.error().message();
        EXPECT_EQ(check->now, kNow);
        EXPECT_EQ(check->backdated, c.backdated);
        EXPECT_EQ(check->last_seen_wall, c.last_seen);
        EXPECT_EQ(check->delta_ms,
                  static_cast<std::int64_t>(c.last_seen) - static_cast<std::int64_t>(kNow));
        auto seen = read_last_seen_wall(*pc.engine, pc.connection);
        ASSERT_TRUE(seen);
        EXPECT_EQ(*seen, c.last_seen);
    }
}

TEST(ClockGuard, RecordingABackdatedClockAndItsCorrection) {
    TestPc pc = guarded_pc(kNow);
    // A fresh PC is not behind; its first check sets the heartbeat to now.
    auto first = record_clock_check(*pc.engine, pc.connection);
    ASSERT_TRUE(first);
    EXPECT_EQ(*first, std::nullopt);
    EXPECT_EQ(heartbeat(pc), std::optional<std::uint64_t>(kNow));
    EXPECT_EQ(backdated_flag(pc), std::optional<bool>(false));

    // The clock is set back ten minutes: flagged, and the event is recorded and audited.
    pc.clock->set(kNow - 600'000);
    auto behind = record_clock_check(*pc.engine, pc.connection);
    ASSERT_TRUE(behind);
    EXPECT_EQ(*behind, std::optional<std::uint64_t>(600'000));
    EXPECT_EQ(backdated_flag(pc), std::optional<bool>(true));
    EXPECT_EQ(heartbeat(pc), std::optional<std::uint64_t>(kNow));
    EXPECT_EQ(rows_of(pc.connection, "SELECT action, details_json FROM audit_log"),
              (std::vector<std::string>{
                  "sys.clock.backdate_detected|{\"system_now\":" + std::to_string(kNow - 600'000) +
                  ",\"last_seen_wall\":" + std::to_string(kNow) + ",\"delta_ms\":600000}"}));

    // Confirming while behind records nothing.
    auto confirmed = confirm_clock(*pc.engine, pc.connection);
    ASSERT_TRUE(confirmed);
    EXPECT_EQ(*confirmed, std::optional<std::uint64_t>(600'000));
    EXPECT_EQ(count(pc.connection, "SELECT COUNT(*) FROM oplog"), 1);

    // Corrected: the flag clears, the heartbeat rises, the recorded event stays.
    pc.clock->set(kNow + 1000);
    auto fixed = confirm_clock(*pc.engine, pc.connection);
    ASSERT_TRUE(fixed);
    EXPECT_EQ(*fixed, std::nullopt);
    EXPECT_EQ(backdated_flag(pc), std::optional<bool>(false));
    EXPECT_EQ(heartbeat(pc), std::optional<std::uint64_t>(kNow + 1000));
    EXPECT_EQ(count(pc.connection, "SELECT COUNT(*) FROM audit_log"), 1);
}

TEST(ClockGuard, HeartbeatOnlyRises) {
    TestPc pc = guarded_pc(kNow);
    for (std::uint64_t value : {500u, 900u, 700u}) {
        ASSERT_TRUE(bump_heartbeat(pc.connection, value));
    }
    EXPECT_EQ(heartbeat(pc), std::optional<std::uint64_t>(900));
}

TEST(ClockGuard, EventPayloadReadsOnlyFromVersionOne) {
    const ComponentRegistry registry = [] {
        ComponentRegistry r;
        register_clock_guard_component(r);
        return r;
    }();
    auto bytes = types::encoding::encode_payload(BackdateDetected{10, 20, 30});
    ASSERT_TRUE(bytes);
    EXPECT_EQ(*bytes, (std::vector<std::uint8_t>{10, 20, 30}));
    auto tree = registry.describe_payload("sys.clock.backdate_detected", 1, *bytes);
    ASSERT_TRUE(tree);
    EXPECT_EQ(tree->dump(), R"({"system_now":10,"last_seen_wall":20,"delta_ms":30})");
    auto v0 = registry.describe_payload("sys.clock.backdate_detected", 0, *bytes);
    ASSERT_FALSE(v0);
    EXPECT_EQ(v0.error(), CoreError::encoding("sys.clock.backdate_detected: no reader for v0"));
}

}  // namespace
}  // namespace vilo::core::engine
