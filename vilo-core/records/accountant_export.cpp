// The encodings of the accountant export record, its versioned reader and its column values.
#include "vilo-core/records/accountant_export.h"

#include <utility>

#include "vilo-core/records/enum_column.h"
#include "vilo-types/encoding/registration.h"

namespace vilo::core::records {

std::string_view export_format_column(ExportFormat format) {
    return snake_case_column(format, "export format out of range");
}

std::string_view export_target_column(ExportTarget target) {
    return snake_case_column(target, "export target out of range");
}

std::string_view export_granularity_column(ExportGranularity granularity) {
    return snake_case_column(granularity, "export granularity out of range");
}

AccountantExport upgrade_export(AccountantExportV1 old) {
    return types::encoding::upgrade_by_name<AccountantExport>(std::move(old));
}

types::encoding::Result<AccountantExport> read_accountant_export(std::uint16_t version,
                                                                 types::encoding::ByteView bytes) {
    return types::encoding::read_payload_v2<AccountantExport, AccountantExportV1>(
        kExportCreatedKind, version, bytes, upgrade_export);
}

types::encoding::Result<nlohmann::ordered_json> describe_accountant_export(
    std::uint16_t version, types::encoding::ByteView bytes) {
    return types::encoding::describe_payload_v2<AccountantExport, AccountantExportV1>(
        kExportCreatedKind, version, bytes, upgrade_export);
}

}  // namespace vilo::core::records

namespace records = vilo::core::records;

VILO_ENCODING_REGISTER(records::ExportFile)
VILO_ENCODING_REGISTER(std::vector<records::ExportFile>)
VILO_ENCODING_REGISTER_VERSIONED(records::AccountantExport, records::AccountantExportV1,
                                 records::upgrade_export)
