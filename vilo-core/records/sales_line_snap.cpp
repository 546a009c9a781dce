// The encodings of the lists of sales lines and of the optional walk-in customer.
#include "vilo-core/records/sales_line_snap.h"

#include <optional>
#include <vector>

#include "vilo-types/encoding/codec.h"

namespace records = vilo::core::records;

VILO_ENCODING_INSTANTIATE(std::vector<records::SalesLineIn>)
VILO_ENCODING_INSTANTIATE(std::vector<records::SalesLineSnap>)
VILO_ENCODING_INSTANTIATE(std::optional<records::OneOff>)
