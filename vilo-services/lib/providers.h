// Providers: narrow interfaces through which services reach subsystems built later.
//
// Each is held by the services context and installed by the start-up. Until the subsystem
// that answers it exists, the start-up installs the default below, which reports nothing: the
// sync service answers empty, 0 and false and ignores change notices.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "vilo-types/device_id.h"

namespace vilo::services {

// The one summary the sync service keeps; each reader takes its fields.
struct SyncStatus {
    struct Peer {
        std::string name;
        std::optional<std::uint64_t> last_seen_ms;
        friend bool operator==(const Peer&, const Peer&) = default;
    };
    std::vector<Peer> peers;
    bool update_required = false;
    friend bool operator==(const SyncStatus&, const SyncStatus&) = default;
};

struct PeerVersion {
    types::DeviceId device_id;
    std::optional<std::string> version;
};

class SyncProvider {
  public:
    virtual ~SyncProvider() = default;
    virtual SyncStatus sync_status() const { return {}; }
    virtual std::vector<PeerVersion> peer_versions() const { return {}; }
    // Wakes the sync service after a local write; nothing while it does not run.
    virtual void notify_local_change() {}
};

}  // namespace vilo::services
