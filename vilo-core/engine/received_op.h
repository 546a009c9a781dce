// What every path that applies an operation received from another PC shares: whether the
// program can judge the operation yet, the admission verdict, the clock merge and the
// remote validators around the one apply path, and what a batch or retry reports.
//
// Operations this program cannot judge yet (an unknown kind, a newer payload layout, an
// author the admission hook does not know yet) are stored "parked" and tried again by the
// parked retry. A received operation that passes is merged into the clock, applied, and
// then checked by every remote validator (after the apply, so that a refusal is undone
// together with it by the operation's savepoint).
#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "vilo-core/engine/component_registry.h"
#include "vilo-core/engine/core_error.h"
#include "vilo-core/engine/engine.h"
#include "vilo-core/engine/write_context.h"
#include "vilo-oplog/envelope.h"
#include "vilo-oplog/oplog_store.h"
#include "vilo-store/connection.h"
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

// Whether the program could admit an operation of this kind and payload layout at all; an
// unknown kind or a newer layout stays parked until the program changes.
bool kind_is_known(const ComponentRegistry& registry, std::string_view kind,
                   std::int64_t schema_ver);

// The verdict on a received operation that continues its author's chain: Park for a kind
// the program cannot judge, else the admission hook's (Apply without one).
std::expected<Admission, CoreError> admission_of(WriteContext& ctx, const oplog::Envelope& op);

oplog::OpStatus status_of(Admission admission);

// The greatest accepted received wall time of the operations kept so far.
using GreatestWall = std::optional<std::uint64_t>;
void keep_greatest(GreatestWall& greatest, const GreatestWall& wall);

// Raises the local setting "time.max_remote_wall" to `wall` when it is absent or lower.
std::expected<void, CoreError> raise_max_remote_wall(store::Connection& connection,
                                                     const GreatestWall& wall);

// The apply of one stored received operation: clock merge, the apply path, and for another
// PC's operation of a registered kind, every remote validator. The received wall time, when
// the merge accepted it, is left in `wall` for the caller to keep once the operation is kept.
std::expected<void, CoreError> apply_received(Engine& engine, WriteContext& ctx,
                                              const oplog::Envelope& op, GreatestWall& wall);

// `apply_received` with the setting written at once.
std::expected<void, CoreError> apply_remote_op(Engine& engine, WriteContext& ctx,
                                               const oplog::Envelope& op);

// Moves the clock state past a received clock value; a received wall time within a day of
// `now_ms` is also kept in "time.max_remote_wall" when it is the greatest seen. The clock
// state is memory: a rollback does not undo the merge.
std::expected<void, CoreError> merge_remote_hlc(Engine& engine, store::Connection& connection,
                                                const types::Hlc& received, std::uint64_t now_ms);

}  // namespace vilo::core::engine
