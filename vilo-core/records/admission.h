// This PC's admission to a business, as the sync service keeps it.
//
// Stored as a JSON object under the PC-local setting "sync.admission" once the PC has joined
// a business (or founded one): the business, this PC's DeviceId and its device code, and the
// business root key's signature that admitted it. A PC holding it may sync before its own
// first-run setup has completed.
#pragma once

#include <string>
#include <string_view>

#include "vilo-core/records/identity_records.h"
#include "vilo-types/device_id.h"
#include "vilo-types/encoding/record.h"
#include "vilo-types/id.h"

namespace vilo::core::records {

inline constexpr std::string_view kAdmissionSetting = "sync.admission";

struct Admission {
    types::Id business_id;
    types::DeviceId device_id;
    std::string code;
    RootSignature root_sig{};
    VILO_RECORD(Admission, business_id, device_id, code, root_sig)
};

}  // namespace vilo::core::records
