// The peer list and the manual peers.

#include "vilo-sync/peers/peers.h"

#include <nlohmann/json.hpp>

#include "vilo-store/read_rows.h"
#include "vilo-types/encoding/record.h"
#include "vilo-types/try.h"

namespace vilo::sync::peers {

using core::engine::CoreError;
using store::Statement;

std::expected<std::vector<SyncPeerRow>, CoreError> list_sync_peers(store::Connection& connection,
                                                                   const types::DeviceId& self) {
    return store::read_rows<CoreError>(
        connection,
        "SELECT d.device_id, d.code, d.name, d.status, COALESCE(s.connected, 0), s.last_seen, "
        "COALESCE(s.pending_out, 0), COALESCE(s.ops_received, 0), s.transport, s.address, "
        "s.app_version, s.last_error "
        "FROM devices d LEFT JOIN sync_peers s ON s.device_id = d.device_id "
        "ORDER BY length(d.code), d.code",
        [&self](const Statement& row) -> std::expected<SyncPeerRow, CoreError> {
            SyncPeerRow peer{VILO_TRY(row.column_value<types::DeviceId>(0)),
                             VILO_TRY(row.column_value<std::string>(1)),
                             VILO_TRY(row.column_value<std::string>(2)),
                             VILO_TRY(row.column_value<std::string>(3)),
                             VILO_TRY(row.column_value<bool>(4)),
                             VILO_TRY(row.column_value<std::optional<std::int64_t>>(5)),
                             VILO_TRY(row.column_value<std::int64_t>(6)),
                             VILO_TRY(row.column_value<std::int64_t>(7)),
                             VILO_TRY(row.column_value<std::optional<std::string>>(8)),
                             VILO_TRY(row.column_value<std::optional<std::string>>(9)),
                             VILO_TRY(row.column_value<std::optional<std::string>>(10)),
                             VILO_TRY(row.column_value<std::optional<std::string>>(11))};
            peer.is_self = peer.device_id == self;
            return peer;
        });
}

namespace {

std::expected<std::vector<std::string>, CoreError> parse_addrs(std::string_view text) {
    const auto tree = VILO_TRY(types::encoding::parse_json_value(text));
    if (!tree.is_array()) {
        return std::unexpected(CoreError::encoding("manual peer addresses are not a list"));
    }
    std::vector<std::string> addrs;
    for (const auto& element : tree) {
        if (!element.is_string()) {
            return std::unexpected(CoreError::encoding("a manual peer address is not a text"));
        }
        addrs.push_back(element.get<std::string>());
    }
    return addrs;
}

}  // namespace

std::expected<std::vector<ManualPeer>, CoreError> list_manual_peers(store::Connection& connection) {
    return store::read_rows<CoreError>(
        connection, "SELECT device_id, addrs FROM sync_manual_peers ORDER BY device_id",
        [](const Statement& row) -> std::expected<ManualPeer, CoreError> {
            return ManualPeer{VILO_TRY(row.column_value<types::DeviceId>(0)),
                              VILO_TRY(parse_addrs(VILO_TRY(row.column_value<std::string>(1))))};
        });
}

}  // namespace vilo::sync::peers
