// The services context: what every service task reaches the program's shared parts through.
//
// Made once by the start-up and kept for the whole run. It holds the store (the writer and,
// for a database file, the reader thread), the engine (with this PC's device id), the data
// folder and the launcher folder, the secret store, the wall clock, the reachability source
// and the providers of subsystems built later. The app's service handle carries it.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>

#include "vilo-core/engine/engine.h"
#include "vilo-services/lib/providers.h"
#include "vilo-services/secrets/secret_store.h"
#include "vilo-store/store.h"
#include "vilo-types/clock.h"

namespace vilo::services {

// Whether the last probe reached the internet; never waits for the network.
class Reachability {
  public:
    virtual ~Reachability() = default;
    virtual bool online() const = 0;
};

struct ServicesContext {
    store::Store store;
    std::shared_ptr<core::engine::Engine> engine;
    std::filesystem::path data_dir;
    // `VILO_PROGRAM_DIR` when the launcher started the program.
    std::optional<std::filesystem::path> launcher_dir;
    std::shared_ptr<secrets::SecretStore> secrets;
    std::shared_ptr<const types::Clock> clock;
    std::shared_ptr<const Reachability> reachability;
    std::shared_ptr<SyncProvider> sync = std::make_shared<SyncProvider>();
};

using Svc = ServicesContext;

}  // namespace vilo::services
