// The clock guard's tasks and the copy of the last-seen wall time kept in the secret store.
//
// The mirror ("last_seen_wall", decimal milliseconds) lives outside the database, so a
// database restored from an older backup cannot make the guard forget how late the clock has
// been. At start one write job raises the heartbeat to the mirror (never for 0), then checks
// the clock and records a set-back clock; each minute the shell confirms the clock. When the
// clock is fine the mirror moves up to now; it never moves back. Mirror calls run through
// `svc_run_blocking`, since a keyring can block; a mirror that cannot be read counts as 0, one
// that cannot be written is logged.
#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <string_view>

#include <qcoro/qcorotask.h>

#include "vilo-services/lib/service_error.h"
#include "vilo-services/lib/services_context.h"

namespace vilo::services {

inline constexpr std::string_view kLastSeenWallEntry = "last_seen_wall";

// None: the clock is fine; some: how many milliseconds it is behind.
using ClockCheckResult = std::expected<std::optional<std::uint64_t>, ServiceError>;

// An optional "+" then decimal digits within 64 bits; anything else is 0.
std::uint64_t parse_last_seen_wall(std::string_view text);

QCoro::Task<std::uint64_t> read_last_seen_wall(const Svc& svc);
QCoro::Task<void> mirror_last_seen_wall(const Svc& svc, std::uint64_t now_ms);

QCoro::Task<ClockCheckResult> check_clock_at_start(const Svc& svc);
QCoro::Task<ClockCheckResult> check_clock(const Svc& svc);

}  // namespace vilo::services
