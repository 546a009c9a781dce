// The backup password's check value: the business setting "backup.key_check".
//
// Backup archives are encrypted with a 32-byte key derived from the business's backup
// password; neither is ever stored in the business data. The check value lets any PC tell,
// without the password, whether a key is the business's current backup key, and gives the
// salt to derive the key from a typed password again: "v1:", the salt in lower-case hex,
// ":", and the HMAC-SHA-256 tag of a fixed label under the key, in lower-case hex. The value
// replicates as an ordinary business setting.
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
#include "vilo-crypto/hmac.h"
#include "vilo-store/connection.h"

namespace vilo::core::adm_backup {

using engine::CoreError;
using BackupKey = std::span<const std::uint8_t, 32>;

// What the tag is made over; it takes no part in the encryption of archives.
inline constexpr std::string_view kBackupKeyCheckLabel = "vilo-backup-key-check-v1";
static_assert(kBackupKeyCheckLabel.size() == 24);

inline constexpr std::string_view kBackupKeyCheckSetting = "backup.key_check";

crypto::HmacSha256 backup_key_check_mac(BackupKey key);

// The salt is written as given, whatever its length; the tag does not depend on it.
std::string make_backup_key_check(BackupKey key, std::span<const std::uint8_t> salt);

struct ParsedKeyCheck {
    std::vector<std::uint8_t> salt;
    // The third field exactly as stored.
    std::string tag;

    friend bool operator==(const ParsedKeyCheck&, const ParsedKeyCheck&) = default;
};

// `Validation` "backup key check has an unknown format" unless the text has at least three
// ":"-separated fields and the first is "v1"; a salt that is not hex (either case) is
// `Encoding` with the decoder's text. Further fields are ignored.
std::expected<ParsedKeyCheck, CoreError> parse_backup_key_check(std::string_view text);

// Whether the key's tag, in lower-case hex, is the stored tag byte for byte (an upper-case
// tag never matches). A stored value that does not parse gives the parse error.
std::expected<bool, CoreError> backup_key_check_matches(std::string_view stored, BackupKey key);

// Stores a new check value for every PC: the setting's own check first, then one engine
// write needing "adm.backup.configure".
std::expected<void, CoreError> save_backup_key_check(engine::Engine& engine,
                                                     store::Connection& connection,
                                                     const perm::Actor& actor,
                                                     std::string_view check_value);

}  // namespace vilo::core::adm_backup
