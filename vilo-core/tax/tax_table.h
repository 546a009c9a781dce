// Reading the tax rates and classes: the tax table of the calculation, the lists of the admin
// tax screen and the class pickers, and the lookups of the item import and the presets.
//
// Every reader is plain reads on the caller's connection (the reader thread's, or a command's
// inside its transaction, where it also sees that transaction's writes); none opens a
// transaction. A stored id that is not 16 bytes, a `rate_ids_json` that is not a JSON array
// of Id texts, or a failing statement fails the whole read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "vilo-core/engine/core_error.h"
#include "vilo-core/records/tax_records.h"
#include "vilo-store/connection.h"
#include "vilo-types/id.h"
#include "vilo-types/rate.h"

namespace vilo::core::tax {

// Standard (the only kind whose rate may be above 0), zero-rated or exempt.
using TaxKind = records::TaxRateKind;

// The `kind` column's text: "standard", "zero" or "exempt".
std::string_view tax_kind_column(TaxKind kind);
// "zero" and "exempt" read as themselves, any other text as standard.
TaxKind tax_kind_of(std::string_view column);

struct TaxRate {
    types::Id id;
    std::string name;
    types::Rate rate;  // millionths: 1,000,000 is 100 %
    TaxKind kind = TaxKind::Standard;

    friend bool operator==(const TaxRate&, const TaxRate&) = default;
};

struct IdHash {
    std::size_t operator()(const types::Id& id) const {
        const types::Uint128 v = id.value();
        return std::hash<std::uint64_t>{}(static_cast<std::uint64_t>(v) ^
                                          static_cast<std::uint64_t>(v >> 64) * 0x9E3779B97F4A7C15);
    }
};

// Each active class that lists at least one active rate, with those rates in the class's
// order; any other class id is not in the table.
using TaxTable = std::unordered_map<types::Id, std::vector<TaxRate>, IdHash>;

std::expected<TaxTable, engine::CoreError> load_tax_table(store::Connection& connection);

// The active class whose name, trimmed, equals `name` trimmed, ignoring the case of the
// letters A to Z only; the first one found.
std::expected<std::optional<types::Id>, engine::CoreError> find_tax_class_by_name(
    store::Connection& connection, std::string_view name);

// Every rate, retired ones included, by name then id: each row as the operation that wrote it
// carries it.
std::expected<std::vector<records::TaxRate>, engine::CoreError> list_tax_rates(
    store::Connection& connection);

struct TaxClassRow {
    types::Id id;
    std::string name;
    bool active = true;

    friend bool operator==(const TaxClassRow&, const TaxClassRow&) = default;
};

struct TaxClassDetail {
    types::Id id;
    std::string name;
    bool active = true;
    // As stored, whether or not each names an active rate.
    std::vector<types::Id> rate_ids;

    friend bool operator==(const TaxClassDetail&, const TaxClassDetail&) = default;
};

// Every class by list position then name.
std::expected<std::vector<TaxClassRow>, engine::CoreError> list_tax_classes(
    store::Connection& connection);
std::expected<std::vector<TaxClassDetail>, engine::CoreError> list_tax_class_details(
    store::Connection& connection);

// Another active rate (id other than `other_than`) of the same kind and rate, the first by
// name then id.
std::expected<std::optional<types::Id>, engine::CoreError> find_equivalent_tax_rate(
    store::Connection& connection, TaxKind kind, types::Rate rate, const types::Id& other_than);

}  // namespace vilo::core::tax
