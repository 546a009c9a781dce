// OsSecretStore: the secret store kept in the desktop's keyring (the Secret Service).
//
// Each entry is one item of the default collection under the schema "vilo" with the
// attributes service = "vilo" and account = the entry name, so `secret-tool lookup service
// vilo account <name>` finds it. The store keeps no state of its own: every call goes to the
// keyring over D-Bus and blocks until it answers. Every failure is a `Secret` error carrying
// the keyring's own description, never a value.
#pragma once

#include "vilo-services/secrets/secret_store.h"

namespace vilo::services::secrets {

class OsSecretStore final : public SecretStore {
  public:
    std::expected<std::optional<std::string>, SecretError> get(std::string_view name) override;
    std::expected<void, SecretError> set(std::string_view name, std::string_view value) override;
    std::expected<void, SecretError> remove(std::string_view name) override;
};

}  // namespace vilo::services::secrets
