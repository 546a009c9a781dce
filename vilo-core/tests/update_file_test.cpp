#include "vilo-core/update_file/update_file.h"
#include "vilo-core/update_file/update_import.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "vilo-crypto/blake3_hash.h"
#include "vilo-crypto/ed25519.h"
#include "vilo-types/device_id.h"

namespace vilo::core::update_file {
namespace {

namespace fs = std::filesystem;

crypto::Ed25519KeyPair key_from(std::uint8_t fill) {
    std::array<std::uint8_t, 32> seed{};
    seed.fill(fill);
    return *crypto::Ed25519KeyPair::from_seed(seed);
}

const crypto::Ed25519KeyPair& test_key() {
    static const auto key = key_from(7);
    return key;
}

TrustedKeys test_keys() {
    return {test_key().public_key()};
}

ByteView bytes_of(const std::string& text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

std::string manifest_json(const std::string& version, const std::string& os,
                          const std::string& arch, std::uint64_t size, const std::string& hash,
                          const std::string& released_at = "2024-05-01T10:00:00Z") {
    return R"({"version":")" + version + R"(","released_at":")" + released_at +
           R"(","channel":"stable","min_from_version":"0.9.0","min_oplog_format":2,)" +
           R"("notes_md":"Fixes","artifacts":[{"os":")" + os + R"(","arch":")" + arch +
           R"(","url":"https://example.invalid/p","size":)" + std::to_string(size) +
           R"(,"blake3":")" + hash + R"("}]})";
}

std::string here_manifest(const std::vector<std::uint8_t>& payload,
                          const std::string& version = "1.2.0") {
    return manifest_json(version, std::string(this_platform().os),
                         std::string(this_platform().arch), payload.size(),
                         types::hex_encode(crypto::blake3(payload)));
}

std::vector<std::uint8_t> signed_file(const std::string& header,
                                      const std::vector<std::uint8_t>& payload,
                                      const crypto::Ed25519KeyPair& key = test_key()) {
    const auto sig = key.sign(bytes_of(header));
    return *write_update_file(bytes_of(header), sig, payload);
}

const std::vector<std::uint8_t> kPayload{1, 2, 3, 4, 5, 6, 7, 8, 9, 10};

TEST(UpdateFile, ValidFileReadsBackTheSignedManifest) {
    const auto file = signed_file(here_manifest(kPayload), kPayload);
    auto checked = check_update_file(file, test_keys());
    ASSERT_TRUE(checked) << failure_name(checked.error());
    EXPECT_EQ(checked->version, (version::Version{1, 2, 0}));
    EXPECT_EQ(checked->released_at_ms, 1714557600000);
    EXPECT_EQ(checked->manifest.channel, "stable");
    EXPECT_EQ(checked->manifest.min_oplog_format, 2u);
    ASSERT_EQ(checked->manifest.artifacts.size(), 1u);
    EXPECT_EQ(checked->manifest.artifacts[0].size, kPayload.size());
    // Layout: magic, little-endian length, header, signature, payload.
    const auto header = here_manifest(kPayload);
    ASSERT_EQ(file.size(), 12 + header.size() + 64 + kPayload.size());
    EXPECT_EQ(std::string(file.begin(), file.begin() + 8), "VILOUP01");
    EXPECT_EQ(file[8], static_cast<std::uint8_t>(header.size() & 0xff));
    EXPECT_EQ(file[9], static_cast<std::uint8_t>(header.size() >> 8));
    EXPECT_EQ(file[10], 0);
    EXPECT_EQ(file[11], 0);
}

