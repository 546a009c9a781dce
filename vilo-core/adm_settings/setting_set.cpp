// The business setting operation, its command and its apply.

#include "vilo-core/adm_settings/setting_set.h"

#include <nlohmann/json.hpp>

#include <utility>
#include <variant>

#include "vilo-core/adm_settings/setting_catalogue.h"
#include "vilo-core/perm/permission_check.h"
#include "vilo-types/try.h"

namespace vilo::core::adm_settings {

namespace {

constexpr std::string_view kSettingEditPermission = "adm.setting.edit";
constexpr std::string_view kConsentPolicyPermission = "crm.consent.policy";

}  // namespace

const engine::OpKind kSettingSetOp{kSettingEditPermission, records::kSettingSetKind, 1, true,
                                   &engine::describe_record<records::SettingSet>};

std::string_view setting_permission(std::string_view key) {
    return key == "crm.marketing.require_opt_in" ? kConsentPolicyPermission
                                                 : kSettingEditPermission;
}

std::expected<std::string, engine::CoreError> compact_json(const nlohmann::ordered_json& value) {
    try {
        return value.dump();
    } catch (const nlohmann::json::exception& e) {
        return std::unexpected(engine::CoreError::encoding(e.what()));
    }
}

std::expected<engine::OpDraft, engine::CoreError> encode_setting_set(
    const records::SettingSet& payload) {
    return engine::make_draft(kSettingSetOp, payload);
}

std::expected<engine::OpDraft, engine::CoreError> setting_operation(
    std::string_view key, const nlohmann::ordered_json& value) {
    VILO_TRY(validate_setting(key, value));
    return encode_setting_set(records::SettingSet{std::string(key), VILO_TRY(compact_json(value))});
}

std::expected<void, engine::CoreError> push_setting_operation_if(
    engine::Drafts& drafts, bool changed, std::string_view key,
    const nlohmann::ordered_json& value) {
    if (changed) {
        drafts.push_back(VILO_TRY(setting_operation(key, value)));
    }
    return {};
}

std::expected<void, engine::CoreError> set_setting(engine::Engine& engine,
                                                   store::Connection& connection,
                                                   const perm::Actor& actor, std::string_view key,
                                                   const nlohmann::ordered_json& value) {
    VILO_TRY(validate_setting(key, value));
    VILO_TRY(engine::engine_write(
        engine, connection, actor.user_id,
        [&](engine::WriteContext& ctx) -> engine::CommandResult<std::monostate> {
            const std::string_view permission = setting_permission(key);
            if (!VILO_TRY(perm::check_permission(ctx.connection(), actor, permission))) {
                return std::unexpected(engine::CoreError::forbidden(std::string(permission)));
            }
            engine::Drafts drafts;
            drafts.push_back(VILO_TRY(setting_operation(key, value)));
            return std::pair{std::monostate{}, std::move(drafts)};
        }));
    return {};
}

std::expected<void, engine::CoreError> apply_setting_set(store::Connection& connection,
                                                         const records::SettingSet& payload,
                                                         const types::Hlc& hlc) {
    VILO_TRY(connection.execute(
        "INSERT INTO settings(key, value_json, hlc) VALUES (?1, ?2, ?3)\n"
        "    ON CONFLICT(key) DO UPDATE SET value_json = excluded.value_json, hlc = excluded.hlc\n"
        "    WHERE excluded.hlc > settings.hlc",
        payload.key, payload.value_json, hlc));
    return {};
}

}  // namespace vilo::core::adm_settings
