// The encodings of the stock adjustment and opening stock records.
#include "vilo-core/records/stock_adjustment.h"

#include "vilo-types/encoding/codec.h"

namespace records = vilo::core::records;

VILO_ENCODING_INSTANTIATE(records::AdjustmentLine)
VILO_ENCODING_INSTANTIATE(records::StockAdjusted)
VILO_ENCODING_INSTANTIATE(records::OpeningStockLine)
VILO_ENCODING_INSTANTIATE(records::OpeningStockSet)
