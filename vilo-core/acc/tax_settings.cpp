// Reading the tax settings.

#include "vilo-core/acc/tax_settings.h"

#include <string>

#include "vilo-core/adm_settings/setting_json.h"
#include "vilo-types/try.h"

namespace vilo::core::acc {

std::expected<TaxSettings, engine::CoreError> load_tax_settings(store::Connection& connection) {
    TaxSettings settings;
    settings.registered =
        VILO_TRY(adm_settings::read_setting_json<bool>(connection, "tax.registered"))
            .value_or(false);
    settings.prices_include_tax =
        VILO_TRY(adm_settings::read_setting_json<bool>(connection, "tax.prices_include_tax"))
            .value_or(false);
    const auto rounding =
        VILO_TRY(adm_settings::read_setting_json<std::string>(connection, "tax.rounding_mode"));
    settings.per_document = rounding == "per_document";
    return settings;
}

}  // namespace vilo::core::acc
