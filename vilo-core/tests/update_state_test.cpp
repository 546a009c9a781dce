#include "vilo-core/update/update_state.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine_test_support.h"
#include "perm_test_db.h"
#include "vilo-core/adm_users/user_events.h"
#include "vilo-core/engine/engine_startup.h"
#include "vilo-core/engine/local_settings.h"
#include "vilo-core/engine/remote_apply.h"
#include "vilo-core/perm/perm_component.h"
#include "vilo-core/perm/perm_schema.h"
#include "vilo-core/update_file/update_import.h"
#include "vilo-crypto/ed25519.h"
#include "vilo-oplog/oplog_store.h"

namespace vilo::core::update {
namespace {

using engine::ComponentRegistry;
using engine::testing::count;
using engine::testing::make_pc;
using engine::testing::rows_of;
using engine::testing::test_registry_with;
using engine::testing::TestPc;

const crypto::Ed25519KeyPair& release_key() {
    static const auto key = [] {
        std::array<std::uint8_t, 32> seed{};
        seed.fill(0x33);
        return *crypto::Ed25519KeyPair::from_seed(seed);
    }();
    return key;
}

update_file::TrustedKeys trusted() {
    return {release_key().public_key()};
}

std::shared_ptr<const ComponentRegistry> update_registry() {
    return test_registry_with(
        [](ComponentRegistry& r) { register_update_component(r, trusted()); });
}

std::vector<std::uint8_t> bytes_of(const std::string& text) {
    return {text.begin(), text.end()};
}

// A share of `version` whose manifest says `manifest_version`, signed by `signer`.
records::UpdateShared share(const std::string& version, std::uint8_t blob_fill,
                            const std::string& manifest_version = "",
                            const crypto::Ed25519KeyPair& signer = release_key()) {
    const std::string manifest =
        R"({"version":")" + (manifest_version.empty() ? version : manifest_version) +
        R"(","released_at":"2024-03-01T00:00:00Z","channel":"stable","min_from_version":"1.0.0",)"
        R"("min_oplog_format":1,"notes_md":"Notes of )" +
        version +
        R"(","artifacts":[{"os":"windows","arch":"x86_64","url":"u","size":3,"blake3":"00"}]})";
    records::UpdateShared out;
    out.version = version;
    out.manifest_bytes = bytes_of(manifest);
    const auto sig = signer.sign(out.manifest_bytes);
    out.manifest_sig.assign(sig.begin(), sig.end());
    out.package_blob.fill(blob_fill);
    out.size = 3;
    return out;
}

engine::OpDraft share_draft(const records::UpdateShared& s) {
    return *engine::make_draft(kUpdateSharedOpKind, s);
}

void receive(TestPc& pc, const std::vector<oplog::Envelope>& ops) {
    auto report = engine::apply_remote_ops(*pc.engine, pc.connection, ops);
    ASSERT_TRUE(report) << report.error().message();
    EXPECT_EQ(report->applied, ops.size());
}

// The SQL hex() of 32 bytes that are all `byte`.
std::string hex_fill(const std::string& byte) {
    std::string out;
    for (int i = 0; i < 32; ++i)
        out += byte;
    return out;
}

std::vector<std::string> releases(store::Connection& c) {
    return rows_of(c,
                   "SELECT version, valid, invalid_reason, hex(package_blob), source, "
                   "released_at, notes_md FROM releases_known ORDER BY version");
}

