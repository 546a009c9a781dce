// Building the operation that sets one business setting, for commands that change a setting
// as part of their own engine write.
//
// A value passes the settings catalogue's check first; it then travels as its compact JSON
// text (non-ASCII characters as they are), the form the readers and SQL compare. This holds
// only the catalogue entries the commands built so far set.
#pragma once

#include <expected>
#include <string_view>

#include <nlohmann/json.hpp>

#include "vilo-core/engine/core_error.h"
#include "vilo-core/engine/op_kind.h"

namespace vilo::core::adm_settings {

using engine::CoreError;

// "adm.setting.set", under "adm.setting.edit", audited.
extern const engine::OpKind kSettingSetOpKind;

// `Validation` "unknown setting <key>" for a key outside the catalogue, "invalid value for
// <key>" for a value of the wrong JSON type or out of its bounds.
std::expected<void, CoreError> validate_setting(std::string_view key, const nlohmann::json& value);

// The checked "adm.setting.set" operation of the pair.
std::expected<engine::OpDraft, CoreError> setting_operation(std::string_view key,
                                                            const nlohmann::json& value);

}  // namespace vilo::core::adm_settings
