// The clock tasks.

#include "vilo-services/lib/clock_tasks.h"

#include <string>

#include <spdlog/spdlog.h>

#include "vilo-core/engine/clock_guard.h"
#include "vilo-core/engine/local_settings.h"
#include "vilo-services/lib/tasks.h"

namespace vilo::services {

namespace {

constexpr std::string_view kHeartbeat = "time.heartbeat";

// The heartbeat raised to the mirror: when absent (and the mirror is not 0) or lower.
std::expected<void, ServiceError> raise_heartbeat(store::Connection& connection,
                                                  std::uint64_t mirrored) {
    const auto stored =
        VILO_TRY(core::engine::read_local_setting<std::uint64_t>(connection, kHeartbeat));
    if ((!stored && mirrored != 0) || (stored && *stored < mirrored)) {
        VILO_TRY(core::engine::write_local_setting(connection, kHeartbeat, mirrored));
    }
    return {};
}

}  // namespace

std::uint64_t parse_last_seen_wall(std::string_view text) {
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
    }
    if (text.empty()) {
        return 0;
    }
    std::uint64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') {
            return 0;
        }
        const auto digit = static_cast<std::uint64_t>(c - '0');
        if (value > (UINT64_MAX - digit) / 10) {
            return 0;
        }
        value = value * 10 + digit;
    }
    return value;
}

QCoro::Task<std::uint64_t> read_last_seen_wall(const Svc& svc) {
    auto read = [secrets = svc.secrets]() -> std::uint64_t {
        const auto got = secrets->get(kLastSeenWallEntry);
        if (!got || !*got) {
            return 0;
        }
        return parse_last_seen_wall(**got);
    };
    co_return co_await svc_run_blocking(read);
}

QCoro::Task<void> mirror_last_seen_wall(const Svc& svc, std::uint64_t now_ms) {
    const std::uint64_t mirrored = co_await read_last_seen_wall(svc);
    if (mirrored >= now_ms) {
        co_return;
    }
    auto write = [secrets = svc.secrets, now_ms] {
        return secrets->set(kLastSeenWallEntry, std::to_string(now_ms));
    };
    const auto stored = co_await svc_run_blocking(write);
    if (!stored) {
        spdlog::warn("could not mirror last_seen_wall: {}",
                     svc_error_display(ServiceError(stored.error())));
    }
}

QCoro::Task<ClockCheckResult> check_clock_at_start(const Svc& svc) {
    const std::uint64_t mirrored = co_await read_last_seen_wall(svc);
    auto raise_heartbeat_job = [engine = svc.engine,
                                mirrored](store::Connection& connection) -> ClockCheckResult {
        VILO_TRY(raise_heartbeat(connection, mirrored));
        return VILO_TRY(core::engine::record_clock_check(*engine, connection));
    };
    ClockCheckResult reply = co_await svc_write(svc, raise_heartbeat_job);
    if (reply && !*reply) {
        co_await mirror_last_seen_wall(svc, svc.clock->now_ms());
    }
    co_return reply;
}

QCoro::Task<ClockCheckResult> check_clock(const Svc& svc) {
    auto guard_job = [engine = svc.engine](store::Connection& connection) -> ClockCheckResult {
        return VILO_TRY(core::engine::confirm_clock(*engine, connection));
    };
    ClockCheckResult reply = co_await svc_write(svc, guard_job);
    if (reply && !*reply) {
        co_await mirror_last_seen_wall(svc, svc.clock->now_ms());
    }
    co_return reply;
}

}  // namespace vilo::services