TEST(UpdateFile, DamagedFilesFailWithTheFirstFailingCheck) {
    const auto header = here_manifest(kPayload);
    const auto good = signed_file(header, kPayload);
    const std::size_t header_at = 12;
    const std::size_t payload_at = 12 + header.size() + 64;

    auto with = [&](auto change) {
        auto file = good;
        change(file);
        return file;
    };
    auto hash = types::hex_encode(crypto::blake3(kPayload));
    for (auto& c : hash) {
        if (c >= 'a' && c <= 'f')
            c = static_cast<char>(c - 32);
    }
    const auto upper_hash = manifest_json("1.2.0", std::string(this_platform().os),
                                          std::string(this_platform().arch), kPayload.size(), hash);
    struct Case {
        const char* name;
        std::vector<std::uint8_t> file;
        std::optional<UpdateFailure> want;
    };
    const Case cases[] = {
        {"eleven bytes", std::vector<std::uint8_t>(good.begin(), good.begin() + 11),
         UpdateFailure::Format},
        {"magic differs", with([](auto& f) { f[7] ^= 0x01; }), UpdateFailure::Format},
        {"header length past the end", with([](auto& f) { f[11] = 0x01; }), UpdateFailure::Format},
        {"cut inside the signature",
         std::vector<std::uint8_t>(good.begin(), good.begin() + header_at + header.size() + 63),
         UpdateFailure::Format},
        {"header bit flipped", with([&](auto& f) { f[header_at + 3] ^= 0x04; }),
         UpdateFailure::Signature},
        {"signature bit flipped", with([&](auto& f) { f[header_at + header.size()] ^= 0x01; }),
         UpdateFailure::Signature},
        {"payload bit flipped", with([&](auto& f) { f[payload_at + 2] ^= 0x10; }),
         UpdateFailure::Hash},
        {"one byte appended", with([](auto& f) { f.push_back(0); }), UpdateFailure::Hash},
        {"payload cut short", with([](auto& f) { f.pop_back(); }), UpdateFailure::Hash},
        {"signed by an unknown key", signed_file(header, kPayload, key_from(9)),
         UpdateFailure::Signature},
        {"hash in upper case", signed_file(upper_hash, kPayload), std::nullopt},
        {"no artifact for this platform",
         signed_file(manifest_json("1.2.0", std::string(this_platform().os), "sparc",
                                   kPayload.size(), types::hex_encode(crypto::blake3(kPayload))),
                     kPayload),
         UpdateFailure::Platform},
        {"version of two parts", signed_file(here_manifest(kPayload, "1.2"), kPayload),
         UpdateFailure::Format},
        {"version of four parts", signed_file(here_manifest(kPayload, "1.2.0.1"), kPayload),
         UpdateFailure::Format},
        {"signed header that is not JSON", signed_file("not json", kPayload),
         UpdateFailure::Format},
        {"signed manifest with text after it", signed_file(header + " x", kPayload),
         UpdateFailure::Format},
        {"signed manifest with white space after it", signed_file(header + " \t\r\n", kPayload),
         std::nullopt},
        {"artifact size that overflows the file length",
         signed_file(manifest_json("1.2.0", std::string(this_platform().os),
                                   std::string(this_platform().arch), 18446744073709551615ull,
                                   types::hex_encode(crypto::blake3(kPayload))),
                     kPayload),
         UpdateFailure::Format},
        {"release time before 1970",
         signed_file(
             manifest_json("1.2.0", std::string(this_platform().os),
                           std::string(this_platform().arch), kPayload.size(),
                           types::hex_encode(crypto::blake3(kPayload)), "1969-12-31T23:59:59Z"),
             kPayload),
         UpdateFailure::Format},
    };
    for (const auto& c : cases) {
        auto got = check_update_file(c.file, test_keys());
        if (c.want) {
            ASSERT_FALSE(got) << c.name;
            EXPECT_EQ(got.error(), *c.want) << c.name << ": " << failure_name(got.error());
        } else {
            EXPECT_TRUE(got) << c.name << ": " << failure_name(got.error());
        }
    }
}

