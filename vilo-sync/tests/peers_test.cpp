// The peer list and the manual peers, over the program's schema.

#include "vilo-sync/peers/peers.h"

#include <gtest/gtest.h>

#include <string>

#include "vilo-core/components/components.h"
#include "vilo-store/migrations.h"
#include "vilo-types/tests/test_tools.h"

namespace vilo::sync::peers {
namespace {

using core::engine::CoreError;
using test_tools::device_of;
using test_tools::repeat;

std::string blob(const char* byte, int length) {
    return "x'" + repeat(byte, length) + "'";
}

class Peers : public ::testing::Test {
  protected:
    void SetUp() override {
        auto opened = store::open_in_memory_store();
        ASSERT_TRUE(opened) << opened.error().message();
        connection_.emplace(std::move(*opened));
        const auto registry = core::components::register_sync_component();
        ASSERT_TRUE(store::run_component_migrations(*connection_, registry.migrations()));
    }
    void exec(const std::string& sql) { ASSERT_TRUE(connection_->exec(sql)) << sql; }
    std::optional<store::Connection> connection_;
};

TEST_F(Peers, OneRowPerDeviceShortestCodeFirstJoinedWithItsSyncState) {
    EXPECT_TRUE(list_sync_peers(*connection_, device_of(1)).value().empty());
    exec("INSERT INTO devices(device_id, code, name, status) VALUES (" + blob("01", 32) +
         ", 'AB', 'Back office', 'active'), (" + blob("02", 32) + ", 'B', 'Till', 'revoked')");
    exec(
        "INSERT INTO sync_peers(device_id, address, transport, connected, last_seen, "
        "pending_out, ops_received, app_version) VALUES (" +
        blob("02", 32) + ", '10.0.0.2:7000', 'lan', 3, 1700, 4, 9, '1.0.0')");
    const auto rows = list_sync_peers(*connection_, device_of(1)).value();
    ASSERT_EQ(rows.size(), 2u);
    SyncPeerRow till{device_of(2),    "B",     "Till",       "revoked", true, 1700, 4, 9, "lan",
                     "10.0.0.2:7000", "1.0.0", std::nullopt, false};
    EXPECT_EQ(rows[0], till);
    SyncPeerRow self{device_of(1), "AB", "Back office", "active"};
    self.is_self = true;
    EXPECT_EQ(rows[1], self);

    // One device id of the wrong length fails the whole list.
    exec("INSERT INTO devices(device_id, code, name, status) VALUES (" + blob("03", 31) +
         ", 'C', 'Short', 'active')");
    const auto failed = list_sync_peers(*connection_, device_of(1));
    ASSERT_FALSE(failed);
    EXPECT_EQ(failed.error().kind(), CoreError::Kind::Types);
    EXPECT_EQ(failed.error().message(), "invalid id: device id of 31 bytes");
}

TEST_F(Peers, ManualPeersReadTheirAddressListsOrFailWhole) {
    EXPECT_TRUE(list_manual_peers(*connection_).value().empty());
    exec("INSERT INTO sync_manual_peers(device_id, addrs) VALUES (" + blob("09", 32) +
         ", ' [\"192.168.1.9:7000\", \"[fe80::1]:7000\"] '), (" + blob("04", 32) + ", '[]')");
    EXPECT_EQ(list_manual_peers(*connection_).value(),
              (std::vector<ManualPeer>{{device_of(4), {}},
                                       {device_of(9), {"192.168.1.9:7000", "[fe80::1]:7000"}}}));
    for (const char* bad : {"[1]", "{}", "[\"a\"] x", "\"a\""}) {
        exec(std::string("UPDATE sync_manual_peers SET addrs = '") + bad + "'");
        const auto failed = list_manual_peers(*connection_);
        ASSERT_FALSE(failed) << bad;
        EXPECT_EQ(failed.error().kind(), CoreError::Kind::Encoding) << bad;
    }
}

}  // namespace
}  // namespace vilo::sync::peers
