// Projection: how a component's tables follow the operations of its kinds.
//
// Every business table that operations fill is a projection of the operation log: a
// projection applies one operation to its tables and can empty them for a rebuild, after
// which the log is replayed. A projection holds no state of its own, so one object serves
// every write, received batch and rebuild. Applying must be safe to repeat: inserts are
// INSERT OR IGNORE on their keys and replicated fields merge last-writer-wins, so applying
// the same operation twice changes nothing.
#pragma once

#include <expected>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "vilo-core/engine/core_error.h"
#include "vilo-core/engine/write_context.h"
#include "vilo-oplog/envelope.h"
#include "vilo-types/encoding/record.h"

namespace vilo::core::engine {

// What a projection did with one operation.
class ProjectionOutcome {
  public:
    enum class Kind : unsigned char {
        // The operation's effects are written.
        Applied,
        // Written, and the operation created the entities of `entity_keys`: the operations
        // waiting for any of them are replayed now.
        Release,
        // Nothing written: the operation needs the entity of `entity_key` first and waits
        // for it. Not an error.
        Wait,
    };

    static ProjectionOutcome applied() { return ProjectionOutcome(Kind::Applied, {}); }
    static ProjectionOutcome release(std::string entity_key) {
        std::vector<std::string> keys;
        keys.push_back(std::move(entity_key));
        return ProjectionOutcome(Kind::Release, std::move(keys));
    }
    // One apply that creates several entities (an item with its units, say).
    static ProjectionOutcome release_all(std::vector<std::string> entity_keys) {
        return ProjectionOutcome(Kind::Release, std::move(entity_keys));
    }
    static ProjectionOutcome wait(std::string entity_key) {
        std::vector<std::string> keys;
        keys.push_back(std::move(entity_key));
        return ProjectionOutcome(Kind::Wait, std::move(keys));
    }

    Kind kind() const { return kind_; }
    // The first key: for Wait the one key waited for. "item:" followed by an item's id
    // text, "perm:" followed by a permission key, ...
    const std::string& entity_key() const { return entity_keys_.front(); }
    const std::vector<std::string>& entity_keys() const { return entity_keys_; }

    friend bool operator==(const ProjectionOutcome&, const ProjectionOutcome&) = default;

  private:
    ProjectionOutcome(Kind kind, std::vector<std::string> keys)
        : kind_(kind), entity_keys_(std::move(keys)) {}

    Kind kind_;
    std::vector<std::string> entity_keys_;
};

class Projection {
  public:
    virtual ~Projection() = default;

    // The event kinds it applies; empty for a projection that only resets tables.
    virtual std::vector<std::string_view> kinds() const = 0;

    // Writes its tables for one operation, inside the engine's transaction or savepoint.
    virtual std::expected<ProjectionOutcome, CoreError> apply(WriteContext& ctx,
                                                              const oplog::Envelope& op) const = 0;

    // Empties its tables, and their `_lww` side tables, before a rebuild.
    virtual std::expected<void, CoreError> reset(WriteContext& ctx) const = 0;
};

// The operation's payload read as T by the usual reader rule: version 0 has no reader
// ("<kind>: no reader for v0"), every other version reads T's layout; bytes that do not
// read fail with `Encoding` "<kind>: <the decoder's message>". Kinds with two layouts
// choose theirs by `op.schema_ver` before calling.
template <class T>
std::expected<T, CoreError> read_op_payload(const oplog::Envelope& op) {
    auto value = types::encoding::read_payload<T>(op.kind, op.schema_ver, op.payload);
    if (!value) {
        return std::unexpected(CoreError(std::move(value).error()));
    }
    return std::move(*value);
}

}  // namespace vilo::core::engine
