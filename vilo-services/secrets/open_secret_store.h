// Choosing this PC's secret store, once per data folder.
//
// The keyring is used when it passes a probe (an entry "probe" written, read back as "1" and
// removed) within a time limit; otherwise the file store in the data folder's keys folder,
// with the warning "OS keystore unavailable; using file secret store". The choice is recorded
// in the data folder and kept: a folder that chose the keyring always opens the keyring, so a
// keyring that stops answering makes the calls fail with `Secret` and never hands out an empty
// file store (where a new device key would be made). A folder whose keys folder already holds
// entries keeps the file store.
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>

#include "vilo-services/secrets/secret_store.h"

namespace vilo::services::secrets {

inline constexpr std::chrono::milliseconds kKeyringProbeLimit{5000};

// The file that records the choice: "keyring" or "file".
std::filesystem::path secret_store_choice_path(const std::filesystem::path& data_dir);

// `make_keyring` builds the keyring store (a fake in tests). Blocks up to `probe_limit`.
std::shared_ptr<SecretStore> open_secret_store(
    const std::filesystem::path& data_dir,
    std::chrono::milliseconds probe_limit = kKeyringProbeLimit,
    const std::function<std::shared_ptr<SecretStore>()>& make_keyring = {});

}  // namespace vilo::services::secrets
