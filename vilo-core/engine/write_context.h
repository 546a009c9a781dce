// WriteContext: what a command, a projection or a hook may use while the engine writes.
//
// The engine owns the transaction of every write, received batch, parked retry and
// rebuild, and alone decides when it commits or rolls back. The code it calls (commands,
// projections, derive hooks, commit checks, remote validators, the admission hook) gets
// this context instead: the connection to run its statements on, savepoints for work it
// may want to undo, the acting user, the time of the write and a read-only view of the
// engine (its registry and this PC's device id). Nothing in it can commit.
#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <string_view>
#include <utility>

#include "vilo-core/engine/core_error.h"
#include "vilo-store/connection.h"
#include "vilo-store/transaction.h"
#include "vilo-types/device_id.h"
#include "vilo-types/id.h"

namespace vilo::core::engine {

class ComponentRegistry;

class WriteContext {
  public:
    WriteContext(const ComponentRegistry& registry, const types::DeviceId& device_id,
                 store::Connection& connection, std::optional<types::Id> actor,
                 std::uint64_t now_ms)
        : registry_(&registry),
          device_id_(&device_id),
          connection_(&connection),
          actor_(std::move(actor)),
          now_ms_(now_ms) {}

    // The connection of the open transaction, for statements only.
    store::Connection& connection() const { return *connection_; }
    const ComponentRegistry& registry() const { return *registry_; }
    // This PC.
    const types::DeviceId& device_id() const { return *device_id_; }
    // The signed-in user the write is made for; none for received operations, replays
    // and writes made without a user.
    const std::optional<types::Id>& actor() const { return actor_; }
    // The wall-clock time read once at the start of the write (milliseconds since 1970).
    std::uint64_t now_ms() const { return now_ms_; }

    // "SAVEPOINT <name>" on the open transaction; rolled back unless committed.
    std::expected<store::Savepoint, CoreError> savepoint(std::string_view name) const {
        auto savepoint = store::Savepoint::begin(*connection_, name);
        if (!savepoint) {
            return std::unexpected(CoreError(std::move(savepoint).error()));
        }
        return std::move(*savepoint);
    }

  private:
    const ComponentRegistry* registry_;
    const types::DeviceId* device_id_;
    store::Connection* connection_;
    std::optional<types::Id> actor_;
    std::uint64_t now_ms_;
};

}  // namespace vilo::core::engine
