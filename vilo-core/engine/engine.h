// Engine: the one object through which an open database's business data changes.
//
// There is one engine per open database, shared by every job of the store's writer
// thread: local writes, received batches, parked retries, rebuilds and start-up migration
// all run as writer jobs, one at a time. The engine holds the component registry, the
// wall clock, this PC's device key and the clock state: the last clock value issued or
// merged. The clock state sits behind one mutex, the "hlc lock", held only for one tick
// or one merge (and for the start-up seeding), never across a database call of a write.
// The clock state only moves forward; a tick whose write rolls back is not undone.
//
// While the restore-pending flag is set, every local write (`engine_write`) is refused, so
// that nobody enters work into a database the restore is about to replace. Received
// batches, the parked retry and rebuilds still run: they change nothing that another PC
// does not also hold, and the restored database receives it again from the peers.
#pragma once

#include <atomic>
#include <cstdint>
#include <expected>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

#include "vilo-core/engine/component_registry.h"
#include "vilo-core/engine/core_error.h"
#include "vilo-core/engine/hlc_merge.h"
#include "vilo-core/engine/write_context.h"
#include "vilo-oplog/signing_key.h"
#include "vilo-store/connection.h"
#include "vilo-types/clock.h"
#include "vilo-types/device_id.h"
#include "vilo-types/hlc.h"

namespace vilo::core::engine {

class VerifyPool;

// Told how far a rebuild has come: operations replayed so far and in all. Called on the
// writer thread at the start and after each page; it must not call into the engine.
using RebuildProgress = std::function<void(std::uint64_t done, std::uint64_t total)>;

class Engine {
  public:
    // The clock state starts at zero; `migrate_engine` seeds it from the log before the
    // first write.
    Engine(std::shared_ptr<const ComponentRegistry> registry,
           std::shared_ptr<const types::Clock> clock, oplog::SigningKey device_key);
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;
    ~Engine();

    const ComponentRegistry& registry() const { return *registry_; }
    const types::Clock& clock() const { return *clock_; }
    const oplog::SigningKey& device_key() const { return device_key_; }
    const types::DeviceId& device_id() const { return device_id_; }

    // The context handed to commands, projections and hooks of one write on `connection`.
    WriteContext context(store::Connection& connection, std::optional<types::Id> actor,
                         std::uint64_t now_ms) const {
        return WriteContext(*registry_, device_id_, connection, std::move(actor), now_ms);
    }

    // Set before the engine is shared with the writer thread.
    void set_rebuild_progress(RebuildProgress progress) { rebuild_progress_ = std::move(progress); }
    const RebuildProgress& rebuild_progress() const { return rebuild_progress_; }

    // The signature check threads, made on first use; only the writer thread asks.
    VerifyPool& verify_pool();

    bool restore_pending() const { return restore_pending_.load(); }
    void set_restore_pending(bool pending) { restore_pending_.store(pending); }

    // The last clock value issued or merged.
    types::Hlc clock_state() const;

    // The local step for one new operation, under the "hlc lock".
    types::Hlc tick(std::uint64_t now_ms);

    // The receive rule with a clock value from another PC, under the "hlc lock".
    HlcMerge merge(const types::Hlc& received, std::uint64_t now_ms);

    // Seeds the clock state from the log at start-up, holding the "hlc lock" across both
    // reads: first raised to this PC's own newest operation, so no value at or below one
    // already signed is issued again, then merged with the newest operation of all.
    std::expected<void, CoreError> seed_clock_from_log(store::Connection& connection,
                                                       std::uint64_t now_ms);

  private:
    std::unique_lock<std::mutex> lock_clock() const;

    std::shared_ptr<const ComponentRegistry> registry_;
    std::shared_ptr<const types::Clock> clock_;
    oplog::SigningKey device_key_;
    types::DeviceId device_id_;

    mutable std::mutex hlc_lock_;
    types::Hlc state_;

    std::atomic<bool> restore_pending_{false};
    RebuildProgress rebuild_progress_;
    std::unique_ptr<VerifyPool> verify_pool_;
};

}  // namespace vilo::core::engine
