// Backup key encoding in the secret store.

#include "vilo-services/secrets/backup_key.h"

#include <cstring>
#include <string>
#include <vector>

#include "vilo-types/device_id.h"

namespace vilo::services::secrets {

namespace {

constexpr std::string_view kEntry = "backup_key";

bool is_blank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

}  // namespace

std::expected<void, ServiceError> store_backup_key(const Svc& svc, const BackupKey& key) {
    std::string text = types::hex_encode(key);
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
        if (types::hex_digit_value(text[i]) < 0) {
            fault = ServiceError::Secret{
                "backup key has a character that is not a "
                "hexadecimal digit at position " +
                std::to_string(i)};
        }
    }
    std::optional<BackupKey> key;
    if (!fault && text.size() == 64) {
        key.emplace();
        types::hex_decode(text, *key);
    }
    ::explicit_bzero(stored.data(), stored.size());
    if (fault) {
        return std::unexpected(std::move(*fault));
    }
    return key;
}

}  // namespace vilo::services::secrets
