// The backup key check value.

#include "vilo-core/adm_backup/backup_key_check.h"

#include <nlohmann/json.hpp>

#include <utility>
#include <variant>

#include "vilo-core/adm_settings/setting_catalogue.h"
#include "vilo-core/adm_settings/setting_set.h"
#include "vilo-core/engine/engine_write.h"
#include "vilo-core/perm/permission_check.h"
#include "vilo-crypto/bytes.h"
#include "vilo-types/device_id.h"
#include "vilo-types/try.h"

namespace vilo::core::adm_backup {

namespace {

constexpr std::string_view kVersion = "v1";
constexpr std::string_view kConfigurePermission = "adm.backup.configure";

// Hexadecimal of any length, either letter case.
std::expected<std::vector<std::uint8_t>, CoreError> decode_hex(std::string_view digits) {
    if (digits.size() % 2 != 0) {
        return std::unexpected(CoreError::encoding("odd number of hex digits"));
    }
    std::vector<std::uint8_t> out(digits.size() / 2);
    if (!types::hex_decode(digits, out)) {
        return std::unexpected(CoreError::encoding("invalid hex digit"));
    }
    return out;
}

}  // namespace

crypto::HmacSha256 backup_key_check_mac(BackupKey key) {
    return crypto::hmac_sha256(key, crypto::as_bytes(kBackupKeyCheckLabel));
}

std::string make_backup_key_check(BackupKey key, std::span<const std::uint8_t> salt) {
    return std::string(kVersion) + ":" + types::hex_encode(salt) + ":" +
           types::hex_encode(backup_key_check_mac(key));
}

std::expected<ParsedKeyCheck, CoreError> parse_backup_key_check(std::string_view text) {
    std::vector<std::string_view> fields;
    for (std::size_t start = 0;;) {
        const std::size_t colon = text.find(':', start);
        fields.push_back(
            text.substr(start, colon == std::string_view::npos ? colon : colon - start));
        if (colon == std::string_view::npos) {
            break;
        }
        start = colon + 1;
    }
    if (fields.size() < 3 || fields[0] != kVersion) {
        return std::unexpected(CoreError::validation("backup key check has an unknown format"));
    }
    return ParsedKeyCheck{VILO_TRY(decode_hex(fields[1])), std::string(fields[2])};
}

std::expected<bool, CoreError> backup_key_check_matches(std::string_view stored, BackupKey key) {
    const ParsedKeyCheck parsed = VILO_TRY(parse_backup_key_check(stored));
    return parsed.tag == types::hex_encode(backup_key_check_mac(key));
}

std::expected<void, CoreError> save_backup_key_check(engine::Engine& engine,
                                                     store::Connection& connection,
                                                     const perm::Actor& actor,
                                                     std::string_view check_value) {
    const nlohmann::ordered_json value = std::string(check_value);
    VILO_TRY(adm_settings::validate_setting(kBackupKeyCheckSetting, value));
    VILO_TRY(engine::engine_write(
        engine, connection, actor.user_id,
        [&](engine::WriteContext& ctx) -> engine::CommandResult<std::monostate> {
            if (!VILO_TRY(perm::check_permission(ctx.connection(), actor, kConfigurePermission))) {
                return std::unexpected(CoreError::forbidden(std::string(kConfigurePermission)));
            }
            engine::Drafts drafts;
            drafts.push_back(
                VILO_TRY(adm_settings::setting_operation(kBackupKeyCheckSetting, value)));
            return std::pair{std::monostate{}, std::move(drafts)};
        }));
    return {};
}

}  // namespace vilo::core::adm_backup
