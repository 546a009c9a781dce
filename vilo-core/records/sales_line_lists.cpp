// The encodings of the lists of sales lines and of the optional walk-in customer.
#include "vilo-core/records/sales_doc.h"
#include "vilo-core/records/sales_doc_extra.h"
#include "vilo-core/records/sales_line_in.h"

#include <optional>
#include <vector>

#include "vilo-types/encoding/codec.h"

namespace records = vilo::core::records;

VILO_ENCODING_INSTANTIATE(std::vector<records::SalesLineIn>)
VILO_ENCODING_INSTANTIATE(std::vector<records::PricedSalesLine>)
VILO_ENCODING_INSTANTIATE(std::optional<records::OneOff>)