TEST(UpdateState, SharesOfOneVersionConvergeOnTheSmallestPackage) {
    TestPc b = make_pc(2, 1000, update_registry());
    TestPc c = make_pc(3, 1000, update_registry());
    const auto from_b = b.write({share_draft(share("1.1.0", 0x90))});
    const auto from_c = c.write({share_draft(share("1.1.0", 0x10))});
    const auto same_blob_b = b.write({share_draft(share("1.2.0", 0x55))});
    const auto same_blob_c = c.write({share_draft(share("1.2.0", 0x55))});

    std::vector<std::vector<std::string>> ends;
    for (bool b_first : {true, false}) {
        TestPc a = make_pc(1, 1000, update_registry());
        if (b_first) {
            receive(a, from_b);
            receive(a, same_blob_b);
            receive(a, from_c);
            receive(a, same_blob_c);
        } else {
            receive(a, from_c);
            receive(a, same_blob_c);
            receive(a, from_b);
            receive(a, same_blob_b);
        }
        ends.push_back(releases(a.connection));
    }
    EXPECT_EQ(ends[0], ends[1]);
    ASSERT_EQ(ends[0].size(), 2u);
    EXPECT_EQ(ends[0][0], "1.1.0|1|NULL|" + hex_fill("10") + "|" + c.engine->device_id().text() +
                              "|1709251200000|Notes of 1.1.0")
        << "the smaller package hash wins";
    // Equal hashes: the smaller source text decides.
    const auto smaller_source =
        std::min(b.engine->device_id().text(), c.engine->device_id().text());
    EXPECT_NE(ends[0][1].find("|" + smaller_source + "|"), std::string::npos) << ends[0][1];
}

TEST(UpdateState, FailedChecksAreStoredOnlyUntilAValidShareArrives) {
    TestPc b = make_pc(2, 1000, update_registry());
    TestPc a = make_pc(1, 1000, update_registry());
    const crypto::Ed25519KeyPair stranger = [] {
        std::array<std::uint8_t, 32> seed{};
        seed.fill(0x44);
        return *crypto::Ed25519KeyPair::from_seed(seed);
    }();
    const auto bad_signature = share("2.0.0", 0x01, "", stranger);
    auto cut_signature = share("2.0.0", 0x01);
    cut_signature.manifest_sig.resize(10);
    const std::string source = b.engine->device_id().text();

    receive(a, b.write({share_draft(share("1.1.1", 0x20, "1.1.0"))}));
    receive(a, b.write({share_draft(bad_signature)}));
    EXPECT_EQ(releases(a.connection),
              (std::vector<std::string>{
                  "1.1.1|0|format|" + hex_fill("20") + "|" + source + "|NULL|NULL",
                  "2.0.0|0|signature|" + hex_fill("01") + "|" + source + "|NULL|NULL",
              }));

    // A later failed share changes nothing; a valid one replaces the failed row, and a failed
    // one after it changes nothing either.
    receive(a, b.write({share_draft(cut_signature)}));
    EXPECT_EQ(rows_of(a.connection,
                      "SELECT valid, invalid_reason FROM releases_known WHERE "
                      "version = '2.0.0'"),
              (std::vector<std::string>{"0|signature"}));
    receive(a, b.write({share_draft(share("2.0.0", 0x02))}));
    const std::vector<std::string> valid{"2.0.0|1|NULL|" + hex_fill("02") + "|" + source +
                                         "|1709251200000|Notes of 2.0.0"};
    EXPECT_EQ(rows_of(a.connection,
                      "SELECT version, valid, invalid_reason, hex(package_blob), "
                      "source, released_at, notes_md FROM releases_known WHERE "
                      "version = '2.0.0'"),
              valid);
    receive(a, b.write({share_draft(bad_signature)}));
    EXPECT_EQ(rows_of(a.connection,
                      "SELECT version, valid, invalid_reason, hex(package_blob), "
                      "source, released_at, notes_md FROM releases_known WHERE "
                      "version = '2.0.0'"),
              valid);

    auto known = list_known_releases(a.connection);
    ASSERT_TRUE(known) << known.error().message();
    ASSERT_EQ(known->size(), 1u);
    EXPECT_EQ((*known)[0].version, "2.0.0");
    EXPECT_EQ((*known)[0].manifest_bytes, share("2.0.0", 0x02).manifest_bytes);
    EXPECT_EQ((*known)[0].size, 3);
}

