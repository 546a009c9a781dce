// The encodings of the records that carry one id and an optional text.
#include "vilo-core/records/id_text.h"

#include "vilo-types/encoding/registration.h"

namespace records = vilo::core::records;

VILO_ENCODING_REGISTER(records::SessionSignedOut)
VILO_ENCODING_REGISTER(records::UserPinChanged)
VILO_ENCODING_REGISTER(records::UserPinReset)
VILO_ENCODING_REGISTER(records::UserDeactivated)
VILO_ENCODING_REGISTER(records::CustomerDeactivated)
VILO_ENCODING_REGISTER(records::CustomerReactivated)
VILO_ENCODING_REGISTER(records::CatalogueDeleted)
VILO_ENCODING_REGISTER(records::TransferReversed)
VILO_ENCODING_REGISTER(records::SupplierPaymentReversed)
VILO_ENCODING_REGISTER(records::BrandCreated)
