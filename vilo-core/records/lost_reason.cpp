// The encodings of the lost reason and of the lost-enquiry payload.
#include "vilo-core/records/lost_reason.h"

#include "vilo-types/encoding/registration.h"
#include "vilo-types/fatal.h"

namespace records = vilo::core::records;

VILO_ENCODING_REGISTER(records::LostReason)
VILO_ENCODING_REGISTER(records::EnquiryLostPayload)

namespace vilo::core::records {

std::string_view lost_reason_label_key(LostReason reason) {
    switch (reason) {
        case LostReason::Price:
            return "crm-lost-price";
        case LostReason::Stock:
            return "crm-lost-stock";
        case LostReason::Competitor:
            return "crm-lost-competitor";
        case LostReason::NoDecision:
            return "crm-lost-no-decision";
        case LostReason::Timing:
            return "crm-lost-timing";
        case LostReason::Other:
            return "crm-lost-other";
    }
    types::fatal("lost reason out of range");
}

}  // namespace vilo::core::records
