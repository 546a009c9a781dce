// The operation log's attention probes.

#include "vilo-core/attention/system_attention.h"

#include "vilo-core/attention/attention_registry.h"
#include "vilo-oplog/oplog_store.h"

namespace vilo::core::attention {

namespace {

std::expected<std::uint64_t, CoreError> forked_devices(store::Connection& connection) {
    return VILO_TRY(oplog::count_forked_devices(connection));
}

std::expected<std::uint64_t, CoreError> parked_ops(store::Connection& connection) {
    return VILO_TRY(oplog::count_ops_with_status(connection, oplog::OpStatus::Parked));
}

std::expected<std::uint64_t, CoreError> replay_failed_ops(store::Connection& connection) {
    return VILO_TRY(oplog::count_ops_with_status(connection, oplog::OpStatus::ReplayFailed));
}

}  // namespace

void register_oplog_attention(engine::ComponentRegistry& registry) {
    register_count_probe(registry, system_rank::kForks, {"oplog_forks"},
                         CountProbe(&forked_devices, "att-sys-fork", "vilo://adm/devices", 0));
    register_count_probe(registry, system_rank::kParked, {"oplog"},
                         CountProbe(&parked_ops, "att-sys-parked", "vilo://adm/updates", 1));
    // The data of these operations is committed but missing from the tables: the most
    // urgent level, until a rebuild of a mended program replays them.
    register_count_probe(
        registry, system_rank::kReplayFailed, {"oplog"},
        CountProbe(&replay_failed_ops, "att-sys-replay-failed", "vilo://adm/updates", 2));
}

}  // namespace vilo::core::attention
