// The keyring probe, its time limit and the recorded choice.

#include "vilo-services/secrets/open_secret_store.h"

#include <future>
#include <thread>

#include <fcntl.h>
#include <unistd.h>

#include <spdlog/spdlog.h>

#include "vilo-services/lib/paths.h"
#include "vilo-services/secrets/file_secret_store.h"
#include "vilo-services/secrets/os_secret_store.h"

namespace vilo::services::secrets {

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kKeyring = "keyring";
constexpr std::string_view kFile = "file";

std::string read_choice(const fs::path& path) {
    std::string text;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) {
        return text;
    }
    char buffer[32];
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    ::close(fd);
    if (n > 0) {
        text.assign(buffer, static_cast<std::size_t>(n));
    }
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) {
        text.pop_back();
    }
    return text;
}

void record_choice(const fs::path& data_dir, std::string_view choice) {
    const fs::path path = secret_store_choice_path(data_dir);
    if (auto made = create_private_dirs(path.parent_path()); !made) {
        spdlog::warn("could not record the secret store choice: {}", made.error().message());
        return;
    }
    const int fd =
        ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
    const std::string line = std::string(choice) + "\n";
    if (fd < 0 || ::write(fd, line.data(), line.size()) != static_cast<ssize_t>(line.size()) ||
        ::fsync(fd) != 0) {
        spdlog::warn("could not record the secret store choice: {}", std::strerror(errno));
    }
    if (fd >= 0) {
        ::close(fd);
    }
}

bool holds_file_entries(const fs::path& keys_dir) {
    std::error_code ec;
    for (fs::directory_iterator it(keys_dir, ec); !ec && it != fs::directory_iterator();
         it.increment(ec)) {
        if (it->path().extension() == ".secret") {
            return true;
        }
    }
    return false;
}

// The probe on a thread of its own, so a keyring that never answers costs the start-up no
// more than the limit; a late answer is dropped with the thread.
bool keyring_passes(const std::shared_ptr<SecretStore>& keyring, std::chrono::milliseconds limit) {
    auto result = std::make_shared<std::promise<bool>>();
    std::future<bool> passed = result->get_future();
    std::thread([keyring, result] {
        bool ok = false;
        if (keyring->set("probe", "1")) {
            auto got = keyring->get("probe");
            ok = got && got->has_value() && **got == "1";
            if (ok) {
                (void)keyring->remove("probe");
            }
        }
        result->set_value(ok);
    }).detach();
    return passed.wait_for(limit) == std::future_status::ready && passed.get();
}

}  // namespace

fs::path secret_store_choice_path(const fs::path& data_dir) {
    return data_current_dir(data_dir) / "secret-store";
}

std::shared_ptr<SecretStore> open_secret_store(
    const fs::path& data_dir, std::chrono::milliseconds probe_limit,
    const std::function<std::shared_ptr<SecretStore>()>& make_keyring) {
    const auto keyring = [&]() -> std::shared_ptr<SecretStore> {
        return make_keyring ? make_keyring() : std::make_shared<OsSecretStore>();
    };
    const fs::path keys = data_keys_dir(data_dir);
    const std::string chosen = read_choice(secret_store_choice_path(data_dir));
    if (chosen == kKeyring) {
        return keyring();
    }
    if (chosen == kFile) {
        return std::make_shared<FileSecretStore>(keys);
    }
    if (holds_file_entries(keys)) {
        record_choice(data_dir, kFile);
        return std::make_shared<FileSecretStore>(keys);
    }
    auto os = keyring();
    if (keyring_passes(os, probe_limit)) {
        record_choice(data_dir, kKeyring);
        return os;
    }
    spdlog::warn("OS keystore unavailable; using file secret store");
    record_choice(data_dir, kFile);
    return std::make_shared<FileSecretStore>(keys);
}

}  // namespace vilo::services::secrets
