// The encodings of the supplier bill line snapshot.
#include "vilo-core/records/bill_line_snap.h"

#include "vilo-types/encoding/registration.h"

namespace records = vilo::core::records;

VILO_ENCODING_REGISTER(records::BillLineSnap)
