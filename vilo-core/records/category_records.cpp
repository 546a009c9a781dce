// The encodings of the category and brand records.
#include "vilo-core/records/category_records.h"

#include "vilo-types/encoding/registration.h"

namespace records = vilo::core::records;

VILO_ENCODING_REGISTER(records::CategoryCreated)
VILO_ENCODING_REGISTER(records::CategoryFields)
VILO_ENCODING_REGISTER(records::CategoryUpdated)
VILO_ENCODING_REGISTER(records::BrandFields)
VILO_ENCODING_REGISTER(records::BrandUpdated)
