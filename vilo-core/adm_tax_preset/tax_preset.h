// Tax presets and the company's tax settings: the two commands of the admin tax screen and
// the reader behind its form.
//
// A preset writes a ready set of rates and fills the three built-in classes with them, as
// ordinary rate, class and setting operations, so it replicates like any other change. Its
// Ids are fixed numbers, the same on every PC, so applying a preset on two PCs writes the
// same rows. A rate of the preset that an active rate of another Id already matches (same
// kind and rate) is not written again: its classes point at the existing rate instead.
//
// The tax settings are business settings; saving them writes one setting operation for each
// field that differs from what is stored (or from its default), in a fixed order, and nothing
// when nothing changed.
#pragma once

#include <cstdint>
#include <expected>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "vilo-core/engine/core_error.h"
#include "vilo-core/engine/engine.h"
#include "vilo-core/perm/actor.h"
#include "vilo-core/tax/tax_table.h"
#include "vilo-store/connection.h"
#include "vilo-types/id.h"

namespace vilo::core::adm_tax_preset {

struct PresetRate {
    std::string_view name;
    types::Id id;
    std::int64_t rate = 0;  // millionths
    tax::TaxKind kind = tax::TaxKind::Standard;
};

struct PresetClass {
    std::string_view name;
    types::Id id;
    types::Id rate_id;  // the class's one rate
};

struct TaxPreset {
    std::string_view key;    // "generic" or "lk"
    std::string_view label;  // the message key of its label
    std::span<const PresetRate> rates;
    std::span<const PresetClass> classes;
};

std::span<const TaxPreset> tax_presets();

// The preset whose key equals `key` exactly ("adm-err-preset" otherwise, before the
// transaction), then in one engine write: "adm.tax.edit" (`Forbidden`), at most three rate
// operations, three class operations and the setting "tax.preset", in that order. The
// lookups of equivalent rates see the rows as they were before the command.
std::expected<void, engine::CoreError> apply_tax_preset(engine::Engine& engine,
                                                        store::Connection& connection,
                                                        const perm::Actor& actor,
                                                        std::string_view key);

struct DocumentSettings {
    std::string tax_number;
    std::string rounding_mode;     // "per_line" or "per_document"
    std::string invoice_template;  // "a4" or "a5"
    bool registered = false;
    bool prices_include_tax = false;
    bool return_tax_added = true;

    friend bool operator==(const DocumentSettings&, const DocumentSettings&) = default;
};

// The tax settings as stored, each absent one by its default: not registered, the tax number
// the first text value of the company's tax ids (else empty), prices without tax, rounding
// per line, A4 invoices, and tax added on supplier returns unless "pur.return_tax" is exactly
// "none".
std::expected<DocumentSettings, engine::CoreError> load_document_settings(
    store::Connection& connection);

// The tax number trimmed; registered with an empty number fails with "adm-err-tax-number"
// before the transaction. In one engine write: "adm.tax.edit" (`Forbidden`), then one
// setting operation per changed field in the order tax.registered, tax.number,
// tax.prices_include_tax, tax.rounding_mode, sal.template.invoice, pur.return_tax ("add" or
// "none"), each checked against the settings catalogue.
std::expected<void, engine::CoreError> save_tax_settings(engine::Engine& engine,
                                                         store::Connection& connection,
                                                         const perm::Actor& actor,
                                                         const DocumentSettings& settings);

}  // namespace vilo::core::adm_tax_preset
