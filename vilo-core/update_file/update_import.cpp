// Keeping checked update packages, and the import worker for a file chosen on this PC.

#include "vilo-core/update_file/update_import.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <system_error>
#include <vector>

#if !defined(_WIN32)
#include <unistd.h>
#endif

namespace vilo::core::update_file {
namespace {

std::string errno_text(int code) {
    return std::generic_category().message(code);
}

// Writes the bytes to `path` and flushes them to the disk.
std::expected<void, std::string> write_file_synced(const std::filesystem::path& path,
                                                   ByteView bytes) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) {
        return std::unexpected(errno_text(errno));
    }
    const std::size_t written = bytes.empty() ? 0 : std::fwrite(bytes.data(), 1, bytes.size(), f);
    int error = written == bytes.size() ? 0 : (errno != 0 ? errno : EIO);
    if (error == 0 && std::fflush(f) != 0) {
        error = errno;
    }
#if !defined(_WIN32)
    if (error == 0 && ::fsync(::fileno(f)) != 0) {
        error = errno;
    }
#endif
    if (std::fclose(f) != 0 && error == 0) {
        error = errno;
    }
    if (error != 0) {
        return std::unexpected(errno_text(error));
    }
    return {};
}

}  // namespace

std::filesystem::path update_package_path(const std::filesystem::path& updates_folder,
                                          const version::Version& version) {
    return updates_folder / version::version_text(version) / std::string(kPackageFileName);
}

std::expected<std::filesystem::path, std::string> store_update_package(
    const std::filesystem::path& updates_folder, const version::Version& version, ByteView file) {
    const auto target = update_package_path(updates_folder, version);
    std::error_code ec;
    std::filesystem::create_directories(target.parent_path(), ec);
    if (ec) {
        return std::unexpected(ec.message());
    }
    auto partial = target;
    partial += ".part";
    if (auto written = write_file_synced(partial, file); !written) {
        std::filesystem::remove(partial, ec);
        return std::unexpected(written.error());
    }
    std::filesystem::rename(partial, target, ec);
    if (ec) {
        std::error_code ignored;
        std::filesystem::remove(partial, ignored);
        return std::unexpected(ec.message());
    }
    return target;
}

std::expected<CheckedManifest, std::string> import_update_file(
    const std::filesystem::path& file, const std::filesystem::path& updates_folder,
    const TrustedKeys& keys, const version::Version& running) {
    std::vector<std::uint8_t> bytes;
    {
        std::ifstream in(file, std::ios::binary);
        if (!in) {
            return std::unexpected(std::string("adm-err-update-read"));
        }
        std::error_code ec;
        const auto size = std::filesystem::file_size(file, ec);
        if (ec) {
            return std::unexpected(std::string("adm-err-update-read"));
        }
        try {
            bytes.resize(static_cast<std::size_t>(size));
        } catch (const std::bad_alloc&) {
            return std::unexpected(std::string("adm-err-update-read"));
        }
        if (!bytes.empty() &&
            !in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size))) {
            return std::unexpected(std::string("adm-err-update-read"));
        }
        // A file that grew while it was read is not the file that was sized.
        if (in.peek() != std::char_traits<char>::eof()) {
            return std::unexpected(std::string("adm-err-update-read"));
        }
    }
    auto checked = check_update_file(bytes, keys);
    if (!checked) {
        return std::unexpected("adm-err-update-" + std::string(failure_name(checked.error())));
    }
    if (!(checked->version > running)) {
        return std::unexpected(std::string("adm-err-update-not-newer"));
    }
    auto stored = store_update_package(updates_folder, checked->version, bytes);
    if (!stored) {
        return std::unexpected("adm-err-update-write: " + stored.error());
    }
    return std::move(*checked);
}

}  // namespace vilo::core::update_file
