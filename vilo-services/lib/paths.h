// The data folder and the paths inside it.
//
// Everything this program keeps for one user lies in one data folder: `VILO_DATA_DIR` when it
// is set (taken unchanged), else the user's data folder ($XDG_DATA_HOME, or ~/.local/share)
// joined with "vilo". The path operations build paths and never touch the disk, except
// `read_whole_file`, `read_photo_blob` and `rollback_version`. Folders this program creates are
// readable by the user alone (0700). Hashes and ids in names are lower-case hexadecimal, most
// significant byte first.
#pragma once

#include <cstdint>
#include <expected>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "vilo-services/lib/service_error.h"
#include "vilo-services/lib/services_context.h"

namespace vilo::services {

using Path = std::filesystem::path;

// The default data folder, or "no per-user data directory" when the environment names no
// absolute user data folder. Creates nothing.
std::expected<Path, std::string> resolve_data_dirs();

// `VILO_DATA_DIR` when present (unchanged, even empty), else `resolve_data_dirs`.
std::expected<Path, std::string> find_data_dir();

Path data_current_dir(const Path& data_dir);
Path data_keys_dir(const Path& data_dir);
Path data_db_path(const Path& data_dir);
Path data_updates_dir(const Path& data_dir);
Path data_logs_dir(const Path& data_dir);

Path data_catalogues_dir(const Svc& svc);
Path data_attachments_dir(const Svc& svc);
Path data_photos_dir(const Svc& svc);
Path data_accountant_exports_dir(const Svc& svc);
Path photo_file_path(const Svc& svc, std::span<const std::uint8_t, 32> hash);
// A file's whole content; none for any failure to read it. Blocks on the disk.
std::optional<std::vector<std::uint8_t>> read_whole_file(const Path& path);
// The stored photo's bytes; none for a hash that is not 32 bytes (nothing is read) and for
// any failure to read it. Blocks on the disk.
std::optional<std::vector<std::uint8_t>> read_photo_blob(const Svc& svc,
                                                         std::span<const std::uint8_t> hash);
Path data_messages_dir(const Svc& svc, unsigned __int128 message_id);

// The user's documents folder, else the user's data folder, else the temporary folder, joined
// with "Vilo exports". Creates nothing.
Path default_exports_folder();

// Creates the folder and its missing parents, each new one 0700; an existing folder is fine.
std::expected<void, ServiceError> create_private_dirs(const Path& dir);

// The version the launcher can roll back to: the previous version of its state when that
// version's program exists and is older than this program; none without a launcher folder.
std::optional<std::string> rollback_version(const Svc& svc);

}  // namespace vilo::services
