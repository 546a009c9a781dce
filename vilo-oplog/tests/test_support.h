// Shared helpers of the operation log tests: scratch folders, external tools,
// a ready-made log database and hand-built chains of signed operations.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>
#include <span>
#include <utility>
#include <vector>

#include <sys/wait.h>

#include "vilo-oplog/envelope.h"
#include "vilo-oplog/oplog_store.h"
#include "vilo-oplog/signing_key.h"
#include "vilo-store/connection.h"
#include "vilo-store/migrations.h"

namespace vilo::oplog::testing {

class TempDir {
public:
    TempDir() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "vilo-oplog-test-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) {
            throw std::runtime_error("mkdtemp failed");
        }
        path_ = pattern;
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

inline void write_file(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

struct CommandResult {
    int exit_code = -1;
    std::string output;
};

// Runs a shell command, capturing its standard output and error together.
inline CommandResult run_command(const std::string& command) {
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (pipe == nullptr) {
        throw std::runtime_error("cannot run: " + command);
    }
    CommandResult result;
    std::array<char, 4096> buffer;
    while (std::size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe)) {
        result.output.append(buffer.data(), n);
    }
    const int status = pclose(pipe);
    result.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

inline SigningKey key_from_byte(std::uint8_t fill) {
    std::array<std::uint8_t, kSeedBytes> seed;
    seed.fill(fill);
    return signing_key_from_seed(seed);
}

inline types::Hlc hlc_of(const SigningKey& key, std::uint64_t wall_ms, std::uint32_t counter = 0) {
    return types::Hlc{wall_ms, counter, key.device_id()};
}

// A chain of `count` operations of one author, signed but not stored.
inline std::vector<Envelope> signed_chain(const SigningKey& key, std::uint64_t count,
                                          std::uint64_t first_wall_ms = 1'700'000'000'000) {
    std::vector<Envelope> chain;
    OpHash prev{};
    for (std::uint64_t seq = 1; seq <= count; ++seq) {
        chain.push_back(sign_envelope(key, seq, prev, hlc_of(key, first_wall_ms + seq), 1,
                                      "test.op", std::nullopt, {static_cast<std::uint8_t>(seq)}));
        prev = chain.back().hash;
    }
    return chain;
}

// An in-memory database holding the log's tables.
inline store::Connection open_log_db() {
    auto connection = store::open_in_memory_store();
    if (!connection) {
        throw std::runtime_error(connection.error().message());
    }
    const auto migrations = oplog_migrations();
    auto applied = store::run_component_migrations(*connection, migrations);
    if (!applied) {
        throw std::runtime_error(applied.error().message());
    }
    return std::move(*connection);
}

}  // namespace vilo::oplog::testing
