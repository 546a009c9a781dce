// The encodings of the business and device identity records.
#include "vilo-core/records/identity_records.h"

#include "vilo-types/encoding/codec.h"

namespace records = vilo::core::records;

VILO_ENCODING_INSTANTIATE(records::BusinessCreated)
VILO_ENCODING_INSTANTIATE(records::DeviceAdmitted)
VILO_ENCODING_INSTANTIATE(records::DeviceRevoked)
VILO_ENCODING_INSTANTIATE(records::DeviceRetired)
VILO_ENCODING_INSTANTIATE(records::DeviceWipeRequested)
VILO_ENCODING_INSTANTIATE(records::DeviceRenamed)
