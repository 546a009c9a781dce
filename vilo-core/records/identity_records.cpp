// The encodings of the business and device identity records.
#include "vilo-core/records/identity_records.h"

#include "vilo-types/encoding/registration.h"

namespace records = vilo::core::records;

VILO_ENCODING_REGISTER(records::BusinessCreated)
VILO_ENCODING_REGISTER(records::DeviceAdmitted)
VILO_ENCODING_REGISTER(records::DeviceRevoked)
VILO_ENCODING_REGISTER(records::DeviceRetired)
VILO_ENCODING_REGISTER(records::DeviceWipeRequested)
VILO_ENCODING_REGISTER(records::DeviceRenamed)
