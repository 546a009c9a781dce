// The encodings of the sales document header and of priced sales lines.
#include "vilo-core/records/sales_doc.h"

#include <vector>

#include "vilo-types/encoding/registration.h"

namespace records = vilo::core::records;

VILO_ENCODING_REGISTER(records::SalesDocHeader)
VILO_ENCODING_REGISTER(records::PricedSalesLine)
VILO_ENCODING_REGISTER(std::vector<records::PricedSalesLine>)
