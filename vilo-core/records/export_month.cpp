// The encodings of the export month and of a list of them.
#include "vilo-core/records/export_month.h"

#include <vector>

#include "vilo-types/encoding/registration.h"

namespace records = vilo::core::records;

VILO_ENCODING_REGISTER(records::ExportMonth)
VILO_ENCODING_REGISTER(std::vector<records::ExportMonth>)
