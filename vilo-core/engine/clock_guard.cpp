// The clock guard.

#include "vilo-core/engine/clock_guard.h"

#include <algorithm>
#include <string_view>

#include "vilo-core/engine/engine_write.h"
#include "vilo-core/engine/local_settings.h"
#include "vilo-oplog/oplog_store.h"
#include "vilo-store/transaction.h"
#include "vilo-types/encoding/codec.h"

VILO_ENCODING_INSTANTIATE(vilo::core::engine::BackdateDetected)

namespace vilo::core::engine {

namespace {

constexpr std::string_view kHeartbeatKey = "time.heartbeat";
constexpr std::string_view kBackdatedKey = "time.backdated";

struct SeenWalls {
    std::uint64_t local = 0;
    std::uint64_t remote = 0;
};

std::expected<SeenWalls, CoreError> read_seen_walls(Engine& engine, store::Connection& connection) {
    const auto heartbeat =
        VILO_TRY(engine::read_local_setting<std::uint64_t>(connection, kHeartbeatKey)).value_or(0);
    const auto own = VILO_TRY(oplog::max_oplog_hlc(connection, engine.device_id()));
    const auto remote =
        VILO_TRY(engine::read_local_setting<std::uint64_t>(connection, kMaxRemoteWallKey))
            .value_or(0);
    SeenWalls walls;
    walls.local = own && own->wall_ms > heartbeat ? own->wall_ms : heartbeat;
    walls.remote = remote;
    return walls;
}

// The clock is not behind: the flag is cleared and the heartbeat raised together, so no
// crash between the two leaves a cleared flag with an old heartbeat.
std::expected<void, CoreError> record_clock_ok(store::Connection& connection, std::uint64_t now) {
    std::optional<store::Transaction> own;
    if (!connection.in_transaction()) {
        own.emplace(
            VILO_TRY(store::Transaction::begin(connection, store::TransactionKind::Immediate)));
    }
    VILO_TRY(engine::write_local_setting(connection, kBackdatedKey, false));
    VILO_TRY(bump_heartbeat(connection, now));
    if (own) {
        VILO_TRY(own->commit());
    }
    return {};
}

}  // namespace

const OpKind kBackdateDetectedKind{
    .permission = std::nullopt,
    .kind = "sys.clock.backdate_detected",
    .schema_ver = 1,
    .audit = true,
    .describe = &describe_record<BackdateDetected>,
};

void register_clock_guard_component(ComponentRegistry& registry) {
    registry.register_op_kind(kBackdateDetectedKind);
}

std::expected<std::uint64_t, CoreError> read_last_seen_wall(Engine& engine,
                                                            store::Connection& connection) {
    const SeenWalls walls = VILO_TRY(read_seen_walls(engine, connection));
    return std::max(walls.local, walls.remote);
}

std::expected<ClockCheck, CoreError> check_clock(Engine& engine, store::Connection& connection) {
    ClockCheck check;
    check.now = engine.clock().now_ms();
    const SeenWalls walls = VILO_TRY(read_seen_walls(engine, connection));
    check.last_seen_wall = std::max(walls.local, walls.remote);
    check.backdated = check.now + kRemoteLagToleranceMs < walls.remote ||
                      check.now + kLocalLagToleranceMs < walls.local;
    check.delta_ms =
        static_cast<std::int64_t>(check.last_seen_wall) - static_cast<std::int64_t>(check.now);
    return check;
}

std::expected<std::optional<std::uint64_t>, CoreError> record_clock_check(
    Engine& engine, store::Connection& connection) {
    const ClockCheck check = VILO_TRY(check_clock(engine, connection));
    if (!check.backdated) {
        VILO_TRY(record_clock_ok(connection, check.now));
        return std::optional<std::uint64_t>();
    }
    const auto lag = static_cast<std::uint64_t>(check.delta_ms);
    VILO_TRY(engine::write_local_setting(connection, kBackdatedKey, true));
    VILO_TRY(write_single_op(engine, connection, std::nullopt, kBackdateDetectedKind,
                             BackdateDetected{check.now, check.last_seen_wall, lag}));
    return std::optional<std::uint64_t>(lag);
}

std::expected<std::optional<std::uint64_t>, CoreError> confirm_clock(
    Engine& engine, store::Connection& connection) {
    const ClockCheck check = VILO_TRY(check_clock(engine, connection));
    if (check.backdated) {
        return std::optional<std::uint64_t>(static_cast<std::uint64_t>(check.delta_ms));
    }
    VILO_TRY(record_clock_ok(connection, check.now));
    return std::optional<std::uint64_t>();
}

std::expected<void, CoreError> bump_heartbeat(store::Connection& connection,
                                              std::uint64_t value_ms) {
    const auto stored =
        VILO_TRY(engine::read_local_setting<std::uint64_t>(connection, kHeartbeatKey));
    if (!stored || *stored < value_ms) {
        VILO_TRY(engine::write_local_setting(connection, kHeartbeatKey, value_ms));
    }
    return {};
}

}  // namespace vilo::core::engine
