// The clock guard: noticing that this PC's wall clock has been set back.
//
// Every change is stamped with a clock value whose wall-clock part comes from this PC's
// clock. A clock set back would stamp new changes earlier than ones already made or seen,
// which breaks last-writer-wins merging and makes the records lie about when things
// happened. The guard remembers the latest wall-clock time this PC has seen (its own
// heartbeat, its own newest operation, the newest time received from another PC) and
// compares the current time with it. When the clock is too far behind, it raises the
// local flag "time.backdated" and records the replicated, audited event
// "sys.clock.backdate_detected". The heartbeat only rises, and only while the clock is not
// behind, so a clock set back never pulls it down.
#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <string_view>

#include "vilo-core/engine/component_registry.h"
#include "vilo-core/engine/core_error.h"
#include "vilo-core/engine/engine.h"
#include "vilo-core/engine/op_kind.h"
#include "vilo-store/connection.h"
#include "vilo-types/encoding/record.h"

namespace vilo::core::engine {

// Behind the latest time this PC itself reached by more than this: backdated.
inline constexpr std::uint64_t kLocalLagToleranceMs = 300'000;
// Behind the latest time received from another PC by more than this: backdated.
inline constexpr std::uint64_t kRemoteLagToleranceMs = 3'600'000;

// The local setting holding the greatest wall-clock time received from another PC.
inline constexpr std::string_view kMaxRemoteWallKey = "time.max_remote_wall";

// The payload of "sys.clock.backdate_detected".
struct BackdateDetected {
    std::uint64_t system_now = 0;
    std::uint64_t last_seen_wall = 0;
    std::uint64_t delta_ms = 0;
    VILO_RECORD(BackdateDetected, system_now, last_seen_wall, delta_ms)
};

// No permission, audited; no projection applies it: it lives in the log and the audit log.
extern const OpKind kBackdateDetectedKind;

// Registers the guard's event kind.
void register_clock_guard_component(ComponentRegistry& registry);

struct ClockCheck {
    std::uint64_t now = 0;
    std::uint64_t last_seen_wall = 0;
    bool backdated = false;
    // last_seen_wall - now (negative when the clock is ahead of everything seen).
    std::int64_t delta_ms = 0;

    friend bool operator==(const ClockCheck&, const ClockCheck&) = default;
};

// The greatest of the heartbeat, the greatest received wall time and the wall-clock part
// of this PC's own newest operation.
std::expected<std::uint64_t, CoreError> read_last_seen_wall(Engine& engine,
                                                            store::Connection& connection);

std::expected<ClockCheck, CoreError> check_clock(Engine& engine, store::Connection& connection);

// Checks the clock and records the finding: behind, the flag is set and the event
// recorded (one engine write), and the lag is returned; otherwise the flag is cleared and
// the heartbeat raised to now.
std::expected<std::optional<std::uint64_t>, CoreError> record_clock_check(
    Engine& engine, store::Connection& connection);

// As record_clock_check, but records nothing when the clock is behind.
std::expected<std::optional<std::uint64_t>, CoreError> confirm_clock(Engine& engine,
                                                                     store::Connection& connection);

// Raises the heartbeat to `value_ms` when it is greater than the stored one.
std::expected<void, CoreError> bump_heartbeat(store::Connection& connection,
                                              std::uint64_t value_ms);

}  // namespace vilo::core::engine
