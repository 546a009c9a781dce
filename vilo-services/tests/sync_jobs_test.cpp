// The sync service's start-up jobs on a real store: replies unchanged, no defaults, and a job
// whose requester has gone runs without effect.

#include <gtest/gtest.h>

#include "vilo-core/engine/local_settings.h"
#include "vilo-core/records/admission.h"
#include "vilo-services/sync/host_jobs.h"
#include "vilo-services/tests/services_test_support.h"
#include "vilo-types/tests/test_tools.h"

namespace vilo::services::sync {
namespace {

using testing::exec;

TEST(SyncHostJobs, TheInternetSwitchIsRepliedAsStoredWithoutADefault) {
    auto t = testing::make_services(1000);
    const auto ask = [&] { return t->svc.store.read(InternetSwitchJob{}).wait(); };
    EXPECT_EQ(ask().value(), std::nullopt);
    // A value that is not a boolean is the reader's decoding error; false is not assumed.
    for (const char* stored : {"true", "false", "1", "null"}) {
        exec(t->svc,
             std::string("INSERT INTO settings(key, value_json, hlc) VALUES "
                         "('sync.internet_enabled', '") +
                 stored +
                 "', x'00') ON CONFLICT(key) DO UPDATE SET value_json = excluded.value_json");
        const auto reply = ask();
        if (std::string_view(stored) == "true" || std::string_view(stored) == "false") {
            EXPECT_EQ(reply.value(), std::string_view(stored) == "true");
        } else {
            ASSERT_FALSE(reply) << stored;
            EXPECT_EQ(reply.error().kind(), CoreError::Kind::Encoding) << stored;
        }
    }
    // The same key among this PC's own settings is not read.
    exec(t->svc,
         "DELETE FROM settings; INSERT INTO local_settings VALUES "
         "('sync.internet_enabled', 'true')");
    EXPECT_EQ(ask().value(), std::nullopt);
}

TEST(SyncHostJobs, ReadinessNeedsACompletedSetupOrAnAdmission) {
    auto t = testing::make_services(1000);
    const auto ready = [&] { return t->svc.store.read(ReadinessJob{}).wait(); };
    EXPECT_EQ(ready().value(), false);  // no business
    exec(t->svc, testing::kBusinessRow);
    EXPECT_EQ(ready().value(), false);  // its setup not completed
    exec(t->svc, "DELETE FROM shell_state");
    EXPECT_EQ(ready().error().kind(), CoreError::Kind::Sqlite);
    exec(t->svc, "INSERT INTO shell_state(id) VALUES (1)");

    // A PC that joined a business is ready before its own setup completes.
    core::records::Admission admission{types::Id(), test_tools::device_of(7), "B", {}};
    admission.root_sig.fill(0x5A);
    auto store_admission = [admission](store::Connection& c) {
        return core::engine::write_local_setting(c, core::records::kAdmissionSetting, admission);
    };
    ASSERT_TRUE(t->svc.store.write(store_admission).wait());
    EXPECT_EQ(ready().value(), true);
    auto read_back = [](store::Connection& c) {
        return core::engine::read_local_setting<core::records::Admission>(
            c, core::records::kAdmissionSetting);
    };
    EXPECT_EQ(t->svc.store.read(read_back).wait().value(), admission);
    exec(t->svc, "UPDATE local_settings SET value_json = '{}' WHERE key = 'sync.admission'");
    EXPECT_EQ(ready().error().kind(), CoreError::Kind::Encoding);

    exec(t->svc, "DELETE FROM local_settings; UPDATE shell_state SET setup_completed_at = 5");
    EXPECT_EQ(ready().value(), true);
}

TEST(SyncHostJobs, PeerListsComeBackAndAGoneRequesterChangesNothing) {
    auto t = testing::make_services(1000);
    exec(t->svc, "INSERT INTO devices(device_id, code, name, status) VALUES (x'" +
                     test_tools::repeat("07", 32) + "', 'A', 'Till', 'active')");
    exec(t->svc, "INSERT INTO sync_manual_peers VALUES (x'" + test_tools::repeat("08", 32) +
                     "', '[\"10.0.0.8:7000\"]')");
    // The requester drops its reply before the job runs; the store goes on with the next one.
    (void)t->svc.store.read(PeerListJob{test_tools::device_of(7)});
    const auto peers = t->svc.store.read(PeerListJob{test_tools::device_of(7)}).wait().value();
    ASSERT_EQ(peers.size(), 1u);
    EXPECT_TRUE(peers[0].is_self);
    EXPECT_EQ(peers[0].code, "A");
    const auto manual = t->svc.store.read(ManualPeersJob{}).wait().value();
    ASSERT_EQ(manual.size(), 1u);
    EXPECT_EQ(manual[0].addrs, std::vector<std::string>{"10.0.0.8:7000"});
}

}  // namespace
}  // namespace vilo::services::sync