TEST(UpdateState, TheLatestVersionReportOfEachPcWins) {
    TestPc b = make_pc(2, 1000, update_registry());
    ASSERT_TRUE(
        record_version_change(*b.engine, b.connection, "1.0.0", "1.1.0", VersionChange::Installed));
    b.clock->advance(10);
    ASSERT_TRUE(record_version_change(*b.engine, b.connection, "1.1.0", "1.0.0",
                                      VersionChange::RolledBack));
    EXPECT_EQ(rows_of(b.connection, "SELECT kind FROM oplog ORDER BY seq"),
              (std::vector<std::string>{"adm.update.installed", "adm.update.rolled_back"}));
    EXPECT_EQ(count(b.connection, "SELECT COUNT(*) FROM audit_log"), 2);
    auto versions = list_device_versions(b.connection);
    ASSERT_TRUE(versions);
    ASSERT_EQ(versions->size(), 1u);
    EXPECT_EQ((*versions)[0], std::pair(b.engine->device_id(), std::string("1.0.0")));

    // Applied in the other order, the rollback (later clock) still stays.
    auto ops = oplog::ops_after_seq(b.connection, b.engine->device_id(), 0, 10);
    ASSERT_TRUE(ops);
    ASSERT_EQ(ops->size(), 2u);
    TestPc a = make_pc(1, 1000, update_registry());
    UpdateProjection projection(trusted());
    auto tx = store::Transaction::begin(a.connection);
    ASSERT_TRUE(tx);
    auto ctx = a.context();
    ASSERT_TRUE(projection.apply(ctx, (*ops)[1]));
    ASSERT_TRUE(projection.apply(ctx, (*ops)[0]));
    ASSERT_TRUE(tx->commit());
    EXPECT_EQ(rows_of(a.connection, "SELECT version FROM device_versions"),
              (std::vector<std::string>{"1.0.0"}));
}

TEST(UpdateState, FailedSharesOfOneVersionConvergeToo) {
    TestPc b = make_pc(2, 1000, update_registry());
    TestPc c = make_pc(3, 1000, update_registry());
    const auto from_b = b.write({share_draft(share("3.0.1", 0x70, "3.0.0"))});
    const auto from_c = c.write({share_draft(share("3.0.1", 0x30, "3.0.0"))});
    for (bool b_first : {true, false}) {
        TestPc a = make_pc(1, 1000, update_registry());
        receive(a, b_first ? from_b : from_c);
        receive(a, b_first ? from_c : from_b);
        EXPECT_EQ(releases(a.connection),
                  (std::vector<std::string>{"3.0.1|0|format|" + hex_fill("30") + "|" +
                                            c.engine->device_id().text() + "|NULL|NULL"}))
            << "b first: " << b_first;
    }
}

TEST(UpdateState, APcReportsOnlyItsOwnVersion) {
    TestPc b = make_pc(2, 1000, update_registry());
    TestPc c = make_pc(3, 1000, update_registry());
    auto report = [&](const types::DeviceId& about, const std::string& version) {
        return b.write({*engine::make_draft(
            kUpdateInstalledOpKind, records::DeviceVersionChange{about, "1.0.0", version})});
    };
    const auto about_c = report(c.engine->device_id(), "9.9.9");
    const auto about_b = report(b.engine->device_id(), "1.1.0");
    TestPc a = make_pc(1, 1000, update_registry());
    receive(a, about_c);
    receive(a, about_b);
    const std::vector<std::string> only_b{b.engine->device_id().text() + "|1.1.0"};
    for (TestPc* pc : {&a, &b}) {
        EXPECT_EQ(
            rows_of(pc->connection, "SELECT lower(hex(device_id)), version FROM device_versions"),
            only_b);
    }
}

