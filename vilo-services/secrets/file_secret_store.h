// FileSecretStore: the secret store kept as files of one folder.
//
// Each entry is the file "<name>.secret" in the keys folder, holding exactly
// the value's UTF-8 bytes. The folder is made readable by this user alone
// (0700) and so is every entry file (0600). A value is written to
// "<name>.secret.tmp", flushed to the disk and renamed over the entry, and the
// folder is flushed after the rename, so a reader (or a restart after a
// crash) sees the old value or the new one, never part of one; writes of one
// process are serialised, so two of one entry never share the temporary file
// at the same time. Entry names
// are lower snake case ASCII; any other name is refused before it can reach
// a path. Errors describe the failed file operation and never carry a value.
#pragma once

#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "vilo-services/secrets/secret_store.h"

namespace vilo::services::secrets {

class FileSecretStore final : public SecretStore {
  public:
    // The folder is created by the first `set`; until then nothing is found.
    explicit FileSecretStore(std::filesystem::path keys_dir) : dir_(std::move(keys_dir)) {}

    std::expected<std::optional<std::string>, SecretError> get(std::string_view name) override;
    std::expected<void, SecretError> set(std::string_view name, std::string_view value) override;
    std::expected<void, SecretError> remove(std::string_view name) override;

    const std::filesystem::path& dir() const { return dir_; }

  private:
    std::filesystem::path dir_;
};

}  // namespace vilo::services::secrets
