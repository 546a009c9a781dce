// The store jobs that the sync service sends while it starts, and its readiness check.
//
// The sync service runs on its own thread and never touches the database itself: it sends
// these jobs to the store and awaits their replies. Each only reads, calls one operation on the
// job's connection and replies its outcome unchanged; none applies a default (an absent
// "sync.internet_enabled" is replied as absent). A job whose requester has gone still runs,
// and its reply is dropped on the store thread.
#pragma once

#include <expected>
#include <optional>
#include <string_view>
#include <vector>

#include "vilo-core/engine/core_error.h"
#include "vilo-store/connection.h"
#include "vilo-sync/peers/peers.h"
#include "vilo-types/device_id.h"

namespace vilo::services::sync {

using core::engine::CoreError;

inline constexpr std::string_view kInternetEnabledSetting = "sync.internet_enabled";

// Whether this PC may start the sync service: a business row and a completed first-run setup,
// or, before the setup completes, this PC's admission ("sync.admission") to the business it
// joined. A business without a `shell_state` row is an error.
std::expected<bool, CoreError> sync_readiness_check(store::Connection& connection);

// The business setting "sync.internet_enabled" as a boolean, absent when unset.
struct InternetSwitchJob {
    std::expected<std::optional<bool>, CoreError> operator()(store::Connection& connection) const;
};

struct PeerListJob {
    types::DeviceId self;
    std::expected<std::vector<vilo::sync::peers::SyncPeerRow>, CoreError> operator()(
        store::Connection& connection) const;
};

struct ManualPeersJob {
    std::expected<std::vector<vilo::sync::peers::ManualPeer>, CoreError> operator()(
        store::Connection& connection) const;
};

struct ReadinessJob {
    std::expected<bool, CoreError> operator()(store::Connection& connection) const;
};

}  // namespace vilo::services::sync
