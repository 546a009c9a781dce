// The checks of the first-run setup input: each step's fields, in order, stopping at the first
// fault, reported as `Input` {field, message key} for the wizard to show under that field.
//
// A text is blank when nothing is left after removing Unicode white space from both ends;
// lengths count code points; the PIN format is 4 to 6 ASCII digits; two entries match when
// they are equal byte for byte. PINs and passwords are never trimmed. Every check is pure
// except the backup folder test, which writes one file and blocks on the disk.
#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include "vilo-services/lib/service_error.h"

namespace vilo::services::setup {

struct SetupInput {
    // Business step.
    std::string device_name;
    std::string business_name;
    std::string country;
    std::string currency;
    std::string time_zone;
    bool tax_registered = false;
    std::optional<std::string> tax_number;
    std::uint8_t fy_start_month = 1;
    // Owner step.
    std::string owner_name;
    std::string username;
    std::string pin;
    std::string pin_confirm;
    std::string password;
    std::string password_confirm;
    // Backup step.
    std::string backup_password;
    std::string backup_password_confirm;
    std::string backup_folder;
};

bool is_blank(std::string_view text);
std::size_t code_point_count(std::string_view text);

std::expected<void, ServiceError> validate_business_step(const SetupInput& input);
std::expected<void, ServiceError> validate_owner_step(const SetupInput& input);
// The backup step against the owner step's password; `with_folder` adds the folder test (the
// create task runs it, the wizard tests the folder when it takes it).
std::expected<void, ServiceError> validate_backup_step(const SetupInput& input, bool with_folder);

// Creates the folder (and missing parents), writes "vilo-write-test.tmp" with "vilo" inside it
// without following a link, and removes it; any failure is "backup_folder", "err-folder".
std::expected<void, ServiceError> validate_backup_folder(const std::string& folder);

}  // namespace vilo::services::setup
