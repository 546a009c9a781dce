// The tax presets, the tax settings reader and the two commands.

#include "vilo-core/adm_tax_preset/tax_preset.h"

#include <nlohmann/json.hpp>

#include <array>
#include <optional>
#include <utility>
#include <variant>

#include "vilo-core/adm_company/company_profile.h"
#include "vilo-core/adm_settings/setting_json.h"
#include "vilo-core/adm_settings/setting_set.h"
#include "vilo-core/engine/engine_write.h"
#include "vilo-core/records/tax_records.h"
#include "vilo-core/stock/stock_defaults.h"
#include "vilo-core/tax/tax_events.h"
#include "vilo-types/try.h"
#include "vilo-types/unicode_space.h"

namespace vilo::core::adm_tax_preset {

namespace {

using engine::CoreError;
using tax::TaxKind;

constexpr std::array<PresetRate, 3> kGenericRates = {
    PresetRate{"Standard rate", types::Id(2101), 0, TaxKind::Standard},
    PresetRate{"Zero rate", types::Id(2102), 0, TaxKind::Zero},
    PresetRate{"Exempt", types::Id(2103), 0, TaxKind::Exempt},
};
constexpr std::array<PresetClass, 3> kGenericClasses = {
    PresetClass{"Standard", types::Id(2001), types::Id(2101)},
    PresetClass{"Zero-rated", types::Id(2002), types::Id(2102)},
    PresetClass{"Exempt", types::Id(2003), types::Id(2103)},
};
constexpr std::array<PresetRate, 3> kLkRates = {
    PresetRate{"VAT 18%", types::Id(2111), 180'000, TaxKind::Standard},
    PresetRate{"Zero rate", types::Id(2112), 0, TaxKind::Zero},
    PresetRate{"Exempt", types::Id(2113), 0, TaxKind::Exempt},
};
constexpr std::array<PresetClass, 3> kLkClasses = {
    PresetClass{"Standard", types::Id(2001), types::Id(2111)},
    PresetClass{"Zero-rated", types::Id(2002), types::Id(2112)},
    PresetClass{"Exempt", types::Id(2003), types::Id(2113)},
};
constexpr std::array<TaxPreset, 2> kPresets = {
    TaxPreset{"generic", "adm-tax-preset-generic", kGenericRates, kGenericClasses},
    TaxPreset{"lk", "adm-tax-preset-lk", kLkRates, kLkClasses},
};

// The value of the first member of the company's tax ids that is a text, or "".
std::string first_tax_id(const std::optional<std::string>& tax_ids_json) {
    if (!tax_ids_json) {
        return {};
    }
    const auto ids = nlohmann::ordered_json::parse(*tax_ids_json, nullptr, false);
    if (!ids.is_object()) {
        return {};
    }
    for (const auto& [name, value] : ids.items()) {
        if (value.is_string()) {
            return value.get<std::string>();
        }
    }
    return {};
}

std::expected<engine::Drafts, CoreError> preset_drafts(store::Connection& connection,
                                                       const TaxPreset& preset) {
    engine::Drafts drafts;
    // The Id each rate of the preset stands for: its own, or the equivalent found.
    std::array<std::pair<types::Id, types::Id>, 3> stands_for{};
    std::size_t mapped = 0;
    for (const PresetRate& spec : preset.rates) {
        const auto equivalent = VILO_TRY(
            tax::find_equivalent_tax_rate(connection, spec.kind, types::Rate(spec.rate), spec.id));
        if (equivalent) {
            stands_for[mapped++] = {spec.id, *equivalent};
            continue;
        }
        drafts.push_back(VILO_TRY(engine::make_draft(
            tax::kTaxRateUpsertedOp, records::TaxRate{spec.id, std::string(spec.name),
                                                      types::Rate(spec.rate), spec.kind, true})));
    }
    for (const PresetClass& spec : preset.classes) {
        types::Id rate_id = spec.rate_id;
        for (std::size_t i = 0; i < mapped; ++i) {
            if (stands_for[i].first == rate_id) {
                rate_id = stands_for[i].second;
            }
        }
        drafts.push_back(VILO_TRY(
            engine::make_draft(tax::kTaxClassUpsertedOp,
                               records::TaxClass{spec.id, std::string(spec.name), {rate_id}})));
    }
    drafts.push_back(VILO_TRY(
        adm_settings::setting_operation("tax.preset", nlohmann::ordered_json(preset.key))));
    return drafts;
}

}  // namespace

std::span<const TaxPreset> tax_presets() {
    return kPresets;
}

std::expected<void, CoreError> apply_tax_preset(engine::Engine& engine,
                                                store::Connection& connection,
                                                const perm::Actor& actor, std::string_view key) {
    const TaxPreset* preset = nullptr;
    for (const TaxPreset& candidate : kPresets) {
        if (candidate.key == key) {
            preset = &candidate;
        }
    }
    if (preset == nullptr) {
        return std::unexpected(CoreError::validation("adm-err-preset"));
    }
    VILO_TRY(engine::engine_write(
        engine, connection, actor.user_id,
        [&](engine::WriteContext& ctx) -> engine::CommandResult<std::monostate> {
            VILO_TRY(tax::require_tax_edit(ctx, actor));
            return std::pair{std::monostate{}, VILO_TRY(preset_drafts(ctx.connection(), *preset))};
        }));
    return {};
}

std::expected<DocumentSettings, CoreError> load_document_settings(store::Connection& connection) {
    using adm_settings::read_setting_json;
    DocumentSettings out;
    out.registered =
        VILO_TRY(read_setting_json<bool>(connection, "tax.registered")).value_or(false);
    auto number = VILO_TRY(read_setting_json<std::string>(connection, "tax.number"));
    if (!number) {
        number = first_tax_id(VILO_TRY(adm_company::load_company_profile(connection)).tax_ids_json);
    }
    out.tax_number = std::move(*number);
    out.prices_include_tax =
        VILO_TRY(read_setting_json<bool>(connection, "tax.prices_include_tax")).value_or(false);
    out.rounding_mode = VILO_TRY(read_setting_json<std::string>(connection, "tax.rounding_mode"))
                            .value_or(std::string(stock::kDefaultTaxRoundingMode));
    out.invoice_template =
        VILO_TRY(read_setting_json<std::string>(connection, "sal.template.invoice"))
            .value_or(std::string(stock::kDefaultInvoiceTemplate));
    out.return_tax_added =
        VILO_TRY(read_setting_json<std::string>(connection, "pur.return_tax")) != "none";
    return out;
}

std::expected<void, CoreError> save_tax_settings(engine::Engine& engine,
                                                 store::Connection& connection,
                                                 const perm::Actor& actor,
                                                 const DocumentSettings& settings) {
    const std::string number(types::trim_unicode_space(settings.tax_number));
    if (number.empty() && settings.registered) {
        return std::unexpected(CoreError::validation("adm-err-tax-number"));
    }
    VILO_TRY(engine::engine_write(
        engine, connection, actor.user_id,
        [&](engine::WriteContext& ctx) -> engine::CommandResult<std::monostate> {
            VILO_TRY(tax::require_tax_edit(ctx, actor));
            const DocumentSettings now = VILO_TRY(load_document_settings(ctx.connection()));
            const std::string_view return_tax = settings.return_tax_added ? "add" : "none";
            engine::Drafts drafts;
            using adm_settings::push_setting_operation_if;
            using Json = nlohmann::ordered_json;
            VILO_TRY(push_setting_operation_if(drafts, settings.registered != now.registered,
                                               "tax.registered", Json(settings.registered)));
            VILO_TRY(push_setting_operation_if(drafts, number != now.tax_number, "tax.number",
                                               Json(number)));
            VILO_TRY(push_setting_operation_if(
                drafts, settings.prices_include_tax != now.prices_include_tax,
                "tax.prices_include_tax", Json(settings.prices_include_tax)));
            VILO_TRY(push_setting_operation_if(drafts, settings.rounding_mode != now.rounding_mode,
                                               "tax.rounding_mode", Json(settings.rounding_mode)));
            VILO_TRY(
                push_setting_operation_if(drafts, settings.invoice_template != now.invoice_template,
                                          "sal.template.invoice", Json(settings.invoice_template)));
            VILO_TRY(push_setting_operation_if(drafts,
                                               settings.return_tax_added != now.return_tax_added,
                                               "pur.return_tax", Json(return_tax)));
            return std::pair{std::monostate{}, std::move(drafts)};
        }));
    return {};
}

}  // namespace vilo::core::adm_tax_preset
