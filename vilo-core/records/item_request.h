// Payloads of the CRM item requests: something a customer asked for that the shop lacked.
//
// A request is created once (a replay of its creation changes nothing) and later closed as
// fulfilled or cancelled; both closings carry the same record, the event kind telling which.
// A walk-in customer without a customer record may leave only a phone number.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "vilo-core/records/id_text.h"
#include "vilo-types/encoding/record.h"
#include "vilo-types/id.h"
#include "vilo-types/qty.h"

namespace vilo::core::records {

inline constexpr std::string_view kItemRequestCreatedKind = "crm.item_request.created";
inline constexpr std::string_view kItemRequestFulfilledKind = "crm.item_request.fulfilled";
inline constexpr std::string_view kItemRequestCancelledKind = "crm.item_request.cancelled";

struct ItemRequestCreated {
    types::Id id;
    std::optional<types::Id> party_id;         // the customer, when known
    std::optional<std::string> one_off_phone;  // to call back a customer without a record
    std::optional<types::Id> item_id;          // when the shop lists the item
    std::string description;                   // what was asked for, in words
    std::optional<types::Qty> qty;
    std::string note;
    VILO_RECORD(ItemRequestCreated, id, party_id, one_off_phone, item_id, description, qty, note)
};

// The request's id and the note kept as its status note.
using ItemRequestClosed = IdText<"ItemRequestClosed", "id", "note">;

}  // namespace vilo::core::records
