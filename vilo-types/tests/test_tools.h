// Tools shared by the tests of every library: a scratch folder removed with everything in it
// afterwards, writing a file of bytes, bytes from hexadecimal text, repeated text, a device id of
// one repeated byte, the error text of a refused result, and running an outside tool (b3sum,
// openssl, sqlite3) with its output captured.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include <sys/wait.h>

#include "vilo-types/device_id.h"

namespace vilo::test_tools {

class TempDir {
  public:
    TempDir() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "vilo-test-XXXXXX").string();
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

// Bytes written in hexadecimal, spaces allowed between them ("8F 4E").
inline std::vector<std::uint8_t> hex(std::string_view text) {
    std::vector<std::uint8_t> out;
    unsigned value = 0;
    int digits = 0;
    for (char c : text) {
        if (c == ' ')
            continue;
        value = value * 16 + static_cast<unsigned>(c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10);
        if (++digits == 2) {
            out.push_back(static_cast<std::uint8_t>(value));
            value = 0;
            digits = 0;
        }
    }
    return out;
}

inline std::vector<std::uint8_t> concat(std::initializer_list<std::vector<std::uint8_t>> parts) {
    std::vector<std::uint8_t> out;
    for (const auto& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

inline std::string repeat(std::string_view part, int times) {
    std::string out;
    for (int i = 0; i < times; ++i)
        out += part;
    return out;
}

// A device id whose 32 bytes are all `fill`.
inline types::DeviceId device_of(std::uint8_t fill) {
    types::DeviceId::Bytes raw;
    raw.fill(fill);
    return types::DeviceId(raw);
}

// The message of a refused result, or "<accepted>" when it holds a value: a test compares the
// message without first asserting the refusal, and a reader that starts accepting then fails
// the comparison instead of reading an error that is not there.
template <class Result>
std::string error_of(const Result& result) {
    if (result.has_value())
        return "<accepted>";
    const auto& error = result.error();
    if constexpr (requires { error.message(); }) {
        return std::string(error.message());
    } else {
        return std::string(error.message);
    }
}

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

}  // namespace vilo::test_tools
