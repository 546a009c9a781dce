#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "vilo-core/records/update_payloads.h"
#include "vilo-core/tests/records_json_cases.h"
#include "vilo-core/tests/records_test_util.h"
#include "vilo-core/update_file/update_file.h"
#include "vilo-types/encoding/record.h"

namespace vilo::core::records::testing {
namespace {

namespace enc = types::encoding;
using update_file::Manifest;

const std::string kArtifact =
    R"({"os":"windows","arch":"x86_64","url":"https://u/v.bin","size":10,"blake3":"ab"})";

std::string manifest_with(const std::string& oplog, const std::string& artifacts) {
    return R"({"version":"1.2.3","released_at":"2024-01-01 10:00:00+03:00","channel":"stable",)"
           R"("min_from_version":"1.0.0","min_oplog_format":)" +
           oplog + R"(,"notes_md":"# Notes","artifacts":)" + artifacts + "}";
}

TEST(RecordsUpdateManifest, Reading) {
    const auto manifest = [](std::uint32_t oplog, std::vector<update_file::Artifact> artifacts) {
        return Manifest{"1.2.3",   "2024-01-01 10:00:00+03:00", "stable", "1.0.0", oplog,
                        "# Notes", std::move(artifacts)};
    };
    // A future member is ignored.
    expect_reads<Manifest>(
        {R"({"signed_by":"x",)" + manifest_with("1", "[" + kArtifact + "]").substr(1)},
        manifest(1, {{"windows", "x86_64", "https://u/v.bin", 10, "ab"}}));
    expect_reads<Manifest>({manifest_with("1", "[]")}, manifest(1, {}));
    expect_reads<Manifest>({manifest_with("4294967295", "[]")}, manifest(4294967295u, {}));
    // Seven elements in field order.
    expect_reads<Manifest>({R"(["1.2.3","2024-01-01T00:00:00Z","stable","1.0.0",1,"",[]])"},
                           Manifest{"1.2.3", "2024-01-01T00:00:00Z", "stable", "1.0.0", 1, "", {}});
    expect_refused<Manifest>({
        {"oplog format of 2^32", manifest_with("4294967296", "[]"), "invalid value"},
        {"negative size",
         manifest_with("1",
                       R"([{"os":"windows","arch":"x86_64","url":"u","size":-1,"blake3":""}])"),
         "invalid value"},
        {"six elements", R"(["1.2.3","2024-01-01T00:00:00Z","stable","1.0.0",1,""])",
         "invalid length 6, expected struct Manifest with 7 elements"},
        {"artifact of four elements", manifest_with("1", R"([["windows","x86_64","u",1]])"),
         "invalid length 4, expected struct Artifact with 5 elements"},
        {"channel twice", R"({"channel":"a",)" + manifest_with("1", "[]").substr(1),
         "duplicate field `channel`"},
        {"missing artifacts",
         R"({"version":"1.2.3","released_at":"","channel":"",)"
         R"("min_from_version":"","min_oplog_format":0,"notes_md":""})",
         "missing field `artifacts`"},
        {"text after the manifest", manifest_with("1", "[]") + " x", "trailing characters"},
    });
    const auto read = enc::from_json_text<Manifest>(manifest_with("7", "[" + kArtifact + "]"));
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->min_oplog_format, 7u);
    ASSERT_EQ(read->artifacts.size(), 1u);
    EXPECT_EQ(read->artifacts[0].url, "https://u/v.bin");
    EXPECT_EQ(read->released_at, "2024-01-01 10:00:00+03:00");
}

TEST(RecordsUpdateManifest, UpdateAppliedPayload) {
    const DeviceVersionChange applied{device_of(0xAB), "1.0.0", "1.1.0"};
    EXPECT_EQ(enc::to_json_text(applied), R"({"device_id":")" + repeat("ab", 32) +
                                              R"(","from_version":"1.0.0","to_version":"1.1.0"})");
    const enc::Bytes bytes = *enc::encode_payload(applied);
    struct Case {
        std::string name;
        std::uint16_t version;
        enc::Bytes bytes;
        std::string error;
    };
    const Case cases[] = {
        {"shorter than the device id", 1, enc::Bytes(31, 0xAB),
         "adm.update.installed: unexpected end of input"},
        {"device id without texts", 1, enc::Bytes(32, 0xAB),
         "adm.update.installed: unexpected end of input"},
        {"v0", 0, bytes, "adm.update.installed: no reader for v0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto described =
            enc::describe_payload<DeviceVersionChange>(kUpdateInstalledKind, c.version, c.bytes);
        ASSERT_FALSE(described.has_value());
        EXPECT_EQ(described.error().message, c.error);
    }
    const auto later = enc::describe_payload<DeviceVersionChange>(kUpdateRolledBackKind, 3, bytes);
    ASSERT_TRUE(later.has_value());
    EXPECT_EQ((*later)["to_version"], "1.1.0");
}

}  // namespace
}  // namespace vilo::core::records::testing
