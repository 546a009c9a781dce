// Data folder paths on Linux: XDG base folders, owner-only folders.

#include "vilo-services/lib/paths.h"

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string_view>

#include <sys/stat.h>

#include "vilo-core/update_file/update_file.h"
#include "vilo-services/lib/launcher_state.h"
#include "vilo-types/blocking_check.h"

namespace vilo::services {

namespace {

std::optional<std::string> env(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr) {
        return std::nullopt;
    }
    return std::string(value);
}

// An XDG folder variable counts only when it holds an absolute path.
std::optional<Path> absolute_env(const char* name) {
    auto value = env(name);
    if (!value || value->empty() || (*value)[0] != '/') {
        return std::nullopt;
    }
    return Path(*value);
}

std::optional<Path> home_dir() {
    return absolute_env("HOME");
}

// The user's data folder without "vilo".
std::optional<Path> user_data_root() {
    if (auto xdg = absolute_env("XDG_DATA_HOME")) {
        return xdg;
    }
    if (auto home = home_dir()) {
        return *home / ".local" / "share";
    }
    return std::nullopt;
}

// XDG_DOCUMENTS_DIR from the environment or from the user-dirs file; a documents folder that
// is the home folder itself means the user has none.
std::optional<Path> documents_dir() {
    const auto home = home_dir();
    std::optional<std::string> value = env("XDG_DOCUMENTS_DIR");
    if (!value) {
        std::optional<Path> config = absolute_env("XDG_CONFIG_HOME");
        if (!config && home) {
            config = *home / ".config";
        }
        if (config) {
            std::ifstream in(*config / "user-dirs.dirs");
            std::string line;
            constexpr std::string_view kKey = "XDG_DOCUMENTS_DIR=\"";
            while (std::getline(in, line)) {
                if (line.starts_with(kKey) && line.size() > kKey.size() && line.back() == '"') {
                    value = line.substr(kKey.size(), line.size() - kKey.size() - 1);
                }
            }
        }
    }
    if (!value) {
        return std::nullopt;
    }
    if (value->starts_with("$HOME")) {
        if (!home) {
            return std::nullopt;
        }
        *value = home->string() + value->substr(5);
    }
    if (value->empty() || (*value)[0] != '/') {
        return std::nullopt;
    }
    const Path dir = Path(*value).lexically_normal();
    if (home && dir == home->lexically_normal()) {
        return std::nullopt;
    }
    return dir;
}

std::string hex_of(std::span<const std::uint8_t> bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size() * 2);
    for (std::uint8_t b : bytes) {
        out += kDigits[b >> 4];
        out += kDigits[b & 0xF];
    }
    return out;
}

}  // namespace

std::expected<Path, std::string> resolve_data_dirs() {
    if (auto root = user_data_root()) {
        return *root / "vilo";
    }
    return std::unexpected(std::string("no per-user data directory"));
}

std::expected<Path, std::string> find_data_dir() {
    if (auto value = env("VILO_DATA_DIR")) {
        return Path(*value);
    }
    return resolve_data_dirs();
}

Path data_current_dir(const Path& data_dir) {
    return data_dir / "current";
}
Path data_keys_dir(const Path& data_dir) {
    return data_current_dir(data_dir) / "keys";
}
Path data_db_path(const Path& data_dir) {
    return data_current_dir(data_dir) / "vilo.db";
}
Path data_updates_dir(const Path& data_dir) {
    return data_dir / "updates";
}
Path data_logs_dir(const Path& data_dir) {
    return data_dir / "logs";
}

Path data_catalogues_dir(const Svc& svc) {
    return svc.data_dir / "catalogues";
}
Path data_attachments_dir(const Svc& svc) {
    return svc.data_dir / "attachments";
}
Path data_photos_dir(const Svc& svc) {
    return svc.data_dir / "photos";
}
Path data_accountant_exports_dir(const Svc& svc) {
    return svc.data_dir / "accountant-exports";
}

Path photo_file_path(const Svc& svc, std::span<const std::uint8_t, 32> hash) {
    return data_photos_dir(svc) / (hex_of(hash) + ".blob");
}

std::optional<std::vector<std::uint8_t>> read_whole_file(const Path& path) {
    types::check_may_block("reading a file");
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                    std::istreambuf_iterator<char>());
    if (in.bad()) {
        return std::nullopt;
    }
    return bytes;
}

std::optional<std::vector<std::uint8_t>> read_photo_blob(const Svc& svc,
                                                         std::span<const std::uint8_t> hash) {
    if (hash.size() != 32) {
        return std::nullopt;
    }
    return read_whole_file(photo_file_path(svc, hash.first<32>()));
}

Path data_messages_dir(const Svc& svc, unsigned __int128 message_id) {
    std::uint8_t bytes[16];
    for (int i = 15; i >= 0; --i) {
        bytes[i] = static_cast<std::uint8_t>(message_id & 0xFF);
        message_id >>= 8;
    }
    return svc.data_dir / "messages" / hex_of(bytes);
}

Path default_exports_folder() {
    if (auto docs = documents_dir()) {
        return *docs / "Vilo exports";
    }
    if (auto root = user_data_root()) {
        return *root / "Vilo exports";
    }
    std::error_code ec;
    Path tmp = std::filesystem::temp_directory_path(ec);
    if (ec || tmp.empty()) {
        tmp = "/tmp";
    }
    return tmp / "Vilo exports";
}

std::expected<void, ServiceError> create_private_dirs(const Path& dir) {
    if (dir.empty()) {
        return {};
    }
    struct stat st {};
    if (::stat(dir.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) {
            return {};
        }
        return std::unexpected(svc_io_error("create folder " + dir.string(), ENOTDIR));
    }
    const Path parent = dir.parent_path();
    if (!parent.empty() && parent != dir) {
        if (auto made = create_private_dirs(parent); !made) {
            return made;
        }
    }
    if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) {
        return std::unexpected(svc_io_error("create folder " + dir.string(), errno));
    }
    return {};
}

std::optional<std::string> rollback_version(const Svc& svc) {
    if (!svc.launcher_dir) {
        return std::nullopt;
    }
    types::check_may_block("reading the launcher state");
    const LauncherState state = load_launcher_state(*svc.launcher_dir);
    return rollback_target(*svc.launcher_dir, state.previous, core::update_file::program_version());
}

}  // namespace vilo::services
