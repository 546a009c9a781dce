// Numbering series: the stored formats, the running numbers of each PC, and allocation.
//
// `numbering_formats` holds the business-wide format of a series (device id X'') and the
// formats of single PCs; `number_series` the next running number of one PC in one series
// and period (a missing row means 1). A number is allocated inside the engine write of the
// command that needs it, under its "BEGIN IMMEDIATE" transaction, so two commands on one
// PC never read the same `next_seq`; `next_seq` is only ever raised, so a number once used
// is never handed out again by that PC in that period, whatever arrives later. The
// projections of numbered records raise the issuing PC's series past every number they
// carry (`bump_number_series`), so a restored or rebuilt PC continues after them.
//
// Migration step "numbering" 1 creates both tables; the component name and its version
// belong to the database format.
#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "vilo-core/adm_company/company_profile.h"
#include "vilo-core/engine/core_error.h"
#include "vilo-core/numbering/number_format.h"
#include "vilo-core/records/number_format_set.h"
#include "vilo-core/sys/devices.h"
#include "vilo-store/connection.h"
#include "vilo-store/migrations.h"
#include "vilo-store/transaction.h"
#include "vilo-types/device_id.h"

namespace vilo::core::numbering {

inline constexpr std::string_view kNumberingComponent = "numbering";

std::vector<store::Migration> numbering_migrations();

struct AllocatedNumber {
    std::string series_key;
    // The rendered number, as people see it.
    std::string number;
    std::string period_key;
    std::uint64_t sequence = 0;

    friend bool operator==(const AllocatedNumber&, const AllocatedNumber&) = default;
};

// This PC's own format of the series, else the business-wide one, else the built-in one.
std::expected<NumberFormat, CoreError> load_number_format(store::Connection& connection,
                                                          std::string_view series_key,
                                                          const types::DeviceId& device_id);

// The number `device_id` would issue next with `format`, without writing anything. A PC
// without a `devices` row cannot number ("this PC is not paired with the business").
std::expected<AllocatedNumber, CoreError> peek_document_number(
    store::Connection& connection, std::string_view series_key, const types::DeviceId& device_id,
    const NumberFormat& format, std::int32_t year, std::uint32_t month,
    std::uint32_t fy_start_month);

// The stored format, checked (a stored format that no longer validates fails), then peeked.
std::expected<AllocatedNumber, CoreError> next_document_number(
    store::Connection& connection, std::string_view series_key, const types::DeviceId& device_id,
    std::int32_t year, std::uint32_t month, std::uint32_t fy_start_month);

// Takes the next number and moves the series past it, inside the caller's engine write.
std::expected<AllocatedNumber, CoreError> allocate_document_number(
    engine::WriteContext& ctx, std::string_view series_key, const types::DeviceId& device_id,
    std::int32_t year, std::uint32_t month, std::uint32_t fy_start_month);

// Takes the next running number of a series that never restarts (automatic item codes,
// internal barcodes): always in the empty period, whatever restart rule a stored format of
// the series names, so a PC restored or rebuilt can never give out one of its numbers again.
// A PC without a `devices` row cannot number ("this PC is not paired with the business").
std::expected<std::uint64_t, CoreError> allocate_running_number(engine::WriteContext& ctx,
                                                                std::string_view series_key,
                                                                const types::DeviceId& device_id);

// Raises the PC's series in the period to at least `sequence` + 1 (never lowers it).
std::expected<void, CoreError> bump_number_series(engine::WriteContext& ctx,
                                                  std::string_view series_key,
                                                  const types::DeviceId& device_id,
                                                  std::string_view period_key,
                                                  std::uint64_t sequence);

// Whether the change would alter the restart rule of a PC that has already issued numbers
// in the series (a new rule would start again at 1 and repeat them). A new prefix that the
// new format shows starts numbers that cannot repeat the old ones.
std::expected<bool, CoreError> reset_rule_locked(store::Connection& connection,
                                                 const records::NumberFormatSet& change);

// The number the format editor shows for a format not yet saved.
std::expected<std::string, CoreError> preview_document_number(
    store::Connection& connection, std::string_view series_key, const types::DeviceId& device_id,
    const NumberFormat& format, std::int32_t year, std::uint32_t month,
    std::uint32_t fy_start_month);

struct DeviceNumberFormat {
    types::DeviceId device_id;
    NumberFormat format;

    friend bool operator==(const DeviceNumberFormat&, const DeviceNumberFormat&) = default;
};

struct DeviceNumberPreview {
    types::DeviceId device_id;
    // Empty when the PC cannot number in the series now.
    std::optional<std::string> next_number;

    friend bool operator==(const DeviceNumberPreview&, const DeviceNumberPreview&) = default;
};

struct SeriesNumbering {
    std::string series_key;
    // The business-wide format (the built-in one while none is stored).
    NumberFormat business;
    // The formats of single PCs, by device id.
    std::vector<DeviceNumberFormat> overrides;
    // One per PC, in the order of `devices`.
    std::vector<DeviceNumberPreview> previews;

    friend bool operator==(const SeriesNumbering&, const SeriesNumbering&) = default;
};

struct NumberingFormats {
    adm_company::CompanyProfile company;
    std::vector<sys::DeviceRecord> devices;
    // The thirty series in the company profile's order.
    std::vector<SeriesNumbering> series;
};

// What the company profile screen shows of numbering, previews taken for `year`/`month`.
std::expected<NumberingFormats, CoreError> load_numbering_formats(store::Connection& connection,
                                                                  std::int32_t year,
                                                                  std::uint32_t month);

}  // namespace vilo::core::numbering
