// The encodings of the POS return line and of a list of them.
#include "vilo-core/records/pos_return_line.h"

#include <vector>

#include "vilo-types/encoding/registration.h"

namespace records = vilo::core::records;

VILO_ENCODING_REGISTER(records::ReturnDisposition)
VILO_ENCODING_REGISTER(records::PosReturnLine)
VILO_ENCODING_REGISTER(std::vector<records::PosReturnLine>)
