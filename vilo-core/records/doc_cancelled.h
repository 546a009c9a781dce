// The tax of a document in one tax class, and the cancellation of a purchasing document.
//
// A debit note or supplier bill cancellation (`DocCancelled`) and a goods received note
// cancellation (`GrnCancelled`) have the same bytes, so a payload written for one reads as the
// other unchanged; only the name of the flag differs in JSON.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "vilo-types/encoding/record.h"
#include "vilo-types/id.h"
#include "vilo-types/money.h"

namespace vilo::core::records {

inline constexpr std::string_view kDebitNoteCancelledKind = "pur.debit_note.cancelled";
inline constexpr std::string_view kBillCancelledKind = "pur.bill.cancelled";
inline constexpr std::string_view kGrnCancelledKind = "pur.grn.cancelled";

// A document's tax in one tax class.
struct ClassTax {
    std::optional<types::Id> class_id;  // absent when there is no class
    types::Money tax;
    VILO_RECORD(ClassTax, class_id, tax)
};

// The payload of pur.debit_note.cancelled and pur.bill.cancelled.
struct DocCancelled {
    types::Id id;
    std::string reason;
    bool was_issued = false;  // false: it was still a draft
    VILO_RECORD(DocCancelled, id, reason, was_issued)
};

// The payload of pur.grn.cancelled.
struct GrnCancelled {
    types::Id id;
    std::string reason;
    bool was_posted = false;  // its stock had been received
    VILO_RECORD(GrnCancelled, id, reason, was_posted)
};

}  // namespace vilo::core::records
