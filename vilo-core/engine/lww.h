// Last-writer-wins merging of plain fields, per field.
//
// Two PCs may change the same record before they hear of each other. For plain fields
// the change with the greater clock value wins, judged field by field, so a phone edited
// on one PC and an address edited on another both survive. Each merged table has a side
// table named after it with `_lww` appended that holds, for every (record, field), the
// clock of the write that currently holds the field. A projection asks `lww_accept`
// before it writes such a field and writes it only when the answer is yes.
//
// An equal clock loses, so applying the same operation twice writes nothing the second
// time. Side table names come only from the registry, where each component registers its
// own as program constants: no SQL is ever built from a name that arrived with an
// operation.
#pragma once

#include <cstdint>
#include <expected>
#include <span>
#include <string_view>

#include "vilo-core/engine/core_error.h"
#include "vilo-core/engine/write_context.h"
#include "vilo-types/device_id.h"
#include "vilo-types/hlc.h"
#include "vilo-types/id.h"

namespace vilo::core::engine {

// True when `incoming` is later than the clock that holds (`entity_id`, `field`) in
// `side_table` (or nothing holds it yet); the incoming clock is then recorded and the
// caller writes the field. False when the stored clock is equal or later. A side table
// nobody registered is refused with `Validation`; database failures are `Sqlite`.
std::expected<bool, CoreError> lww_accept(WriteContext& ctx, std::string_view side_table,
                                          const types::Id& entity_id, std::string_view field,
                                          const types::Hlc& incoming);

// The same for a record keyed by a PC's device id.
std::expected<bool, CoreError> lww_accept(WriteContext& ctx, std::string_view side_table,
                                          const types::DeviceId& entity_id, std::string_view field,
                                          const types::Hlc& incoming);

// The same for a record whose entity id is neither (the company row's is the text "company"):
// the bytes are stored as they are.
std::expected<bool, CoreError> lww_accept(WriteContext& ctx, std::string_view side_table,
                                          std::span<const std::uint8_t> entity_id,
                                          std::string_view field, const types::Hlc& incoming);

}  // namespace vilo::core::engine
