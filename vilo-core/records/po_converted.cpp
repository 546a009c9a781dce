// The encodings of the purchase order conversion payload.
#include "vilo-core/records/po_converted.h"

#include "vilo-types/encoding/codec.h"

VILO_ENCODING_INSTANTIATE(vilo::core::records::PoConverted)
