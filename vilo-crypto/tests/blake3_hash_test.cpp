// BLAKE3 checked against the b3sum tool over the official test-vector inputs,
// and against a few hashes known by heart.

#include "vilo-crypto/blake3_hash.h"

#include "hex.h"
#include "vilo-types/tests/test_tools.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace vilo::crypto {
namespace {

using test::from_hex;
using test::to_hex;

// The official vectors hash the bytes 0, 1, ..., 250, 0, 1, ... of each length.
std::vector<std::uint8_t> vector_input(std::size_t length) {
    std::vector<std::uint8_t> input(length);
    for (std::size_t i = 0; i < length; ++i) {
        input[i] = static_cast<std::uint8_t>(i % 251);
    }
    return input;
}

// The official vectors' lengths (chunk, block and tree boundaries), and a few
// larger inputs that reach the widest SIMD paths.
constexpr auto vector_lengths = std::to_array<std::size_t>(
    {0,    1,    2,    3,    4,    5,    6,     7,     8,      63,    64,    65,      127,
     128,  129,  1023, 1024, 1025, 2048, 2049,  3072,  3073,   4096,  4097,  5120,    5121,
     6144, 6145, 7168, 7169, 8192, 8193, 16384, 31744, 102400, 65536, 65537, 1048576, 1048577});

constexpr std::size_t xof_length = 131;

using test_tools::run_command;
using test_tools::TempDir;

// The first `xof_length` output bytes b3sum gives for each length, in order.
std::vector<std::string> b3sum_outputs() {
    TempDir dir;
    std::string command = "b3sum --no-names --num-threads 1 --length " + std::to_string(xof_length);
    for (std::size_t i = 0; i < vector_lengths.size(); ++i) {
        auto file = dir / ("input-" + std::to_string(i));
        test_tools::write_file(file, vector_input(vector_lengths[i]));
        command += " '" + file.string() + "'";
    }
    const auto run = run_command(command);
    if (run.exit_code != 0) {
        throw std::runtime_error("b3sum failed (install it with scripts/install-deps): " +
                                 run.output);
    }
    const std::string& output = run.output;
    std::vector<std::string> lines;
    std::istringstream stream(output);
    for (std::string line; std::getline(stream, line);) {
        lines.push_back(line);
    }
    return lines;
}

TEST(Blake3, MatchesB3sumOnEveryVectorLength) {
    std::vector<std::string> expected = b3sum_outputs();
    ASSERT_EQ(expected.size(), vector_lengths.size());
    for (std::size_t i = 0; i < vector_lengths.size(); ++i) {
        std::size_t length = vector_lengths[i];
        SCOPED_TRACE("length " + std::to_string(length));
        auto input = vector_input(length);
        ASSERT_EQ(expected[i].size(), 2 * xof_length);

        EXPECT_EQ(to_hex(blake3(input)), expected[i].substr(0, 2 * blake3_hash_size));

        // Fed in uneven slices that straddle block and chunk boundaries.
        Blake3Hasher hasher;
        for (std::size_t at = 0, stride = 1; at < length; stride = stride * 3 + 1) {
            std::size_t n = std::min(stride % 5000 + 1, length - at);
            hasher.update(ByteView(input).subspan(at, n));
            at += n;
        }
        EXPECT_EQ(to_hex(hasher.finalize()), expected[i].substr(0, 2 * blake3_hash_size));

        std::vector<std::uint8_t> xof(xof_length);
        hasher.finalize_xof(xof);
        EXPECT_EQ(to_hex(xof), expected[i]);

        // Reading from an offset gives the same stream from there on.
        constexpr std::size_t seek = 70;
        std::vector<std::uint8_t> tail(xof_length - seek);
        hasher.finalize_xof(tail, seek);
        EXPECT_EQ(to_hex(tail), expected[i].substr(2 * seek));
    }
}

TEST(Blake3, KnownHashes) {
    struct Case {
        std::size_t length;
        const char* hash;
    };
    const Case cases[] = {
        {0, "af1349b9f5f9a1a6a0404dea36dcc9499bcb25c9adc112b7cc9a93cae41f3262"},
        {1, "2d3adedff11b61f14c886e35afa036736dcd87a74d27b5c1510225d0f592e213"},
        {1023, "10108970eeda3eb932baac1428c7a2163b0e924c9a9e25b35bba72b28f70bd11"},
        {1024, "42214739f095a406f3fc83deb889744ac00df831c10daa55189b5d121c855af7"},
        {1025, "d00278ae47eb27b34faecf67b4fe263f82d5412916c1ffd97c8cb7fb814b8444"},
        {102400, "bc3e3d41a1146b069abffad3c0d44860cf664390afce4d9661f7902e7943e085"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("length " + std::to_string(c.length));
        EXPECT_EQ(to_hex(blake3(vector_input(c.length))), c.hash);
    }
}

TEST(Blake3, HasherStateSurvivesFinalizeAndReset) {
    auto input = vector_input(3000);
    ByteView all(input);
    Blake3Hasher hasher;
    hasher.update(all.first(1000));
    EXPECT_EQ(hasher.finalize(), blake3(all.first(1000)));
    // Finalising did not consume the state: more input follows on.
    hasher.update(all.subspan(1000));
    EXPECT_EQ(hasher.finalize(), blake3(all));

    hasher.reset();
    EXPECT_EQ(to_hex(hasher.finalize()),
              "af1349b9f5f9a1a6a0404dea36dcc9499bcb25c9adc112b7cc9a93cae41f3262");
    hasher.update(as_bytes("abc"));
    EXPECT_EQ(hasher.finalize(), blake3(as_bytes("abc")));
}

}  // namespace
}  // namespace vilo::crypto
