// The encodings of the catalogue price record.
#include "vilo-core/records/catalogue_price.h"

#include "vilo-types/encoding/registration.h"

namespace records = vilo::core::records;

VILO_ENCODING_REGISTER(records::CataloguePrice)
