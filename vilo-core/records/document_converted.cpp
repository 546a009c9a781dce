// The encoding of a document conversion and the permission it needs.
#include "vilo-core/records/document_converted.h"

#include "vilo-types/encoding/registration.h"

namespace vilo::core::records {

std::string_view conversion_permission(std::string_view target_type) {
    if (target_type == "delivery_note") {
        return "sal.delivery.manage";
    }
    if (target_type == "sales_order") {
        return "sal.order.manage";
    }
    return "sal.invoice.create";
}

}  // namespace vilo::core::records

namespace records = vilo::core::records;

VILO_ENCODING_REGISTER(records::DocumentConverted)