TEST(UpdateState, KnownReleasesListNewestFirstAndWhatToFetch) {
    TestPc pc = make_pc(1, 1000, update_registry());
    for (const char* version : {"1.9.0", "garbage", "1.10.0", "1.9.2", "0.9.9"}) {
        ASSERT_TRUE(pc.connection.execute(
            "INSERT INTO releases_known(version, manifest_bytes, manifest_sig, package_blob, "
            "size, source, valid) VALUES (?1, x'', x'', x'00', 1, 's', 1)",
            std::string(version)));
    }
    ASSERT_TRUE(pc.connection.execute(
        "INSERT INTO releases_known(version, valid, invalid_reason) VALUES ('9.9.9', 0, 'hash')"));
    auto known = list_known_releases(pc.connection);
    ASSERT_TRUE(known) << known.error().message();
    std::vector<std::string> order;
    for (const auto& r : *known)
        order.push_back(r.version);
    EXPECT_EQ(order, (std::vector<std::string>{"1.10.0", "1.9.2", "1.9.0", "0.9.9", "garbage"}));

    const auto folder = std::filesystem::temp_directory_path() / "vilo-update-state-fetch";
    std::filesystem::remove_all(folder);
    const auto stored = update_file::update_package_path(folder, Version{1, 9, 2});
    std::filesystem::create_directories(stored.parent_path());
    std::ofstream(stored) << "x";
    auto fetch = releases_to_fetch(pc.connection, folder, Version{1, 9, 0});
    std::filesystem::remove_all(folder);
    ASSERT_TRUE(fetch) << fetch.error().message();
    order.clear();
    for (const auto& r : *fetch)
        order.push_back(r.version);
    EXPECT_EQ(order, (std::vector<std::string>{"1.10.0"}));
}

TEST(UpdateState, CheckStateAndTheRebuildLeaveThisPcsBookkeepingAlone) {
    TestPc pc = make_pc(1, 1000, update_registry());
    auto none = read_update_check_state(pc.connection);
    ASSERT_TRUE(none);
    EXPECT_FALSE(*none);
    ASSERT_TRUE(pc.connection.execute(
        "INSERT INTO update_state(id, last_check_at, last_check_result) VALUES (1, 5000, 'ok')"));
    pc.write({share_draft(share("1.3.0", 0x07))});
    const auto before = releases(pc.connection);
    ASSERT_TRUE(pc.connection.execute("INSERT INTO device_versions VALUES (x'00', '0', x'00')"));

    ASSERT_TRUE(engine::rebuild_projections(*pc.engine, pc.connection));
    EXPECT_EQ(releases(pc.connection), before);
    EXPECT_EQ(count(pc.connection, "SELECT COUNT(*) FROM device_versions"), 0);
    auto state = read_update_check_state(pc.connection);
    ASSERT_TRUE(state && *state);
    EXPECT_EQ(**state, (UpdateCheckState{5000, "ok"}));
}

TEST(UpdateState, StartAfterAVersionChange) {
    // A newer program added "sal" 8; this one knows none of it.
    TestPc pc = make_pc(1, 1000, update_registry());
    ASSERT_TRUE(pc.connection.execute(
        "INSERT INTO schema_migrations(component, version, applied_at) VALUES ('sal', 8, 1)"));
    auto steps = unknown_schema_steps(pc.connection, pc.engine->registry());
    ASSERT_TRUE(steps);
    EXPECT_EQ(*steps, (std::vector<std::pair<std::string, std::uint32_t>>{{"sal", 8}}));

    const int resets_before = engine::testing::switches().resets.load();
    auto older = after_version_change(*pc.engine, pc.connection, pc.engine->registry(),
                                      Version{1, 1, 0}, Version{1, 0, 0});
    ASSERT_TRUE(older) << older.error().message();
    EXPECT_TRUE(older->rebuilt);
    EXPECT_GT(engine::testing::switches().resets.load(), resets_before);
    auto flag = engine::read_local_setting<bool>(pc.connection, kRebuiltByOlderSetting);
    ASSERT_TRUE(flag && *flag);
    EXPECT_TRUE(**flag);

    // The newer program runs again: it knows "sal" 8, rebuilds once more and clears the flag.
    auto knows_sal = test_registry_with([](ComponentRegistry& r) {
        register_update_component(r, trusted());
        r.add_migration(store::Migration{"sal", 8, std::string("SELECT 1")});
    });
    auto newer = after_version_change(*pc.engine, pc.connection, *knows_sal, Version{1, 0, 0},
                                      Version{1, 1, 0});
    ASSERT_TRUE(newer) << newer.error().message();
    EXPECT_TRUE(newer->rebuilt);
    flag = engine::read_local_setting<bool>(pc.connection, kRebuiltByOlderSetting);
    ASSERT_TRUE(flag && *flag);
    EXPECT_FALSE(**flag);

    // Nothing left to do at the next start.
    auto quiet = after_version_change(*pc.engine, pc.connection, *knows_sal, Version{1, 1, 0},
                                      Version{1, 1, 0});
    ASSERT_TRUE(quiet);
    EXPECT_EQ(*quiet, (VersionChangeOutcome{0, false}));
}

