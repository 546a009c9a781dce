// The business row and the device rows as read, the device codes and the root statement
// digest.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "session_test_support.h"
#include "sys_test_support.h"
#include "vilo-core/records/identity_records.h"
#include "vilo-core/sys/business_identity.h"
#include "vilo-core/sys/devices.h"
#include "vilo-core/sys/root_statement.h"
#include "vilo-types/tests/test_tools.h"

namespace vilo::core::sys {
namespace {

using core::testing::make_shop_pc;
using engine::testing::TestPc;

constexpr std::uint64_t kNow = 1'700'000'000'000;

TEST(SysDevices, DeviceCodesCountInBijectiveBase26) {
    const std::pair<std::uint64_t, std::string_view> cases[] = {
        {0, "A"},   {1, "B"},   {25, "Z"},   {26, "AA"},   {27, "AB"},
        {51, "AZ"}, {52, "BA"}, {701, "ZZ"}, {702, "AAA"}, {18'277, "ZZZ"},
    };
    for (const auto& [index, code] : cases) {
        EXPECT_EQ(device_code_for_index(index), code) << index;
    }
}

TEST(SysDevices, TheBusinessRowAsRead) {
    TestPc pc = make_shop_pc(1, kNow);
    EXPECT_EQ(load_business_identity(pc.connection).value(), std::nullopt);

    const FoundedBusiness founded = testing::form_business(pc);
    const auto identity = load_business_identity(pc.connection);
    ASSERT_TRUE(identity) << identity.error().message();
    ASSERT_TRUE(*identity);
    EXPECT_EQ(**identity,
              (BusinessIdentity{founded.business_id, founded.root_key.public_key(),
                                pc.engine->device_id(), static_cast<std::int64_t>(kNow)}));

    // A stored value of the wrong length fails the read instead of giving part of a row.
    struct Case {
        const char* column;
        std::size_t length;
        engine::CoreError error;
    };
    const Case cases[] = {
        {"business_id", 15, types::ValueError::invalid_id("15 bytes")},
        {"root_pubkey", 31, engine::CoreError::encoding("root key length")},
        {"founding_device", 33, types::ValueError::invalid_id("device id of 33 bytes")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.column);
        auto tx = store::Transaction::begin(pc.connection);
        ASSERT_TRUE(pc.connection.exec(std::string("UPDATE business SET ") + c.column +
                                       " = zeroblob(" + std::to_string(c.length) + ")"));
        EXPECT_EQ(testing::refusal(load_business_identity(pc.connection)), c.error);
        ASSERT_TRUE(tx->rollback());
    }
}

TEST(SysDevices, DeviceRowsAsRead) {
    TestPc founder = make_shop_pc(1, kNow);
    TestPc till = make_shop_pc(2, kNow);
    TestPc office = make_shop_pc(3, kNow);
    const FoundedBusiness founded = testing::form_business(founder, {&till});
    // An admitted PC that has made no operation, then revoked.
    ASSERT_TRUE(admit_device(*founder.engine, founder.connection, founded.root_key, std::nullopt,
                             office.engine->device_id(), "Office"));
    founder.clock->advance(10);
    ASSERT_TRUE(revoke_device(*founder.engine, founder.connection, founded.root_key, std::nullopt,
                              office.engine->device_id(), "lost"));

    EXPECT_EQ(get_device(founder.connection, types::DeviceId{}).value(), std::nullopt);
    const auto devices = list_devices(founder.connection);
    ASSERT_TRUE(devices) << devices.error().message();
    ASSERT_EQ(devices->size(), 3u);
    // In order of admission: the founding PC first.
    EXPECT_EQ((*devices)[0].device_id, founder.engine->device_id());
    EXPECT_EQ((*devices)[0].code, "A");
    EXPECT_EQ((*devices)[0].last_op_hlc,
              oplog::head_hlc(founder.connection, founder.engine->device_id()).value());
    EXPECT_EQ((*devices)[1].code, "B");
    const DeviceRecord& revoked = (*devices)[2];
    EXPECT_EQ(revoked.code, "C");
    EXPECT_EQ(revoked.status, "revoked");
    EXPECT_EQ(revoked.revoked_hlc, (types::Hlc{kNow + 10, 0, types::DeviceId{}}));
    EXPECT_EQ(revoked.last_op_hlc, std::nullopt);
    EXPECT_EQ(get_device(founder.connection, office.engine->device_id()).value(), revoked);

    ASSERT_TRUE(founder.connection.execute(
        "UPDATE devices SET revoked_hlc = zeroblob(43) WHERE device_id = ?1",
        office.engine->device_id()));
    const engine::CoreError bad_clock(types::ValueError::invalid_hlc("43 bytes"));
    EXPECT_EQ(testing::refusal(get_device(founder.connection, office.engine->device_id())),
              bad_clock);
    EXPECT_EQ(testing::refusal(list_devices(founder.connection)), bad_clock);
}

TEST(SysDevices, RootStatementDigestIsB3sumOfItsParts) {
    EXPECT_EQ(kRootStatementLabel.size(), 12u);
    EXPECT_TRUE(std::all_of(kRootStatementLabel.begin(), kRootStatementLabel.end(),
                            [](char c) { return c > ' ' && c < 0x7F; }));
    const types::Id business(types::Uint128(0x0190'1234'5678ULL) << 80 | 0xABCDEF);
    const types::DeviceId device = test_tools::device_of(0x5A);
    const types::HlcBytes cutoff = types::encode_hlc(types::Hlc{kNow, 7, types::DeviceId{}});
    struct Case {
        std::string_view kind;
        std::vector<std::uint8_t> extra;
    };
    const Case cases[] = {
        {records::kDeviceAdmittedKind, {'A', 'B'}},
        {records::kDeviceRevokedKind, {cutoff.begin(), cutoff.end()}},
        {records::kDeviceWipeRequestedKind, {}},
    };
    test_tools::TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        const auto business_bytes = business.bytes();
        const std::vector<std::uint8_t> input = test_tools::concat(
            {std::vector<std::uint8_t>(kRootStatementLabel.begin(), kRootStatementLabel.end()),
             std::vector<std::uint8_t>(c.kind.begin(), c.kind.end()),
             std::vector<std::uint8_t>(business_bytes.begin(), business_bytes.end()),
             std::vector<std::uint8_t>(device.bytes().begin(), device.bytes().end()), c.extra});
        test_tools::write_file(dir / "statement.bin", input);
        const auto b3 =
            test_tools::run_command("b3sum --no-names '" + (dir / "statement.bin").string() + "'");
        ASSERT_EQ(b3.exit_code, 0) << "b3sum missing? scripts/install-deps installs it";
        EXPECT_EQ(
            types::hex_encode(root_statement_digest(c.kind, business, device, c.extra)) + "\n",
            b3.output);
    }
}

}  // namespace
}  // namespace vilo::core::sys
