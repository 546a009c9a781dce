// The system event kinds as the program registers them: no permission key, every one audited
// but the release share, and their payload readers' texts.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "vilo-core/engine/clock_guard.h"
#include "vilo-core/records/update_payloads.h"
#include "vilo-core/tests/engine_test_support.h"
#include "vilo-types/encoding/record.h"

namespace vilo::core {
namespace {

using engine::CoreError;

TEST(SystemRecords, RegistrationAndReaders) {
    const engine::ComponentRegistry& registry = engine::testing::program_registry();
    const records::DiagnosticsSent diagnostics{types::DeviceId{}, true, {}};
    const auto diagnostics_bytes = types::encoding::encode_payload(diagnostics).value();
    struct Case {
        std::string_view kind;
        bool audited;
        std::vector<std::uint8_t> payload;
        std::string json;
    };
    const std::string zeros(64, '0');
    const Case cases[] = {
        {"sys.clock.backdate_detected", true,
         types::encoding::encode_payload(engine::BackdateDetected{5, 9, 4}).value(),
         R"({"system_now":5,"last_seen_wall":9,"delta_ms":4})"},
        {records::kUpdateInstalledKind, true,
         types::encoding::encode_payload(records::DeviceVersionChange{{}, "", "1.2.0"}).value(),
         R"({"device_id":")" + zeros + R"(","from_version":"","to_version":"1.2.0"})"},
        {records::kUpdateRolledBackKind, true,
         types::encoding::encode_payload(records::DeviceVersionChange{{}, "1.2.0", "1.1.0"})
             .value(),
         R"({"device_id":")" + zeros + R"(","from_version":"1.2.0","to_version":"1.1.0"})"},
        {records::kUpdateSharedKind, false,
         types::encoding::encode_payload(records::UpdateShared{"1.2.0", {1}, {2}, {}, 10}).value(),
         R"({"version":"1.2.0","manifest_bytes":[1],"manifest_sig":[2],"package_blob":[)" +
             [] {
                 std::string z;
                 for (int i = 0; i < 32; ++i)
                     z += i ? ",0" : "0";
                 return z;
             }() +
             R"(],"size":10})"},
        {records::kDiagnosticsSentKind, true, diagnostics_bytes, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        const engine::OpKind* kind = registry.op_kind(c.kind);
        ASSERT_NE(kind, nullptr);
        EXPECT_EQ(kind->permission, std::nullopt);
        EXPECT_EQ(kind->schema_ver, 1);
        EXPECT_EQ(kind->audit, c.audited);
        if (!c.json.empty()) {
            EXPECT_EQ(registry.describe_payload(c.kind, 1, c.payload).value().dump(), c.json);
        }
        const auto v0 = registry.describe_payload(c.kind, 0, c.payload);
        ASSERT_FALSE(v0);
        EXPECT_EQ(v0.error(), CoreError::encoding(std::string(c.kind) + ": no reader for v0"));
        const auto cut =
            registry.describe_payload(c.kind, 1, std::span(c.payload).first(c.payload.size() - 1));
        ASSERT_FALSE(cut);
        const auto* encoding = cut.error().get_if<CoreError::Encoding>();
        ASSERT_NE(encoding, nullptr);
        // The kind, then the decoder's own reason.
        EXPECT_TRUE(encoding->message.starts_with(std::string(c.kind) + ": ")) << encoding->message;
        EXPECT_GT(encoding->message.size(), c.kind.size() + 2);
    }
    // The customer-data flag reads only as 0 or 1.
    auto odd_flag = diagnostics_bytes;
    odd_flag[32] = 2;
    EXPECT_FALSE(registry.describe_payload(records::kDiagnosticsSentKind, 1, odd_flag));
}

}  // namespace
}  // namespace vilo::core