TEST(UpdateFile, UnsignedGarbageIsRefusedBeforeItIsParsed) {
    // An unsigned header is never read: bad JSON under a bad signature is a signature failure.
    const std::string header = "{\"version\":";
    std::array<std::uint8_t, 64> sig{};
    auto got = decode_release_manifest(bytes_of(header), sig, test_keys());
    ASSERT_FALSE(got);
    EXPECT_EQ(got.error(), UpdateFailure::Signature);

    const auto good = here_manifest(kPayload);
    const auto real_sig = test_key().sign(bytes_of(good));
    auto short_sig =
        decode_release_manifest(bytes_of(good), ByteView(real_sig).first(63), test_keys());
    ASSERT_FALSE(short_sig);
    EXPECT_EQ(short_sig.error(), UpdateFailure::Signature);
    auto no_keys = decode_release_manifest(bytes_of(good), real_sig, {});
    ASSERT_FALSE(no_keys);
    EXPECT_EQ(no_keys.error(), UpdateFailure::Signature);
}

TEST(UpdateFile, ManifestReadsPositionallyAndSkipsUnknownKeys) {
    const std::string positional = R"(["2.0.1","2024-01-01T00:00:00.5+01:00","beta","1.0.0",3,"n",)"
                                   R"([["windows","x86_64","u",4,"ab"]]])";
    const auto sig = test_key().sign(bytes_of(positional));
    auto got = decode_release_manifest(bytes_of(positional), sig, test_keys());
    ASSERT_TRUE(got) << failure_name(got.error());
    EXPECT_EQ(got->version, (version::Version{2, 0, 1}));
    EXPECT_EQ(got->released_at_ms, 1704063600500);
    auto artifact = find_platform_artifact(got->manifest, Platform{"windows", "x86_64"});
    ASSERT_TRUE(artifact);
    EXPECT_EQ(artifact->size, 4u);
    auto other = find_platform_artifact(got->manifest, Platform{"windows", "aarch64"});
    ASSERT_FALSE(other);
    EXPECT_EQ(other.error(), UpdateFailure::Platform);

    const std::string extra = R"({"extra":1,)" + here_manifest(kPayload).substr(1);
    const auto extra_sig = test_key().sign(bytes_of(extra));
    EXPECT_TRUE(decode_release_manifest(bytes_of(extra), extra_sig, test_keys()));
    const std::string missing = R"({"version":"1.0.0"})";
    const auto missing_sig = test_key().sign(bytes_of(missing));
    auto refused = decode_release_manifest(bytes_of(missing), missing_sig, test_keys());
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error(), UpdateFailure::Format);
}

TEST(UpdateFile, WriteRefusesPartsThatCouldNotBeReadBack) {
    const std::vector<std::uint8_t> header{'{', '}'};
    std::vector<std::uint8_t> sig(63, 0);
    auto got = write_update_file(header, sig, {});
    ASSERT_FALSE(got);
    EXPECT_EQ(got.error(), UpdateFailure::Signature);
}

