// The encodings of the stock movement record.
#include "vilo-core/records/stock_movement.h"

#include "vilo-types/encoding/codec.h"

VILO_ENCODING_INSTANTIATE(vilo::core::records::StockMovement)
