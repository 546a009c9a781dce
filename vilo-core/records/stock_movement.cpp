// The encodings of the stock movement record.
#include "vilo-core/records/stock_movement.h"

#include "vilo-types/encoding/registration.h"

namespace records = vilo::core::records;

VILO_ENCODING_REGISTER(records::StockMovement)
