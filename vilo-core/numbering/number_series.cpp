// Numbering series storage, allocation and the format checks that need the database.

#include "vilo-core/numbering/number_series.h"

#include <limits>
#include <utility>

#include "vilo-store/read_rows.h"
#include "vilo-types/try.h"

namespace vilo::core::numbering {

namespace {

constexpr std::string_view kNumberingV1 = R"sql(
CREATE TABLE numbering_formats (
    series_key TEXT NOT NULL,
    device_id BLOB NOT NULL,
    prefix TEXT NOT NULL,
    format TEXT NOT NULL,
    reset_rule TEXT NOT NULL CHECK (reset_rule IN ('never','yearly','monthly')),
    hlc BLOB NOT NULL,
    PRIMARY KEY (series_key, device_id)
);
CREATE TABLE number_series (
    series_key TEXT NOT NULL,
    device_id BLOB NOT NULL,
    period_key TEXT NOT NULL,
    next_seq INTEGER NOT NULL,
    PRIMARY KEY (series_key, device_id, period_key)
);
)sql";

constexpr std::string_view kRaiseSeries =
    "INSERT INTO number_series(series_key, device_id, period_key, next_seq) "
    "VALUES (?1, ?2, ?3, ?4) ON CONFLICT(series_key, device_id, period_key) "
    "DO UPDATE SET next_seq = MAX(next_seq, excluded.next_seq)";

std::expected<NumberFormat, CoreError> format_from_row(const store::Statement& row, int first) {
    NumberFormat format;
    format.prefix = VILO_TRY(row.column_value<std::string>(first));
    format.format = VILO_TRY(row.column_value<std::string>(first + 1));
    format.reset_rule = reset_rule_from_word(VILO_TRY(row.column_value<std::string>(first + 2)));
    return format;
}

std::expected<void, CoreError> raise_series(store::Connection& connection,
                                            std::string_view series_key,
                                            const types::DeviceId& device_id,
                                            std::string_view period_key, std::uint64_t sequence) {
    // next_seq is a signed 64-bit column; a sequence at its end has no successor to store.
    if (sequence >= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
        return std::unexpected(CoreError(types::ValueError::overflow()));
    }
    VILO_TRY(connection.execute(kRaiseSeries, series_key, device_id, period_key,
                                static_cast<std::int64_t>(sequence + 1)));
    return {};
}

// The sequence the PC's next number in the period takes.
std::expected<std::uint64_t, CoreError> stored_next_sequence(store::Connection& connection,
                                                             std::string_view series_key,
                                                             const types::DeviceId& device_id,
                                                             std::string_view period) {
    const auto stored = VILO_TRY(connection.query_value<std::int64_t>(
        "SELECT next_seq FROM number_series WHERE series_key = ?1 AND device_id = ?2 "
        "AND period_key = ?3",
        series_key, device_id, period));
    // Rows are only ever written past a used number, so anything below 1 means none used.
    return stored && *stored > 1 ? static_cast<std::uint64_t>(*stored) : 1;
}

}  // namespace

std::vector<store::Migration> numbering_migrations() {
    return {store::Migration{std::string(kNumberingComponent), 1, std::string(kNumberingV1)}};
}

std::expected<NumberFormat, CoreError> load_number_format(store::Connection& connection,
                                                          std::string_view series_key,
                                                          const types::DeviceId& device_id) {
    auto stored = VILO_TRY(store::first_row<engine::CoreError>(
        connection,
        "SELECT prefix, format, reset_rule FROM numbering_formats WHERE series_key = ?1 "
        "AND (device_id = ?2 OR device_id = X'') ORDER BY length(device_id) DESC LIMIT 1",
        [](const store::Statement& row) { return format_from_row(row, 0); }, series_key,
        device_id));
    if (!stored) {
        return builtin_number_format(series_key);
    }
    return std::move(*stored);
}

std::expected<AllocatedNumber, CoreError> peek_document_number(
    store::Connection& connection, std::string_view series_key, const types::DeviceId& device_id,
    const NumberFormat& format, std::int32_t year, std::uint32_t month,
    std::uint32_t fy_start_month) {
    const auto device = VILO_TRY(sys::get_device(connection, device_id));
    if (!device) {
        return std::unexpected(CoreError::validation("this PC is not paired with the business"));
    }
    if (month < 1 || month > 12) {
        return std::unexpected(CoreError::validation("month must be 1-12"));
    }
    std::string period = period_key(format.reset_rule, year, month, fy_start_month);
    const std::uint64_t sequence =
        VILO_TRY(stored_next_sequence(connection, series_key, device_id, period));
    std::string number = VILO_TRY(render_number_format(
        format.format, format.prefix, device->code, sequence,
        numbering_year(format.reset_rule, year, month, fy_start_month), month));
    return AllocatedNumber{std::string(series_key), std::move(number), std::move(period), sequence};
}

std::expected<AllocatedNumber, CoreError> next_document_number(
    store::Connection& connection, std::string_view series_key, const types::DeviceId& device_id,
    std::int32_t year, std::uint32_t month, std::uint32_t fy_start_month) {
    const NumberFormat format = VILO_TRY(load_number_format(connection, series_key, device_id));
    VILO_TRY(validate_number_format(format.format, format.reset_rule));
    return peek_document_number(connection, series_key, device_id, format, year, month,
                                fy_start_month);
}

std::expected<AllocatedNumber, CoreError> allocate_document_number(
    engine::WriteContext& ctx, std::string_view series_key, const types::DeviceId& device_id,
    std::int32_t year, std::uint32_t month, std::uint32_t fy_start_month) {
    store::Connection& connection = ctx.connection();
    AllocatedNumber allocated = VILO_TRY(
        next_document_number(connection, series_key, device_id, year, month, fy_start_month));
    VILO_TRY(
        raise_series(connection, series_key, device_id, allocated.period_key, allocated.sequence));
    return allocated;
}

