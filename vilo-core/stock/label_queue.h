// Writing one entry of the label queue, for every apply that queues shelf labels.
//
// The entry keeps the id its payload carries, so applying the same operation again (a replay,
// a rebuild) finds the row and leaves it as it is. It is queued active, by the operation's user
// at the operation's clock, which orders the queue.
#pragma once

#include <expected>
#include <optional>

#include "vilo-core/engine/core_error.h"
#include "vilo-core/records/label_records.h"
#include "vilo-store/connection.h"
#include "vilo-types/hlc.h"
#include "vilo-types/id.h"

namespace vilo::core::stock {

std::expected<void, engine::CoreError> insert_label_row(store::Connection& connection,
                                                        const records::LabelQueued& label,
                                                        const std::optional<types::Id>& queued_by,
                                                        const types::Hlc& queued_hlc);

}  // namespace vilo::core::stock
