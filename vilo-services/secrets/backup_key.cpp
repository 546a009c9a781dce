// Backup key encoding in the secret store.

#include "vilo-services/secrets/backup_key.h"

#include <cstring>
#include <string>
#include <vector>

namespace vilo::services::secrets {

namespace {

constexpr std::string_view kEntry = "backup_key";

bool is_blank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

int hex_value(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

}  // namespace

std::expected<void, ServiceError> store_backup_key(const Svc& svc, const BackupKey& key) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text;
    text.reserve(64);
    for (std::uint8_t b : key) {
        text += kDigits[b >> 4];
        text += kDigits[b & 0xF];
    }
    auto stored = svc.secrets->set(kEntry, text);
    ::explicit_bzero(text.data(), text.size());
    if (!stored) {
        return std::unexpected(ServiceError(stored.error()));
    }
    return {};
}

std::expected<std::optional<BackupKey>, ServiceError> read_backup_key(const Svc& svc) {
    auto got = svc.secrets->get(kEntry);
    if (!got) {
        return std::unexpected(ServiceError(got.error()));
    }
    if (!*got) {
        return std::nullopt;
    }
    std::string& stored = **got;
    std::string_view text = stored;
    while (!text.empty() && is_blank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && is_blank(text.back())) {
        text.remove_suffix(1);
    }
    std::optional<ServiceError> fault;
    if (text.size() % 2 != 0) {
        fault = ServiceError::Secret{"backup key has an odd number of hexadecimal digits (" +
                                     std::to_string(text.size()) + ")"};
    }
    for (std::size_t i = 0; !fault && i < text.size(); ++i) {
        if (hex_value(text[i]) < 0) {
            fault = ServiceError::Secret{
                "backup key has a character that is not a "
                "hexadecimal digit at position " +
                std::to_string(i)};
        }
    }
    std::optional<BackupKey> key;
    if (!fault && text.size() == 64) {
        key.emplace();
        for (std::size_t i = 0; i < 32; ++i) {
            (*key)[i] =
                static_cast<std::uint8_t>(hex_value(text[2 * i]) << 4 | hex_value(text[2 * i + 1]));
        }
    }
    ::explicit_bzero(stored.data(), stored.size());
    if (fault) {
        return std::unexpected(std::move(*fault));
    }
    return key;
}

}  // namespace vilo::services::secrets