std::expected<std::uint64_t, CoreError> allocate_running_number(engine::WriteContext& ctx,
                                                                std::string_view series_key,
                                                                const types::DeviceId& device_id) {
    store::Connection& connection = ctx.connection();
    if (!VILO_TRY(sys::get_device(connection, device_id))) {
        return std::unexpected(CoreError::validation("this PC is not paired with the business"));
    }
    const std::uint64_t sequence =
        VILO_TRY(stored_next_sequence(connection, series_key, device_id, ""));
    VILO_TRY(raise_series(connection, series_key, device_id, "", sequence));
    return sequence;
}

std::expected<void, CoreError> bump_number_series(engine::WriteContext& ctx,
                                                  std::string_view series_key,
                                                  const types::DeviceId& device_id,
                                                  std::string_view period_key,
                                                  std::uint64_t sequence) {
    return raise_series(ctx.connection(), series_key, device_id, period_key, sequence);
}

std::expected<bool, CoreError> reset_rule_locked(store::Connection& connection,
                                                 const records::NumberFormatSet& change) {
    const auto issuing = VILO_TRY(store::read_rows<engine::CoreError>(
        connection,
        "SELECT DISTINCT device_id FROM number_series WHERE series_key = ?1 AND next_seq > 1",
        [](const store::Statement& row) -> std::expected<types::DeviceId, CoreError> {
            return VILO_TRY(types::device_id_from_blob(
                VILO_TRY(row.column_value<std::vector<std::uint8_t>>(0))));
        },
        change.series_key));
    const bool shows_prefix = change.format.find("{PREFIX}") != std::string::npos;
    for (const types::DeviceId& device : issuing) {
        bool affected = change.device_id == device;
        if (!change.device_id) {
            const auto own = VILO_TRY(connection.query_value<std::int64_t>(
                "SELECT 1 FROM numbering_formats WHERE series_key = ?1 AND device_id = ?2",
                change.series_key, device));
            affected = !own.has_value();
        }
        if (!affected) {
            continue;
        }
        const NumberFormat current =
            VILO_TRY(load_number_format(connection, change.series_key, device));
        if (change.reset_rule == current.reset_rule) {
            continue;
        }
        if (change.prefix == current.prefix || !shows_prefix) {
            return true;
        }
    }
    return false;
}

std::expected<std::string, CoreError> preview_document_number(
    store::Connection& connection, std::string_view series_key, const types::DeviceId& device_id,
    const NumberFormat& format, std::int32_t year, std::uint32_t month,
    std::uint32_t fy_start_month) {
    VILO_TRY(check_number_prefix(format.prefix));
    VILO_TRY(validate_number_format(format.format, format.reset_rule));
    AllocatedNumber peeked = VILO_TRY(peek_document_number(connection, series_key, device_id,
                                                           format, year, month, fy_start_month));
    return std::move(peeked.number);
}

std::expected<NumberingFormats, CoreError> load_numbering_formats(store::Connection& connection,
                                                                  std::int32_t year,
                                                                  std::uint32_t month) {
    NumberingFormats out;
    out.company = VILO_TRY(adm_company::load_company_profile(connection));
    out.devices = VILO_TRY(sys::list_devices(connection));
    for (const SeriesDefault& defaults : kSeriesDefaults) {
        SeriesNumbering series;
        series.series_key = std::string(defaults.series_key);
        series.business = builtin_number_format(defaults.series_key);
        struct StoredFormat {
            std::vector<std::uint8_t> device_id;
            NumberFormat format;
        };
        const auto stored = VILO_TRY(store::read_rows<engine::CoreError>(
            connection,
            "SELECT device_id, prefix, format, reset_rule FROM numbering_formats "
            "WHERE series_key = ?1 ORDER BY device_id",
            [](const store::Statement& row) -> std::expected<StoredFormat, CoreError> {
                return StoredFormat{VILO_TRY(row.column_value<std::vector<std::uint8_t>>(0)),
                                    VILO_TRY(format_from_row(row, 1))};
            },
            defaults.series_key));
        for (const StoredFormat& row : stored) {
            if (row.device_id.empty()) {
                series.business = row.format;
                continue;
            }
            const types::DeviceId device = VILO_TRY(types::device_id_from_blob(row.device_id));
            series.overrides.push_back(DeviceNumberFormat{device, row.format});
        }
        // The PC's format is its own or the business's, both in hand; only the series row is
        // read per PC. A format or month that cannot number leaves the preview empty, while a
        // failed read fails the whole screen rather than pass for "cannot number".
        const std::uint32_t fy_start_month = out.company.fy_start_month;
        for (const sys::DeviceRecord& device : out.devices) {
            const NumberFormat* format = &series.business;
            for (const DeviceNumberFormat& own : series.overrides) {
                if (own.device_id == device.device_id) {
                    format = &own.format;
                }
            }
            std::optional<std::string> preview;
            if (month >= 1 && month <= 12 &&
                validate_number_format(format->format, format->reset_rule)) {
                const std::string period =
                    period_key(format->reset_rule, year, month, fy_start_month);
                const std::uint64_t sequence = VILO_TRY(stored_next_sequence(
                    connection, defaults.series_key, device.device_id, period));
                auto number = render_number_format(
                    format->format, format->prefix, device.code, sequence,
                    numbering_year(format->reset_rule, year, month, fy_start_month), month);
                if (number) {
                    preview = std::move(*number);
                }
            }
            series.previews.push_back(DeviceNumberPreview{device.device_id, std::move(preview)});
        }
        out.series.push_back(std::move(series));
    }
    return out;
}

}  // namespace vilo::core::numbering