TEST(UpdateFile, Rfc3339Times) {
    struct Case {
        const char* text;
        std::optional<std::int64_t> want;
    };
    const Case cases[] = {
        {"1970-01-01T00:00:00Z", 0},
        {"2024-05-01T10:00:00Z", 1714557600000},
        {"2024-05-01t10:00:00z", 1714557600000},
        {"2024-05-01 10:00:00Z", 1714557600000},
        {"2024-05-01T15:30:00+05:30", 1714557600000},
        {"2024-05-01T05:00:00-05:00", 1714557600000},
        {"2024-05-01T10:00:00.123456Z", 1714557600123},
        {"2024-05-01T10:00:00.1Z", 1714557600100},
        {"2024-02-29T00:00:00Z", 1709164800000},
        {"2023-02-29T00:00:00Z", std::nullopt},
        {"2024-13-01T00:00:00Z", std::nullopt},
        {"2024-05-01T24:00:00Z", std::nullopt},
        {"2024-05-01T10:00:00", std::nullopt},
        {"2024-05-01T10:00:00.Z", std::nullopt},
        {"2024-05-01T10:00:00+0530", std::nullopt},
        {"2024-05-01", std::nullopt},
        {"1970-01-01T00:00:00+00:01", std::nullopt},
        {"1969-12-31T23:59:59.999Z", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(parse_rfc3339_ms(c.text), c.want) << c.text;
    }
}

TEST(UpdateFile, TrustedKeyListsSkipBadEntries) {
    const std::string a(64, 'a');
    const std::string b = std::string(62, 'B') + "0f";
    const auto keys = parse_trusted_keys(a + ", nothex," + std::string(63, 'c') + " ,  " + b);
    ASSERT_EQ(keys.size(), 2u);
    EXPECT_EQ(types::hex_encode(keys[0]), a);
    EXPECT_EQ(types::hex_encode(keys[1]), std::string(62, 'b') + "0f");
    EXPECT_EQ(built_in_update_keys().size(), 1u);
    EXPECT_TRUE(parse_trusted_keys("").empty());
}

TEST(UpdateFile, ProgramVersionIsTheProjectsVersion) {
    EXPECT_EQ(version::version_text(program_version()), VILO_PROJECT_VERSION);
    EXPECT_EQ(version::parse_version(VILO_PROJECT_VERSION), program_version());
}

// The running version's text, and that of the next minor version: an update the import takes.
std::string running_version() {
    return version::version_text(program_version());
}
std::string newer_version() {
    auto version = program_version();
    ++version.minor;
    version.patch = 0;
    return version::version_text(version);
}

class UpdateImport : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("vilo-update-import-" +
                std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    fs::path write(const std::string& name, const std::vector<std::uint8_t>& bytes) {
        const auto path = dir_ / name;
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        return path;
    }

    fs::path dir_;
};

TEST_F(UpdateImport, KeepsACheckedNewerPackage) {
    const auto file = signed_file(here_manifest(kPayload, newer_version()), kPayload);
    const auto path = write("in.viloupd", file);
    auto got = import_update_file(path, dir_ / "updates", test_keys());
    ASSERT_TRUE(got) << got.error();
    const auto stored = dir_ / "updates" / newer_version() / "package.viloupd";
    ASSERT_TRUE(fs::exists(stored));
    std::ifstream in(stored, std::ios::binary);
    std::vector<std::uint8_t> back((std::istreambuf_iterator<char>(in)),
                                   std::istreambuf_iterator<char>());
    EXPECT_EQ(back, file);
    EXPECT_FALSE(fs::exists(dir_ / "updates" / newer_version() / "package.viloupd.part"));
}

TEST_F(UpdateImport, FailuresAreMessageKeysAndKeepNothing) {
    auto damaged = signed_file(here_manifest(kPayload, newer_version()), kPayload);
    damaged.back() ^= 1;
    write("blocker", {1});
    struct Case {
        const char* name;
        fs::path file;
        fs::path updates;
        std::string want;
    };
    const Case cases[] = {
        {"missing file", dir_ / "absent", dir_ / "u1", "adm-err-update-read"},
        {"damaged payload", write("damaged", damaged), dir_ / "u2", "adm-err-update-hash"},
        {"not a file", write("junk", {1, 2, 3}), dir_ / "u3", "adm-err-update-format"},
        {"same version as running",
         write("same", signed_file(here_manifest(kPayload, running_version()), kPayload)),
         dir_ / "u4", "adm-err-update-not-newer"},
    };
    for (const auto& c : cases) {
        auto got = import_update_file(c.file, c.updates, test_keys());
        ASSERT_FALSE(got) << c.name;
        EXPECT_EQ(got.error(), c.want) << c.name;
        EXPECT_FALSE(fs::exists(c.updates)) << c.name;
    }
    // The updates folder cannot be made where a file stands.
    auto blocked = import_update_file(
        write("ok", signed_file(here_manifest(kPayload, newer_version()), kPayload)),
        dir_ / "blocker", test_keys());
    ASSERT_FALSE(blocked);
    EXPECT_TRUE(blocked.error().starts_with("adm-err-update-write: ")) << blocked.error();
}

}  // namespace
}  // namespace vilo::core::update_file
