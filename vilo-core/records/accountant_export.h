// The payload of `acc.export.created`: an export made for the business's accountant.
//
// It says which period the export covers, its file format and stored file, the files inside
// it with their row counts, the state of each month of the books that went into it, the
// accounting package it targets and how finely documents are summarised. Every PC applies it
// into `accountant_exports`, where the enums are kept as their column values (lower case,
// "generic_csv") while JSON writes their names ("GenericCsv"), and the two lists as compact
// JSON text. The kind is at payload version 2; version 1 payloads written by older PCs lack
// the last two fields.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "vilo-core/records/export_month.h"
#include "vilo-types/encoding/error.h"
#include "vilo-types/encoding/record.h"
#include "vilo-types/id.h"

namespace vilo::core::records {

inline constexpr std::string_view kExportCreatedKind = "acc.export.created";
inline constexpr std::uint16_t kExportCreatedVersion = 2;

VILO_ENUM(ExportFormat, Xlsx, Csv, Xml)
VILO_ENUM(ExportTarget, Bundle, Tally, Qbo, Xero, GenericCsv)
VILO_ENUM(ExportGranularity, PerDocument, DailySummary, PosDaily)

// The values of the `format`, `target` and `granularity` columns.
std::string_view export_format_column(ExportFormat format);
std::string_view export_target_column(ExportTarget target);
std::string_view export_granularity_column(ExportGranularity granularity);

struct ExportFile {
    std::string name;        // the file's name inside the export
    std::uint32_t rows = 0;  // its data rows
    VILO_RECORD(ExportFile, name, rows)
};

struct AccountantExport {
    types::Id id;
    std::string period_from;
    std::string period_to;
    ExportFormat format = ExportFormat::Xlsx;
    std::vector<std::uint8_t> blob;  // the reference to the stored export file
    std::uint64_t size = 0;          // the export file's size in bytes
    std::vector<ExportFile> contents;
    std::vector<ExportMonth> months;
    ExportTarget target = ExportTarget::Bundle;
    ExportGranularity granularity = ExportGranularity::PerDocument;
    VILO_RECORD(AccountantExport, id, period_from, period_to, format, blob, size, contents, months,
                target, granularity)
};

// The layout of payload version 1: the same fields without `target` and `granularity`.
struct AccountantExportV1 {
    types::Id id;
    std::string period_from;
    std::string period_to;
    ExportFormat format = ExportFormat::Xlsx;
    std::vector<std::uint8_t> blob;
    std::uint64_t size = 0;
    std::vector<ExportFile> contents;
    std::vector<ExportMonth> months;
    VILO_RECORD(AccountantExportV1, id, period_from, period_to, format, blob, size, contents,
                months)
};

// A version-1 export: made for the bundle, one row per document.
AccountantExport upgrade_export(AccountantExportV1 old);

// The payload of an operation of this kind written with schema `version`: version 1 reads
// the earlier layout when it uses every byte, else the current one under the same condition;
// version 0 has no reader. Failures carry the kind.
types::encoding::Result<AccountantExport> read_accountant_export(std::uint16_t version,
                                                                 types::encoding::ByteView bytes);

// The audit description: the JSON tree of the payload read as above.
types::encoding::Result<nlohmann::ordered_json> describe_accountant_export(
    std::uint16_t version, types::encoding::ByteView bytes);

}  // namespace vilo::core::records
