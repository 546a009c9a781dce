// The encodings of the shift records.
#include "vilo-core/records/pos_shift_records.h"

#include "vilo-types/encoding/registration.h"

namespace records = vilo::core::records;

VILO_ENCODING_REGISTER(records::DenominationCount)
VILO_ENCODING_REGISTER(records::ShiftOpened)
VILO_ENCODING_REGISTER(records::ShiftClosed)
VILO_ENCODING_REGISTER(records::CashMoved)
VILO_ENCODING_REGISTER(records::DrawerOpened)
