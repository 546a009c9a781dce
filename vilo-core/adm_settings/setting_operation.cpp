// The settings catalogue's check and the setting operation.

#include "vilo-core/adm_settings/setting_operation.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <utility>

#include "vilo-core/records/admin_records.h"
#include "vilo-types/try.h"
#include "vilo-types/unicode_space.h"

namespace vilo::core::adm_settings {

namespace {

// A text setting and its longest value, in characters.
struct TextSetting {
    std::string_view key;
    std::size_t max_chars;
};

constexpr TextSetting kCatalogue[] = {
    {"backup.key_check", 200},
};

}  // namespace

const engine::OpKind kSettingSetOpKind{"adm.setting.edit", records::kSettingSetKind, 1, true,
                                       &engine::describe_record<records::SettingSet>};

std::expected<void, CoreError> validate_setting(std::string_view key, const nlohmann::json& value) {
    const auto* entry = std::find_if(std::begin(kCatalogue), std::end(kCatalogue),
                                     [&](const TextSetting& s) { return s.key == key; });
    if (entry == std::end(kCatalogue)) {
        return std::unexpected(CoreError::validation("unknown setting " + std::string(key)));
    }
    if (!value.is_string() ||
        types::count_code_points(value.get_ref<const std::string&>()) > entry->max_chars) {
        return std::unexpected(CoreError::validation("invalid value for " + std::string(key)));
    }
    return {};
}

std::expected<engine::OpDraft, CoreError> setting_operation(std::string_view key,
                                                            const nlohmann::json& value) {
    VILO_TRY(validate_setting(key, value));
    std::string value_json;
    try {
        value_json = value.dump();
    } catch (const nlohmann::json::exception& e) {
        // A text that is not UTF-8.
        return std::unexpected(CoreError::encoding(e.what()));
    }
    return engine::make_draft(kSettingSetOpKind,
                              records::SettingSet{std::string(key), std::move(value_json)});
}

}  // namespace vilo::core::adm_settings
