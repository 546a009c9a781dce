// Payloads of the batch events: a new batch of an item, and the batch quantities a document
// moved.
//
// A batch carries its number as printed and, when it has one, its expiry date as text. A
// move takes a quantity (thousandths of the base unit, signed) from or into one batch as
// part of one stock movement; a give-back such as a return names the movement it gives back.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "vilo-types/encoding/record.h"
#include "vilo-types/id.h"
#include "vilo-types/qty.h"

namespace vilo::core::records {

inline constexpr std::string_view kBatchCreatedKind = "inv.batch.created";
inline constexpr std::string_view kBatchMovedKind = "inv.batch.moved";

struct BatchCreated {
    types::Id id;
    types::Id item_id;
    std::string batch_no;
    std::optional<std::string> expiry;  // the expiry date as text
    VILO_RECORD(BatchCreated, id, item_id, batch_no, expiry)
};

struct BatchMove {
    types::Id movement_id;  // the stock movement this quantity belongs to
    types::Id item_id;
    types::Id batch_id;
    types::Qty qty;
    std::optional<types::Id> source_movement_id;  // the movement a give-back returns
    VILO_RECORD(BatchMove, movement_id, item_id, batch_id, qty, source_movement_id)
};

struct BatchMoved {
    std::optional<types::Id> document_id;
    std::vector<BatchMove> moves;
    VILO_RECORD(BatchMoved, document_id, moves)
};

}  // namespace vilo::core::records