TEST(UpdateState, ParkedOperationsAreTriedAgainOnlyAfterAnUpgrade) {
    auto newer = test_registry_with([](ComponentRegistry& r) {
        register_update_component(r, trusted());
        r.register_op_kind(engine::testing::kFutureKind);
    });
    TestPc author = make_pc(2, 1000, newer);
    TestPc pc = make_pc(1, 1000, update_registry());
    auto future = engine::make_draft(engine::testing::kFutureKind,
                                     engine::testing::TestNote{engine::testing::tid(1), "f", ""});
    ASSERT_TRUE(future);
    const auto ops = author.write({std::move(*future)});
    auto report = engine::apply_remote_ops(*pc.engine, pc.connection, ops);
    ASSERT_TRUE(report);
    EXPECT_EQ(report->parked, 1u);

    engine::Engine upgraded(newer, pc.clock, engine::testing::test_key(1));
    auto same =
        after_version_change(upgraded, pc.connection, *newer, Version{1, 1, 0}, Version{1, 1, 0});
    ASSERT_TRUE(same);
    EXPECT_EQ(same->parked_applied, 0u);
    auto first_start =
        after_version_change(upgraded, pc.connection, *newer, std::nullopt, Version{1, 1, 0});
    ASSERT_TRUE(first_start) << first_start.error().message();
    EXPECT_EQ(first_start->parked_applied, 1u);
    EXPECT_FALSE(first_start->rebuilt);
}

TEST(UpdateState, DiagnosticsSentNeedsItsPermission) {
    auto registry = test_registry_with([](ComponentRegistry& r) {
        perm::register_perm_component(r);
        adm_users::register_users_component(r);
        register_update_component(r, trusted());
    });
    TestPc pc = make_pc(1, 1000, registry);
    const testing::TestUser owner{types::new_id(), perm::owner_role_id, "Olive"};
    const testing::TestUser cashier{types::new_id(), perm::cashier_role_id, "Cass"};
    testing::insert_user(pc.connection, owner);
    testing::insert_user(pc.connection, cashier);
    records::DiagnosticsSent sent{pc.engine->device_id(), true, {}};

    auto refused =
        record_diagnostics_sent(*pc.engine, pc.connection, perm::Actor{cashier.id, {}}, sent);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error(), CoreError::forbidden("adm.diagnostics.send"));
    EXPECT_EQ(
        count(pc.connection, "SELECT COUNT(*) FROM oplog WHERE kind = 'adm.diagnostics.sent'"), 0);

    auto done = record_diagnostics_sent(*pc.engine, pc.connection, perm::Actor{owner.id, {}}, sent);
    ASSERT_TRUE(done) << done.error().message();
    EXPECT_EQ(
        count(pc.connection, "SELECT COUNT(*) FROM oplog WHERE kind = 'adm.diagnostics.sent'"), 1);
    EXPECT_EQ(count(pc.connection,
                    "SELECT COUNT(*) FROM audit_log WHERE action = 'adm.diagnostics.sent'"),
              1);
}

}  // namespace
}  // namespace vilo::core::update
