// Payloads of the supplier bill events.
//
// A supplier bill records what the business owes a supplier. Its lines point at received
// goods or are free lines of their own; before it is issued it can be matched three ways
// against the purchase order and the goods received, and an approver can accept the warnings
// of that match. Bills issued before the match was recorded (payload version 1) read as
// `Unchecked`.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "vilo-core/records/bill_line_snap.h"
#include "vilo-core/records/doc_cancelled.h"
#include "vilo-core/records/doc_totals.h"
#include "vilo-core/records/number_alloc.h"
#include "vilo-types/encoding/record.h"
#include "vilo-types/hlc.h"
#include "vilo-types/id.h"
#include "vilo-types/money.h"
#include "vilo-types/qty.h"

namespace vilo::core::records {

inline constexpr std::string_view kBillDraftedKind = "pur.bill.drafted";
inline constexpr std::string_view kBillUpdatedKind = "pur.bill.updated";
inline constexpr std::string_view kBillIssuedKind = "pur.bill.issued";

struct BillHeader {
    types::Id supplier_id;
    std::uint64_t doc_date = 0;  // milliseconds since 1970 UTC
    std::optional<std::uint64_t> due_date;
    std::string supplier_ref;  // the supplier's own reference for the bill
    std::string notes;
    VILO_RECORD(BillHeader, supplier_id, doc_date, due_date, supplier_ref, notes)
};

// The header fields an update changes; an absent field stays as it was. `due_date` has three
// states: absent (unchanged), present and empty (cleared), present with a date (set); its JSON
// form is null for the first two alike.
struct BillPatch {
    std::optional<types::Id> supplier_id;
    std::optional<std::uint64_t> doc_date;
    std::optional<std::optional<std::uint64_t>> due_date;
    std::optional<std::string> supplier_ref;
    std::optional<std::string> notes;
    VILO_RECORD(BillPatch, supplier_id, doc_date, due_date, supplier_ref, notes)
};

namespace three_way_warning {

// The billed price of a line differs from the received one.
struct Price {
    types::Id line_id;
    types::Money billed;
    types::Money received;
    VILO_VARIANT_RECORD(ThreeWayWarning, Price, line_id, billed, received)
};

// The billed price of a line differs from the purchase order's.
struct PoPrice {
    types::Id line_id;
    types::Id po_id;
    types::Money billed;
    types::Money ordered;
    VILO_VARIANT_RECORD(ThreeWayWarning, PoPrice, line_id, po_id, billed, ordered)
};

// The billed quantity of a line differs from the received one.
struct Qty {
    types::Id line_id;
    types::Qty billed;
    types::Qty received;
    VILO_VARIANT_RECORD(ThreeWayWarning, Qty, line_id, billed, received)
};

// The bill's total differs from the received total.
struct Total {
    types::Money billed;
    types::Money received;
    VILO_VARIANT_RECORD(ThreeWayWarning, Total, billed, received)
};

}  // namespace three_way_warning

using ThreeWayWarning = std::variant<three_way_warning::Price, three_way_warning::PoPrice,
                                     three_way_warning::Qty, three_way_warning::Total>;

namespace three_way_outcome {

// No three-way match was made.
struct Unchecked {
    VILO_VARIANT_RECORD(ThreeWayOutcome, Unchecked)
};

// The match found nothing.
struct Clean {
    VILO_VARIANT_RECORD(ThreeWayOutcome, Clean)
};

// The approver accepted the listed warnings.
struct Overridden {
    types::Id user_id;
    std::vector<ThreeWayWarning> warnings;
    VILO_VARIANT_RECORD(ThreeWayOutcome, Overridden, user_id, warnings)
};

}  // namespace three_way_outcome

using ThreeWayOutcome = std::variant<three_way_outcome::Unchecked, three_way_outcome::Clean,
                                     three_way_outcome::Overridden>;

// New lines of a bill with its new totals.
using BillLinesTotals = std::pair<std::vector<BillLineSnap>, DocTotals>;

// The payload of pur.bill.drafted.
struct BillDrafted {
    types::Id id;
    BillHeader header;
    std::vector<BillLineSnap> lines;
    DocTotals totals;
    std::vector<types::Id> grns;  // the goods received notes the bill covers
    bool is_opening = false;      // the bill records an opening balance
    VILO_RECORD(BillDrafted, id, header, lines, totals, grns, is_opening)
};

// The payload of pur.bill.updated.
struct BillUpdated {
    types::Id id;
    types::Hlc base_version;  // the draft's version the edit was made against
    BillPatch patch;
    std::optional<BillLinesTotals> lines;  // present only when the lines changed
    VILO_RECORD(BillUpdated, id, base_version, patch, lines)
};

// The payload of pur.bill.issued (payload version 2).
struct BillIssued {
    types::Id id;
    NumberAlloc alloc;
    BillHeader header;
    std::vector<BillLineSnap> lines;
    DocTotals totals;
    bool is_opening = false;
    ThreeWayOutcome three_way;
    VILO_RECORD(BillIssued, id, alloc, header, lines, totals, is_opening, three_way)
};

// The version-1 layout of pur.bill.issued: no three-way outcome.
struct BillIssuedV1 {
    types::Id id;
    NumberAlloc alloc;
    BillHeader header;
    std::vector<BillLineSnap> lines;
    DocTotals totals;
    bool is_opening = false;
    VILO_RECORD(BillIssuedV1, id, alloc, header, lines, totals, is_opening)
};

// The current record of a version-1 issue: `three_way` Unchecked.
BillIssued upgrade_bill_issued(BillIssuedV1 old);

// The payload of a pur.bill.issued operation of schema `version`: version 0 has no reader;
// version 1 is read in the version-1 layout, else in the current one, each counting only when
// it uses every byte; version 2 and later read the current layout.
types::encoding::Result<BillIssued> read_bill_issued(std::uint16_t version,
                                                     types::encoding::ByteView bytes);

// The audit description of the same payload.
types::encoding::Result<nlohmann::ordered_json> describe_bill_issued(
    std::uint16_t version, types::encoding::ByteView bytes);

}  // namespace vilo::core::records
