// Setting one business setting: the operation `adm.setting.set`, the command behind the
// settings screens and the apply that every PC runs.
//
// A value travels as its compact JSON text (no spaces anywhere, non-ASCII characters as
// UTF-8, not escaped), because other code compares and casts the stored text inside SQL: an
// integer is its digits, a flag "true" or "false", a text a JSON string with its quotes.
// Applying keeps, per key, the value of the operation with the later clock; an equal clock
// changes nothing, so PCs agree whatever the order of arrival. The apply does not consult the
// catalogue: a key or value another PC's program accepted is stored as it comes.
//
// The kind is registered, with its apply, by the company component.
#pragma once

#include <expected>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "vilo-core/engine/core_error.h"
#include "vilo-core/engine/engine.h"
#include "vilo-core/engine/engine_write.h"
#include "vilo-core/engine/op_kind.h"
#include "vilo-core/perm/actor.h"
#include "vilo-core/records/admin_records.h"
#include "vilo-store/connection.h"
#include "vilo-types/hlc.h"

namespace vilo::core::adm_settings {

// Permission "adm.setting.edit", schema 1, audited; the payload reads as `SettingSet`.
extern const engine::OpKind kSettingSetOp;

// The permission a change of `key` needs: "crm.consent.policy" for
// "crm.marketing.require_opt_in", "adm.setting.edit" for every other key. Received operations
// are judged by the same rule.
std::string_view setting_permission(std::string_view key);

// The compact JSON text of a value; a text that is not UTF-8 fails with `Encoding`.
std::expected<std::string, engine::CoreError> compact_json(const nlohmann::ordered_json& value);

// The operation of an already built payload.
std::expected<engine::OpDraft, engine::CoreError> encode_setting_set(
    const records::SettingSet& payload);

// The operation that sets `key` to `value`, checked against the catalogue first. Other
// commands use it to change settings inside their own engine write.
std::expected<engine::OpDraft, engine::CoreError> setting_operation(
    std::string_view key, const nlohmann::ordered_json& value);

// Appends `setting_operation(key, value)` to `drafts` when `changed`; nothing otherwise.
std::expected<void, engine::CoreError> push_setting_operation_if(
    engine::Drafts& drafts, bool changed, std::string_view key,
    const nlohmann::ordered_json& value);

// Checks the value against the catalogue before any transaction, then writes the one
// operation in one engine write; the actor needs `setting_permission(key)` (`Forbidden`).
std::expected<void, engine::CoreError> set_setting(engine::Engine& engine,
                                                   store::Connection& connection,
                                                   const perm::Actor& actor, std::string_view key,
                                                   const nlohmann::ordered_json& value);

// Stores the value under its key unless the stored clock is equal or later.
std::expected<void, engine::CoreError> apply_setting_set(store::Connection& connection,
                                                         const records::SettingSet& payload,
                                                         const types::Hlc& hlc);

}  // namespace vilo::core::adm_settings
