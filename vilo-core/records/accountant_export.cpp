// The encodings of the accountant export record, its versioned reader and its column values.
#include "vilo-core/records/accountant_export.h"

#include "vilo-types/encoding/codec.h"
#include "vilo-types/fatal.h"

namespace vilo::core::records {

std::string_view export_format_column(ExportFormat format) {
    switch (format) {
        case ExportFormat::Xlsx:
            return "xlsx";
        case ExportFormat::Csv:
            return "csv";
        case ExportFormat::Xml:
            return "xml";
    }
    types::fatal("export format out of range");
}

std::string_view export_target_column(ExportTarget target) {
    switch (target) {
        case ExportTarget::Bundle:
            return "bundle";
        case ExportTarget::Tally:
            return "tally";
        case ExportTarget::Qbo:
            return "qbo";
        case ExportTarget::Xero:
            return "xero";
        case ExportTarget::GenericCsv:
            return "generic_csv";
    }
    types::fatal("export target out of range");
}

std::string_view export_granularity_column(ExportGranularity granularity) {
    switch (granularity) {
        case ExportGranularity::PerDocument:
            return "per_document";
        case ExportGranularity::DailySummary:
            return "daily_summary";
        case ExportGranularity::PosDaily:
            return "pos_daily";
    }
    types::fatal("export granularity out of range");
}

AccountantExport upgrade_export(AccountantExportV1 old) {
    return AccountantExport{old.id,
                            std::move(old.period_from),
                            std::move(old.period_to),
                            old.format,
                            std::move(old.blob),
                            old.size,
                            std::move(old.contents),
                            std::move(old.months),
                            ExportTarget::Bundle,
                            ExportGranularity::PerDocument};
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

types::encoding::Result<std::string> export_contents_json(const std::vector<ExportFile>& files) {
    return types::encoding::to_json_text(files);
}

types::encoding::Result<std::string> export_months_json(const std::vector<ExportMonth>& months) {
    return types::encoding::to_json_text(months);
}

}  // namespace vilo::core::records

namespace records = vilo::core::records;

VILO_ENCODING_INSTANTIATE(records::ExportFile)
VILO_ENCODING_INSTANTIATE(std::vector<records::ExportFile>)
VILO_ENCODING_INSTANTIATE(records::AccountantExport)
VILO_ENCODING_INSTANTIATE(records::AccountantExportV1)
