// The sync state of the business's PCs, as this PC keeps it, and the peers entered by hand.
//
// `sync_peers` holds one row per PC this PC has synced with (device-local); `devices` lists
// every PC of the business. The peer list joins the two, one row per device, for display:
// the shortest device code first. `sync_manual_peers` holds the addresses of the PCs that
// local discovery cannot find, as a JSON array of "IP:port" texts per device. Both lists are
// read whole or not at all: a device id that is not 32 bytes (`Types`), a value of the wrong
// storage class (`Sqlite`) or an unreadable address list (`Encoding`) fails the whole read.
#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <vector>

#include "vilo-core/engine/core_error.h"
#include "vilo-store/connection.h"
#include "vilo-types/device_id.h"

namespace vilo::sync::peers {

struct SyncPeerRow {
    types::DeviceId device_id;
    std::string code;
    std::string name;
    // The device's status: "active", "revoked" or "retired".
    std::string status;
    bool connected = false;
    std::optional<std::int64_t> last_seen;
    std::int64_t pending_out = 0;
    std::int64_t ops_received = 0;
    std::optional<std::string> transport;
    std::optional<std::string> address;
    std::optional<std::string> app_version;
    std::optional<std::string> last_error;
    // The row of the PC whose id the caller passed (its own).
    bool is_self = false;
    friend bool operator==(const SyncPeerRow&, const SyncPeerRow&) = default;
};

std::expected<std::vector<SyncPeerRow>, core::engine::CoreError> list_sync_peers(
    store::Connection& connection, const types::DeviceId& self);

struct ManualPeer {
    types::DeviceId device_id;
    // "IP:port" texts, in the stored order.
    std::vector<std::string> addrs;
    friend bool operator==(const ManualPeer&, const ManualPeer&) = default;
};

// Ordered by device id. Addresses that are not a JSON array of texts fail with `Encoding`.
std::expected<std::vector<ManualPeer>, core::engine::CoreError> list_manual_peers(
    store::Connection& connection);

}  // namespace vilo::sync::peers
