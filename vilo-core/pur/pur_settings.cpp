// Reading the purchasing settings.

#include "vilo-core/pur/pur_settings.h"

#include <string>

#include "vilo-core/adm_settings/setting_json.h"
#include "vilo-types/try.h"

namespace vilo::core::pur {

std::expected<PurchasingSettings, engine::CoreError> load_pur_settings(
    store::Connection& connection) {
    using adm_settings::read_setting_i64_or;
    using adm_settings::read_setting_json;
    const PurchasingSettings defaults;
    PurchasingSettings out;
    out.cost_change_threshold_pct = VILO_TRY(read_setting_i64_or(
        connection, "pur.cost_change_threshold_pct", defaults.cost_change_threshold_pct));
    out.labels_prompt_on_post =
        VILO_TRY(read_setting_json<bool>(connection, "pur.labels_prompt_on_post"))
            .value_or(defaults.labels_prompt_on_post);
    out.review_period_days = VILO_TRY(
        read_setting_i64_or(connection, "pur.review_period_days", defaults.review_period_days));
    out.default_lead_time_days = VILO_TRY(read_setting_i64_or(
        connection, "pur.default_lead_time_days", defaults.default_lead_time_days));
    out.return_tax =
        VILO_TRY(read_setting_json<std::string>(connection, "pur.return_tax")) != "none";
    out.po_count_free = VILO_TRY(read_setting_json<bool>(connection, "pur.po.count_free"))
                            .value_or(defaults.po_count_free);
    return out;
}

}  // namespace vilo::core::pur
