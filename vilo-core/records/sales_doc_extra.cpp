// The encodings of the sales document header extras and the optional walk-in customer.
#include "vilo-core/records/sales_doc_extra.h"

#include <optional>

#include "vilo-types/encoding/registration.h"

namespace records = vilo::core::records;

VILO_ENCODING_REGISTER(records::OneOff)
VILO_ENCODING_REGISTER(std::optional<records::OneOff>)
VILO_ENCODING_REGISTER(records::CreditHeader)
VILO_ENCODING_REGISTER(records::sales_doc::Extra)
