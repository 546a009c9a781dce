// Payloads of the supplier return (debit note) events.
//
// A supplier return takes goods back to a supplier, optionally against the goods received
// note they came in on, settled by reducing what is owed on a bill or by a refund. Drafting,
// changing and issuing it are three operations (payload version 2); the cancellation is
// `DocCancelled`. Returns recorded before the tax per class was carried (payload version 1)
// read with an empty `taxes` list.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "vilo-core/records/doc_cancelled.h"
#include "vilo-core/records/doc_totals.h"
#include "vilo-core/records/number_alloc.h"
#include "vilo-core/records/stock_movement.h"
#include "vilo-core/records/supplier_return.h"
#include "vilo-types/encoding/record.h"
#include "vilo-types/hlc.h"
#include "vilo-types/id.h"
#include "vilo-types/money.h"

namespace vilo::core::records {

inline constexpr std::string_view kDebitNoteDraftedKind = "pur.debit_note.drafted";
inline constexpr std::string_view kDebitNoteUpdatedKind = "pur.debit_note.updated";
inline constexpr std::string_view kDebitNoteIssuedKind = "pur.debit_note.issued";

// New lines of a return with its new total.
using ReturnLinesTotal = std::pair<std::vector<ReturnLineIn>, types::Money>;

struct DebitNoteDrafted {
    types::Id id;
    ReturnHeader header;
    std::vector<ReturnLineIn> lines;
    types::Money total;
    std::vector<ClassTax> taxes;
    VILO_RECORD(DebitNoteDrafted, id, header, lines, total, taxes)
};

// A change to a draft: the header and the lines travel only when they changed.
struct DebitNoteUpdated {
    types::Id id;
    types::Hlc base_version;  // the draft's version the edit was made against
    std::optional<ReturnHeader> header;
    std::optional<ReturnLinesTotal> lines;
    std::vector<ClassTax> taxes;  // after the change
    VILO_RECORD(DebitNoteUpdated, id, base_version, header, lines, taxes)
};

struct DebitNoteIssued {
    types::Id id;
    NumberAlloc alloc;
    ReturnHeader header;
    std::vector<ReturnLineIn> lines;
    types::Money total;
    std::vector<ClassTax> taxes;
    std::vector<StockMovement> movements;  // what issuing takes out of stock
    VILO_RECORD(DebitNoteIssued, id, alloc, header, lines, total, taxes, movements)
};

// ---- The version-1 layouts: the current ones without `taxes` ------------------------------

struct DebitNoteDraftedV1 {
    types::Id id;
    ReturnHeader header;
    std::vector<ReturnLineIn> lines;
    types::Money total;
    VILO_RECORD(DebitNoteDraftedV1, id, header, lines, total)
};

struct DebitNoteUpdatedV1 {
    types::Id id;
    types::Hlc base_version;
    std::optional<ReturnHeader> header;
    std::optional<ReturnLinesTotal> lines;
    VILO_RECORD(DebitNoteUpdatedV1, id, base_version, header, lines)
};

struct DebitNoteIssuedV1 {
    types::Id id;
    NumberAlloc alloc;
    ReturnHeader header;
    std::vector<ReturnLineIn> lines;
    types::Money total;
    std::vector<StockMovement> movements;
    VILO_RECORD(DebitNoteIssuedV1, id, alloc, header, lines, total, movements)
};

DebitNoteDrafted upgrade_debit_note(DebitNoteDraftedV1 old);
DebitNoteUpdated upgrade_debit_note(DebitNoteUpdatedV1 old);
DebitNoteIssued upgrade_debit_note(DebitNoteIssuedV1 old);

// The payload of an operation of schema `version` of each kind: version 0 has no reader;
// version 1 is read in the version-1 layout, else in the current one, each counting only
// when it uses every byte ("<kind>: a v1 payload that doesn't read"); version 2 and later
// read the current layout.
types::encoding::Result<DebitNoteDrafted> read_debit_note_drafted(std::uint16_t version,
                                                                  types::encoding::ByteView bytes);
types::encoding::Result<DebitNoteUpdated> read_debit_note_updated(std::uint16_t version,
                                                                  types::encoding::ByteView bytes);
types::encoding::Result<DebitNoteIssued> read_debit_note_issued(std::uint16_t version,
                                                                types::encoding::ByteView bytes);

// The audit descriptions of the same payloads.
types::encoding::Result<nlohmann::ordered_json> describe_debit_note_drafted(
    std::uint16_t version, types::encoding::ByteView bytes);
types::encoding::Result<nlohmann::ordered_json> describe_debit_note_updated(
    std::uint16_t version, types::encoding::ByteView bytes);
types::encoding::Result<nlohmann::ordered_json> describe_debit_note_issued(
    std::uint16_t version, types::encoding::ByteView bytes);

}  // namespace vilo::core::records
