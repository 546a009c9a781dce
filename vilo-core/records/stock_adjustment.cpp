// The encodings of the stock adjustment and opening stock records.
#include "vilo-core/records/stock_adjustment.h"

#include "vilo-types/encoding/registration.h"

namespace records = vilo::core::records;

VILO_ENCODING_REGISTER(records::AdjustmentLine)
VILO_ENCODING_REGISTER(records::StockAdjusted)
VILO_ENCODING_REGISTER(records::OpeningStockLine)
VILO_ENCODING_REGISTER(records::OpeningStockSet)
