// The setup checks.

#include "vilo-services/setup/setup_checks.h"

#include <cerrno>

#include <date/tz.h>
#include <fcntl.h>
#include <unicode/uchar.h>
#include <unicode/utf8.h>
#include <unistd.h>

#include "vilo-core/adm_users/credentials.h"
#include "vilo-services/lib/paths.h"
#include "vilo-types/blocking_check.h"

namespace vilo::services::setup {

namespace {

constexpr std::string_view kRequired = "err-required";
constexpr std::size_t kPasswordMin = 10;

std::unexpected<ServiceError> fault(std::string_view field, std::string_view msg_id) {
    return std::unexpected(ServiceError::input(std::string(field), std::string(msg_id)));
}

std::string_view trim_ascii(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || (s.front() >= '\t' && s.front() <= '\r'))) {
        s.remove_prefix(1);
    }
    while (!s.empty() && (s.back() == ' ' || (s.back() >= '\t' && s.back() <= '\r'))) {
        s.remove_suffix(1);
    }
    return s;
}

bool ascii_letters(std::string_view s, std::size_t count) {
    if (s.size() != count) {
        return false;
    }
    for (char c : s) {
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) {
            return false;
        }
    }
    return true;
}

bool is_time_zone(const std::string& name) {
    try {
        return date::locate_zone(name) != nullptr;
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace

bool is_blank(std::string_view text) {
    std::int32_t i = 0;
    const auto length = static_cast<std::int32_t>(text.size());
    while (i < length) {
        UChar32 c = 0;
        U8_NEXT(text.data(), i, length, c);
        if (c < 0 || !u_isUWhiteSpace(c)) {
            return false;
        }
    }
    return true;
}

std::size_t code_point_count(std::string_view text) {
    std::size_t count = 0;
    std::int32_t i = 0;
    const auto length = static_cast<std::int32_t>(text.size());
    while (i < length) {
        UChar32 c = 0;
        U8_NEXT(text.data(), i, length, c);
        ++count;
    }
    return count;
}

std::expected<void, ServiceError> validate_business_step(const SetupInput& in) {
    if (is_blank(in.device_name)) {
        return fault("device_name", kRequired);
    }
    if (is_blank(in.business_name)) {
        return fault("business_name", kRequired);
    }
    if (!ascii_letters(trim_ascii(in.country), 2)) {
        return fault("country", kRequired);
    }
    if (!ascii_letters(trim_ascii(in.currency), 3)) {
        return fault("currency", kRequired);
    }
    if (!is_time_zone(in.time_zone)) {
        return fault("time_zone", kRequired);
    }
    if (in.tax_registered && (!in.tax_number || is_blank(*in.tax_number))) {
        return fault("tax_number", kRequired);
    }
    if (in.fy_start_month < 1 || in.fy_start_month > 12) {
        return fault("fy_start_month", kRequired);
    }
    return {};
}

std::expected<void, ServiceError> validate_owner_step(const SetupInput& in) {
    if (is_blank(in.owner_name)) {
        return fault("owner_name", kRequired);
    }
    if (is_blank(in.username)) {
        return fault("username", kRequired);
    }
    if (!core::adm_users::is_pin_format(in.pin)) {
        return fault("pin", "err-pin-format");
    }
    if (!core::adm_users::validate_pin(in.pin, std::nullopt)) {
        return fault("pin", "err-pin-easy");
    }
    if (in.pin_confirm != in.pin) {
        return fault("pin_confirm", "err-mismatch");
    }
    if (code_point_count(in.password) < kPasswordMin) {
        return fault("password", "wiz-password-hint");
    }
    if (in.password_confirm != in.password) {
        return fault("password_confirm", "err-mismatch");
    }
    return {};
}

std::expected<void, ServiceError> validate_backup_step(const SetupInput& in, bool with_folder) {
    if (code_point_count(in.backup_password) < kPasswordMin) {
        return fault("backup_password", "wiz-password-hint");
    }
    if (in.backup_password == in.password) {
        return fault("backup_password", "err-backup-same");
    }
    if (in.backup_password_confirm != in.backup_password) {
        return fault("backup_password_confirm", "err-mismatch");
    }
    if (with_folder) {
        return validate_backup_folder(in.backup_folder);
    }
    return {};
}

std::expected<void, ServiceError> validate_backup_folder(const std::string& folder) {
    types::check_may_block("testing a backup folder");
    const auto refused = fault("backup_folder", "err-folder");
    if (folder.empty()) {
        return refused;
    }
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec && !std::filesystem::is_directory(folder)) {
        return refused;
    }
    const std::filesystem::path file = std::filesystem::path(folder) / "vilo-write-test.tmp";
    const int fd =
        ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        return refused;
    }
    const bool written = ::write(fd, "vilo", 4) == 4;
    const bool closed = ::close(fd) == 0;
    const bool removed = ::unlink(file.c_str()) == 0;
    if (!written || !closed || !removed) {
        return refused;
    }
    return {};
}

}  // namespace vilo::services::setup
