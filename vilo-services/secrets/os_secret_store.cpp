// The keyring through libsecret's synchronous calls.

#include "vilo-services/secrets/os_secret_store.h"

#include <libsecret/secret.h>

#include <string>

#include "vilo-types/blocking_check.h"

namespace vilo::services::secrets {

namespace {

const SecretSchema* schema() {
    // Items are found by their attributes alone, as secret-tool and other clients look them up.
    static const SecretSchema kSchema = {
        "vilo",
        SECRET_SCHEMA_DONT_MATCH_NAME,
        {
            {"service", SECRET_SCHEMA_ATTRIBUTE_STRING},
            {"account", SECRET_SCHEMA_ATTRIBUTE_STRING},
            {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING},
        },
    };
    return &kSchema;
}

SecretError keyring_error(GError* error, std::string_view what) {
    std::string text = std::string(what) + ": ";
    text += error != nullptr && error->message != nullptr ? error->message : "unknown failure";
    if (error != nullptr) {
        g_error_free(error);
    }
    return SecretError{SecretError::Kind::Secret, std::move(text)};
}

}  // namespace

std::expected<std::optional<std::string>, SecretError> OsSecretStore::get(std::string_view name) {
    types::check_may_block("reading the keyring");
    const std::string account(name);
    GError* error = nullptr;
    gchar* value = secret_password_lookup_sync(schema(), nullptr, &error, "service", "vilo",
                                               "account", account.c_str(), nullptr);
    if (error != nullptr) {
        return std::unexpected(keyring_error(error, "lookup"));
    }
    if (value == nullptr) {
        return std::nullopt;
    }
    std::string out(value);
    secret_password_free(value);
    return out;
}

std::expected<void, SecretError> OsSecretStore::set(std::string_view name, std::string_view value) {
    types::check_may_block("writing the keyring");
    const std::string account(name);
    const std::string label = "vilo " + account;
    // libsecret takes a C string; the copy is wiped before it is released.
    std::string secret(value);
    GError* error = nullptr;
    const gboolean stored = secret_password_store_sync(
        schema(), SECRET_COLLECTION_DEFAULT, label.c_str(), secret.c_str(), nullptr, &error,
        "service", "vilo", "account", account.c_str(), nullptr);
    ::explicit_bzero(secret.data(), secret.size());
    if (!stored || error != nullptr) {
        return std::unexpected(keyring_error(error, "store"));
    }
    return {};
}

std::expected<void, SecretError> OsSecretStore::remove(std::string_view name) {
    types::check_may_block("writing the keyring");
    const std::string account(name);
    GError* error = nullptr;
    // FALSE without an error: there was nothing to remove, which is success.
    secret_password_clear_sync(schema(), nullptr, &error, "service", "vilo", "account",
                               account.c_str(), nullptr);
    if (error != nullptr) {
        return std::unexpected(keyring_error(error, "clear"));
    }
    return {};
}

}  // namespace vilo::services::secrets
