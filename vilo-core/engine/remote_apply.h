// Applying operations received from other PCs.
//
// The sync service hands over each received batch as a writer job. `apply_remote_ops`
// checks every envelope (hash and signature, checked on several cores before the
// transaction starts), places it against its author's stored chain, records forks and
// notes gaps, stores it with a status and applies it through its projection, all in one
// transaction. Each operation is stored and applied inside its own savepoint
// "remote_op": a failure rolls back to that savepoint and stores the operation
// "rejected", and the batch goes on. Only database failures (fatal errors) abort the
// batch, and then nothing of it stays stored: the batch can be sent again whole.
//
// Operations this program cannot judge yet (an unknown kind, a newer payload layout, an
// author the admission hook does not know yet) are stored "parked"; `retry_parked_ops`
// tries them again at the end of every write, batch and rebuild, pass after pass, until a
// pass changes nothing.
#pragma once

#include <cstdint>
#include <expected>
#include <functional>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "vilo-core/engine/component_registry.h"
#include "vilo-core/engine/core_error.h"
#include "vilo-core/engine/engine.h"
#include "vilo-oplog/envelope.h"
#include "vilo-store/connection.h"
#include "vilo-store/transaction.h"
#include "vilo-types/device_id.h"
#include "vilo-types/hlc.h"

namespace vilo::core::engine {

// What one batch (or retry) did; each counter counts events of that call.
struct ApplyReport {
    // Per author whose chain has a hole before an operation of the batch: the author and
    // the last sequence number stored here (0 when none). The first met, once per author.
    std::vector<std::pair<types::DeviceId, std::uint64_t>> gaps;
    std::uint64_t applied = 0;
    std::uint64_t duplicates = 0;
    std::uint64_t parked = 0;
    // Failed their checks (not stored) or stored "rejected".
    std::uint64_t rejected = 0;
    std::uint64_t forks = 0;

    friend bool operator==(const ApplyReport&, const ApplyReport&) = default;
};

// A failure of the database itself: it aborts a batch (or a rebuild) instead of rejecting
// one operation. `Store`, and `Sqlite` (also inside `Oplog`) whose primary result code is
// BUSY, LOCKED, NOMEM, READONLY, IOERR, FULL, CANTOPEN, CORRUPT, NOTADB or PROTOCOL. A
// damaged file counts too: otherwise good operations would be stored "rejected" for good.
bool is_fatal_error(const CoreError& error);

using OpWork = std::function<std::expected<void, CoreError>()>;

// Runs `work` for `op` inside the savepoint "remote_op": true when it succeeded and was
// kept. A non-fatal error rolls the work back, is logged after `what` and dropped: false.
// A fatal error (or a failing savepoint statement) is returned.
std::expected<bool, CoreError> run_in_op_savepoint(store::Connection& connection,
                                                   const oplog::Envelope& op, std::string_view what,
                                                   const OpWork& work);

// Stores and applies one received batch in one transaction.
std::expected<ApplyReport, CoreError> apply_remote_ops(Engine& engine,
                                                       store::Connection& connection,
                                                       std::span<const oplog::Envelope> batch);

// Tries every "parked" operation again, adding to the report's applied and rejected
// counters. A fatal error ends the call.
std::expected<void, CoreError> retry_parked_ops(Engine& engine, store::Transaction& tx,
                                                ApplyReport& report);

// Applies a stored received operation through its projection inside the savepoint
// "remote_op": true when applied; false when it failed and was rolled back (the error
// dropped). A fatal error is returned.
std::expected<bool, CoreError> try_apply_in_savepoint(Engine& engine, store::Transaction& tx,
                                                      const oplog::Envelope& op);

// The apply of one stored received operation: clock merge, audit row, projection, and
// for another PC's operation of a registered kind, every remote validator.
std::expected<void, CoreError> apply_remote_op(Engine& engine, store::Transaction& tx,
                                               const oplog::Envelope& op, std::uint64_t now_ms);

// Moves the clock state past a received clock value; a received wall time within a day
// of `now_ms` is also kept in the local setting "time.max_remote_wall" when it is the
// greatest seen. The clock state is memory: a rollback does not undo the merge. (A batch
// and the parked retry keep the greatest wall time of the operations they keep and write
// the setting once, before their derive hooks.)
std::expected<void, CoreError> merge_remote_hlc(Engine& engine, store::Connection& connection,
                                                const types::Hlc& received, std::uint64_t now_ms);

}  // namespace vilo::core::engine
