// Why a CRM enquiry was lost, and the payload that closes an enquiry as lost.
//
// The reason is written in JSON as its variant name with its capitals ("NoDecision") and as
// its index in the compact form; the enquiry row keeps it for the lost-reasons report.
#pragma once

#include <string>
#include <string_view>

#include "vilo-types/encoding/record.h"
#include "vilo-types/id.h"

namespace vilo::core::records {

VILO_ENUM(LostReason, Price, Stock, Competitor, NoDecision, Timing, Other)

// The message key the screens label the reason with, such as "crm-lost-no-decision".
std::string_view lost_reason_label_key(LostReason reason);

struct EnquiryLostPayload {
    types::Id id;  // the enquiry
    LostReason reason = LostReason::Other;
    std::string note;
    VILO_RECORD(EnquiryLostPayload, id, reason, note)
};

}  // namespace vilo::core::records
