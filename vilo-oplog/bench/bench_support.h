// Helpers shared by the benchmarks of the log and of the layers above it: a
// scratch folder on a real disk and fixed signing keys, so every figure is
// taken against the same kind of files and the same chains.
#pragma once

#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>

#include "vilo-oplog/signing_key.h"

namespace vilo::oplog::bench {

// A fresh folder removed with everything in it when the benchmark ends. It lies
// next to the build by default (VILO_BENCH_DIR moves it), so the figures are
// those of a real disk rather than of a memory file system.
class BenchDir {
  public:
    explicit BenchDir(std::string_view prefix) {
        const char* base = std::getenv("VILO_BENCH_DIR");
        std::string pattern =
            ((base != nullptr ? std::filesystem::path(base) : std::filesystem::current_path()) /
             (std::string(prefix) + "-XXXXXX"))
                .string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            throw std::runtime_error("cannot create the bench folder");
        }
        path_ = pattern;
    }
    BenchDir(const BenchDir&) = delete;
    BenchDir& operator=(const BenchDir&) = delete;
    ~BenchDir() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }

    std::filesystem::path operator/(std::string_view name) const { return path_ / name; }

  private:
    std::filesystem::path path_;
};

// A key whose seed is 32 copies of `fill`: the same chain on every run.
inline SigningKey key_from_fill(std::uint8_t fill) {
    std::array<std::uint8_t, kSeedBytes> seed{};
    seed.fill(fill);
    return signing_key_from_seed(seed);
}

}  // namespace vilo::oplog::bench
