// The encodings of the setting, company and setup records, and the versioned company reader.
#include "vilo-core/records/admin_records.h"

#include <utility>

#include "vilo-types/encoding/registration.h"

namespace records = vilo::core::records;

VILO_ENCODING_REGISTER(records::SettingSet)
VILO_ENCODING_REGISTER(records::CompanyFields)
VILO_ENCODING_REGISTER_VERSIONED(records::CompanyUpdated, records::CompanyUpdatedV1,
                                 records::upgrade_company_updated)
VILO_ENCODING_REGISTER(records::SetupCompleted)

namespace vilo::core::records {

CompanyUpdated upgrade_company_updated(CompanyUpdatedV1 v1) {
    return types::encoding::upgrade_by_name<CompanyUpdated>(std::move(v1));
}

types::encoding::Result<CompanyUpdated> read_company_updated(std::uint16_t version,
                                                             types::encoding::ByteView bytes) {
    return types::encoding::read_payload_v2<CompanyUpdated, CompanyUpdatedV1>(
        kCompanyUpdatedKind, version, bytes, upgrade_company_updated);
}

types::encoding::Result<nlohmann::ordered_json> describe_company_updated(
    std::uint16_t version, types::encoding::ByteView bytes) {
    return types::encoding::describe_payload_v2<CompanyUpdated, CompanyUpdatedV1>(
        kCompanyUpdatedKind, version, bytes, upgrade_company_updated);
}

}  // namespace vilo::core::records
