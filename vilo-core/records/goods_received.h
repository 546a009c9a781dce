// Payloads of the goods received note events.
//
// A goods received note records goods arriving from a supplier. Its lines, what each line puts
// into stock and its totals travel together as one snapshot (`GrnSnap`); an update carries
// the header fields it changes and, when the lines changed, a new snapshot.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "vilo-core/records/doc_cancelled.h"
#include "vilo-core/records/doc_totals.h"
#include "vilo-core/records/number_alloc.h"
#include "vilo-core/records/purchase_lines.h"
#include "vilo-core/records/stock_movement.h"
#include "vilo-types/encoding/record.h"
#include "vilo-types/hlc.h"
#include "vilo-types/id.h"
#include "vilo-types/money.h"
#include "vilo-types/qty.h"

namespace vilo::core::records {

inline constexpr std::string_view kGrnDraftedKind = "pur.grn.drafted";
inline constexpr std::string_view kGrnUpdatedKind = "pur.grn.updated";
inline constexpr std::string_view kGrnPostedKind = "pur.grn.posted";
inline constexpr std::string_view kGrnBatchesSetKind = "pur.grn.batches_set";

struct GrnHeader {
    types::Id supplier_id;
    std::uint64_t doc_date = 0;  // the day the goods came, milliseconds since 1970 UTC
    std::string supplier_ref;    // the supplier's own reference for the delivery
    std::string notes;
    VILO_RECORD(GrnHeader, supplier_id, doc_date, supplier_ref, notes)
};

// What one line puts into stock.
struct GrnCost {
    types::Id line_id;     // the `GrnLineIn` it belongs to
    types::Qty base_qty;   // paid quantity, thousandths of the base unit
    types::Qty base_free;  // free quantity, thousandths of the base unit
    types::Money amount;
    types::Money tax;
    types::Money cost_amount;
    types::Money unit_cost_base;  // the cost of one base unit
    VILO_RECORD(GrnCost, line_id, base_qty, base_free, amount, tax, cost_amount, unit_cost_base)
};

// The computed state of a note.
struct GrnSnap {
    std::vector<GrnLineIn> lines;
    std::vector<GrnCost> costs;  // one per line
    DocTotals totals;
    VILO_RECORD(GrnSnap, lines, costs, totals)
};

// The header fields an update changes; an absent field stays as it was.
struct GrnPatch {
    std::optional<types::Id> supplier_id;
    std::optional<std::uint64_t> doc_date;
    std::optional<std::string> supplier_ref;
    std::optional<std::string> notes;
    VILO_RECORD(GrnPatch, supplier_id, doc_date, supplier_ref, notes)
};

// The batch of one received line.
struct GrnBatch {
    types::Id line_id;
    std::string batch_no;
    std::optional<std::string> expiry;  // the expiry date as entered
    VILO_RECORD(GrnBatch, line_id, batch_no, expiry)
};

// The payload of pur.grn.drafted.
struct GrnDrafted {
    types::Id id;
    GrnHeader header;
    GrnSnap snap;
    VILO_RECORD(GrnDrafted, id, header, snap)
};

// The payload of pur.grn.updated.
struct GrnUpdated {
    types::Id id;
    types::Hlc base_version;  // the draft's version the edit was made against
    GrnPatch patch;
    std::optional<GrnSnap> snap;  // present when the update replaces the snapshot
    VILO_RECORD(GrnUpdated, id, base_version, patch, snap)
};

// The payload of pur.grn.posted.
struct GrnPosted {
    types::Id id;
    NumberAlloc alloc;
    GrnHeader header;
    GrnSnap snap;
    std::vector<StockMovement> movements;  // the stock receipts posting makes
    std::optional<types::Id> approved_by;  // the approver, when posting needed one
    VILO_RECORD(GrnPosted, id, alloc, header, snap, movements, approved_by)
};

// The payload of pur.grn.batches_set.
struct GrnBatchesSet {
    types::Id grn_id;
    std::vector<GrnBatch> lines;
    VILO_RECORD(GrnBatchesSet, grn_id, lines)
};

}  // namespace vilo::core::records
