// The encodings of the payload records of this folder, emitted once for the whole program.
#include "vilo-core/records/bill_line_in.h"
#include "vilo-core/records/catalogue_price.h"
#include "vilo-core/records/enum_column.h"
#include "vilo-core/records/export_month.h"
#include "vilo-core/records/id_text.h"
#include "vilo-core/records/number_format_set.h"
#include "vilo-core/records/session_payloads.h"
#include "vilo-core/records/update_payloads.h"
#include "vilo-types/encoding/codec.h"

namespace vilo::core::records {

std::string_view reset_rule_column(ResetRule rule) {
    return snake_case_column(rule, "reset rule out of range");
}

}  // namespace vilo::core::records

namespace records = vilo::core::records;

VILO_ENCODING_INSTANTIATE(records::SessionSignedIn)
VILO_ENCODING_INSTANTIATE(records::SessionPinFailed)
VILO_ENCODING_INSTANTIATE(records::SessionLockedOut)
VILO_ENCODING_INSTANTIATE(records::RootEscrow)
VILO_ENCODING_INSTANTIATE(records::RootEscrowSet)
VILO_ENCODING_INSTANTIATE(records::SessionSignedOut)
VILO_ENCODING_INSTANTIATE(records::UserPinChanged)
VILO_ENCODING_INSTANTIATE(records::UserPinReset)
VILO_ENCODING_INSTANTIATE(records::UserDeactivated)
VILO_ENCODING_INSTANTIATE(records::CustomerDeactivated)
VILO_ENCODING_INSTANTIATE(records::CustomerReactivated)
VILO_ENCODING_INSTANTIATE(records::CatalogueDeleted)
VILO_ENCODING_INSTANTIATE(records::TransferReversed)
VILO_ENCODING_INSTANTIATE(records::SupplierPaymentReversed)
VILO_ENCODING_INSTANTIATE(records::BrandCreated)
VILO_ENCODING_INSTANTIATE(records::UpdateShared)
VILO_ENCODING_INSTANTIATE(records::DeviceVersionChange)
VILO_ENCODING_INSTANTIATE(records::DiagnosticsSent)
VILO_ENCODING_INSTANTIATE(records::NumberFormatSet)
VILO_ENCODING_INSTANTIATE(records::ExportMonth)
VILO_ENCODING_INSTANTIATE(std::vector<records::ExportMonth>)
VILO_ENCODING_INSTANTIATE(records::CataloguePrice)
VILO_ENCODING_INSTANTIATE(records::BillLineIn)
