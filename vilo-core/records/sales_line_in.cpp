// The encodings of the sales line inputs, their discount and a list of them.
#include "vilo-core/records/sales_line_in.h"

#include <optional>
#include <vector>

#include "vilo-types/encoding/registration.h"

namespace records = vilo::core::records;

VILO_ENCODING_REGISTER(records::LineDiscount)
VILO_ENCODING_REGISTER(std::optional<records::LineDiscount>)
VILO_ENCODING_REGISTER(records::SalesLineIn)
VILO_ENCODING_REGISTER(std::vector<records::SalesLineIn>)
