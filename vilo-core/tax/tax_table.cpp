// The tax readers.

#include "vilo-core/tax/tax_table.h"

#include <utility>

#include "vilo-store/read_rows.h"
#include "vilo-types/encoding/codec.h"
#include "vilo-types/try.h"
#include "vilo-types/unicode_space.h"

namespace vilo::core::tax {

namespace {

using engine::CoreError;

std::expected<std::vector<types::Id>, CoreError> rate_ids_of(std::string_view json) {
    return VILO_TRY(types::encoding::from_json_text<std::vector<types::Id>>(json));
}

std::expected<TaxClassDetail, CoreError> class_detail_of(const store::Statement& row) {
    return TaxClassDetail{VILO_TRY(row.column_value<types::Id>(0)),
                          VILO_TRY(row.column_value<std::string>(1)),
                          VILO_TRY(row.column_value<bool>(2)),
                          VILO_TRY(rate_ids_of(VILO_TRY(row.column_value<std::string_view>(3))))};
}

}  // namespace

std::string_view tax_kind_column(TaxKind kind) {
    switch (kind) {
        case TaxKind::Zero:
            return "zero";
        case TaxKind::Exempt:
            return "exempt";
        case TaxKind::Standard:
            break;
    }
    return "standard";
}

TaxKind tax_kind_of(std::string_view column) {
    if (column == "zero") {
        return TaxKind::Zero;
    }
    if (column == "exempt") {
        return TaxKind::Exempt;
    }
    return TaxKind::Standard;
}

std::expected<TaxTable, CoreError> load_tax_table(store::Connection& connection) {
    std::unordered_map<types::Id, TaxRate, IdHash> rates;
    auto statement =
        VILO_TRY(connection.prepare("SELECT id, name, rate, kind FROM tax_rates WHERE active = 1"));
    VILO_TRY(statement.bind_all());
    VILO_TRY(
        statement.for_each_row([&](const store::Statement& row) -> std::expected<void, CoreError> {
            TaxRate rate{VILO_TRY(row.column_value<types::Id>(0)),
                         VILO_TRY(row.column_value<std::string>(1)),
                         VILO_TRY(row.column_value<types::Rate>(2)),
                         tax_kind_of(VILO_TRY(row.column_value<std::string_view>(3)))};
            const types::Id id = rate.id;
            rates.insert_or_assign(id, std::move(rate));
            return {};
        }));

    TaxTable table;
    auto classes =
        VILO_TRY(connection.prepare("SELECT id, rate_ids_json FROM tax_classes WHERE active = 1"));
    VILO_TRY(classes.bind_all());
    VILO_TRY(
        classes.for_each_row([&](const store::Statement& row) -> std::expected<void, CoreError> {
            std::vector<TaxRate> listed;
            for (const types::Id& rate_id :
                 VILO_TRY(rate_ids_of(VILO_TRY(row.column_value<std::string_view>(1))))) {
                if (const auto found = rates.find(rate_id); found != rates.end()) {
                    listed.push_back(found->second);
                }
            }
            if (!listed.empty()) {
                table.insert_or_assign(VILO_TRY(row.column_value<types::Id>(0)), std::move(listed));
            }
            return {};
        }));
    return table;
}

std::expected<std::optional<types::Id>, CoreError> find_tax_class_by_name(
    store::Connection& connection, std::string_view name) {
    return VILO_TRY(connection.query_value<types::Id>(
        "SELECT id FROM tax_classes WHERE lower(name) = lower(?1) AND active = 1",
        types::trim_unicode_space(name)));
}

std::expected<std::vector<records::TaxRate>, CoreError> list_tax_rates(
    store::Connection& connection) {
    return store::read_rows<CoreError>(
        connection, "SELECT id, name, rate, kind, active FROM tax_rates ORDER BY name, id",
        [](const store::Statement& row) -> std::expected<records::TaxRate, CoreError> {
            return records::TaxRate{VILO_TRY(row.column_value<types::Id>(0)),
                                    VILO_TRY(row.column_value<std::string>(1)),
                                    VILO_TRY(row.column_value<types::Rate>(2)),
                                    tax_kind_of(VILO_TRY(row.column_value<std::string_view>(3))),
                                    VILO_TRY(row.column_value<bool>(4))};
        });
}

std::expected<std::vector<TaxClassRow>, CoreError> list_tax_classes(store::Connection& connection) {
    return store::read_rows<CoreError>(
        connection, "SELECT id, name, active FROM tax_classes ORDER BY sort, name",
        [](const store::Statement& row) -> std::expected<TaxClassRow, CoreError> {
            return TaxClassRow{VILO_TRY(row.column_value<types::Id>(0)),
                               VILO_TRY(row.column_value<std::string>(1)),
                               VILO_TRY(row.column_value<bool>(2))};
        });
}

std::expected<std::vector<TaxClassDetail>, CoreError> list_tax_class_details(
    store::Connection& connection) {
    return store::read_rows<CoreError>(
        connection, "SELECT id, name, active, rate_ids_json FROM tax_classes ORDER BY sort, name",
        class_detail_of);
}

std::expected<std::optional<types::Id>, CoreError> find_equivalent_tax_rate(
    store::Connection& connection, TaxKind kind, types::Rate rate, const types::Id& other_than) {
    return VILO_TRY(connection.query_value<types::Id>(
        "SELECT id FROM tax_rates WHERE active = 1 AND kind = ?1 AND rate = ?2 AND id != ?3 "
        "ORDER BY name, id LIMIT 1",
        tax_kind_column(kind), rate, other_than));
}

}  // namespace vilo::core::tax
