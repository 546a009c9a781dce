// File secret store over POSIX file calls (owner-only modes, atomic replace).

#include "vilo-services/secrets/file_secret_store.h"

#include <cerrno>
#include <cstring>
#include <mutex>
#include <system_error>
#include <utility>

#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include "vilo-types/blocking_check.h"
#include "vilo-types/encoding/compact.h"

namespace vilo::services::secrets {

namespace {

namespace fs = std::filesystem;

// Two writes of one entry share its temporary file: run concurrently, one could truncate the
// file while the other writes and rename a mix of both values into place. Writes are rare, so
// every write and removal of the process takes one lock (a data folder has one process).
std::mutex write_lock;

SecretError io_error(std::string_view what, const fs::path& path, int os_code) {
    return SecretError{SecretError::Kind::Io, std::string(what) + " " + path.string() + ": " +
                                                  std::generic_category().message(os_code)};
}

// Names come from our code, but a name is still kept from ever naming a path
// outside the folder ("../x", "a/b") or a hidden or odd file.
bool valid_name(std::string_view name) {
    if (name.empty() || name.size() > 64 || !(name.front() >= 'a' && name.front() <= 'z')) {
        return false;
    }
    for (char c : name) {
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_')) {
            return false;
        }
    }
    return true;
}

std::expected<void, SecretError> check_name(std::string_view name) {
    if (!valid_name(name)) {
        return std::unexpected(
            SecretError{SecretError::Kind::Io,
                        "invalid secret entry name \"" + std::string(name.substr(0, 64)) + "\""});
    }
    return {};
}

class Fd {
  public:
    explicit Fd(int fd) : fd_(fd) {}
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    ~Fd() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    int get() const { return fd_; }
    // Closes now, reporting the error a deferred write may only show here.
    int close() {
        const int rc = ::close(fd_);
        fd_ = -1;
        return rc;
    }

  private:
    int fd_;
};

// The rename (or unlink) is durable only once the folder itself is flushed.
std::expected<void, SecretError> sync_dir(const fs::path& dir) {
    Fd fd(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.get() < 0) {
        return std::unexpected(io_error("open", dir, errno));
    }
    if (::fsync(fd.get()) != 0) {
        return std::unexpected(io_error("fsync", dir, errno));
    }
    return {};
}

std::expected<void, SecretError> ensure_dir(const fs::path& dir) {
    std::error_code ec;
    if (dir.has_parent_path()) {
        fs::create_directories(dir.parent_path(), ec);
        if (ec) {
            return std::unexpected(io_error("create folder", dir.parent_path(), ec.value()));
        }
    }
    if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) {
        return std::unexpected(io_error("create folder", dir, errno));
    }
    struct stat st {};
    if (::lstat(dir.c_str(), &st) != 0) {
        return std::unexpected(io_error("stat", dir, errno));
    }
    if (!S_ISDIR(st.st_mode)) {
        return std::unexpected(io_error("use folder", dir, ENOTDIR));
    }
    // A folder made earlier with wider rights is brought back to owner-only.
    if ((st.st_mode & 07777) != 0700 && ::chmod(dir.c_str(), 0700) != 0) {
        return std::unexpected(io_error("chmod", dir, errno));
    }
    return {};
}

}  // namespace

std::expected<std::optional<std::string>, SecretError> FileSecretStore::get(std::string_view name) {
    types::check_may_block("reading the secret store");
    if (auto ok = check_name(name); !ok) {
        return std::unexpected(std::move(ok).error());
    }
    const fs::path path = dir_ / (std::string(name) + ".secret");
    Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW));
    if (fd.get() < 0) {
        if (errno == ENOENT) {
            return std::nullopt;
        }
        return std::unexpected(io_error("open", path, errno));
    }
    std::string value;
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return std::unexpected(io_error("read", path, errno));
        }
        if (n == 0) {
            break;
        }
        value.append(buffer, static_cast<std::size_t>(n));
    }
    ::explicit_bzero(buffer, sizeof buffer);
    if (!types::encoding::is_valid_utf8(value)) {
        return std::unexpected(
            SecretError{SecretError::Kind::Io, "read " + path.string() + ": not valid UTF-8 text"});
    }
    return value;
}

std::expected<void, SecretError> FileSecretStore::set(std::string_view name,
                                                      std::string_view value) {
    types::check_may_block("writing the secret store");
    if (auto ok = check_name(name); !ok) {
        return ok;
    }
    std::lock_guard lock(write_lock);
    if (auto ok = ensure_dir(dir_); !ok) {
        return ok;
    }
    const fs::path path = dir_ / (std::string(name) + ".secret");
    const fs::path temp = dir_ / (std::string(name) + ".secret.tmp");

    Fd fd(::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600));
    if (fd.get() < 0) {
        return std::unexpected(io_error("create", temp, errno));
    }
    // From here on the temporary file may hold (part of) the value: a failed
    // write must not leave it behind.
    const auto fail = [&](std::string_view what) {
        const int os_code = errno;
        if (fd.get() >= 0) {
            fd.close();
        }
        ::unlink(temp.c_str());
        return std::unexpected(io_error(what, temp, os_code));
    };
    // A temporary file left by an earlier failed write keeps its old mode.
    if (::fchmod(fd.get(), 0600) != 0) {
        return fail("chmod");
    }
    std::size_t written = 0;
    while (written < value.size()) {
        const ssize_t n = ::write(fd.get(), value.data() + written, value.size() - written);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return fail("write");
        }
        written += static_cast<std::size_t>(n);
    }
    if (::fsync(fd.get()) != 0) {
        return fail("fsync");
    }
    if (fd.close() != 0) {
        return fail("close");
    }
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        return fail("rename");
    }
    return sync_dir(dir_);
}

std::expected<void, SecretError> FileSecretStore::remove(std::string_view name) {
    types::check_may_block("writing the secret store");
    if (auto ok = check_name(name); !ok) {
        return ok;
    }
    std::lock_guard lock(write_lock);
    const fs::path path = dir_ / (std::string(name) + ".secret");
    if (::unlink(path.c_str()) != 0) {
        if (errno == ENOENT) {
            return {};
        }
        return std::unexpected(io_error("remove", path, errno));
    }
    return sync_dir(dir_);
}

}  // namespace vilo::services::secrets
