// The operation log: schema, appending to this PC's chain, placing received
// operations, status changes and the queries.

#include "vilo-oplog/oplog_store.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <string>
#include <vector>

#include "test_support.h"
#include "vilo-store/transaction.h"

namespace vilo::oplog {
namespace {

using store::Connection;
using testing::hlc_of;
using testing::key_from_byte;
using testing::open_log_db;
using testing::signed_chain;
using types::DeviceId;
using types::Hlc;
using types::Id;

// Everything the log holds, to show that a call changed nothing.
std::string snapshot(Connection& db) {
    std::string out;
    auto rows = db.prepare(
        "SELECT hex(device_id) || ':' || seq || ':' || hex(hash) || ':' || status FROM oplog "
        "UNION ALL SELECT 'head ' || hex(device_id) || ':' || seq FROM oplog_heads ORDER BY 1");
    EXPECT_TRUE(rows);
    auto done = rows->for_each_row([&](const store::Statement& row) {
        out += row.column_value<std::string>(0).value() + "\n";
    });
    EXPECT_TRUE(done);
    return out;
}

void store_chain(Connection& db, const std::vector<Envelope>& chain, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        auto ok = insert_op_row(db, chain[i], OpStatus::Applied, 1000 + i);
        ASSERT_TRUE(ok) << ok.error().message();
    }
}

TEST(OplogStore, AppendExtendsThisPcsChain) {
    Connection db = open_log_db();
    const SigningKey key = key_from_byte(1);
    const std::vector<std::uint8_t> payload = {1, 2, 3};

    auto first =
        append_op(db, key, hlc_of(key, 100), 3, "pos.sale.completed", Id(42), payload, 5000);
    ASSERT_TRUE(first) << first.error().message();
    EXPECT_EQ(first->seq, 1u);
    EXPECT_EQ(first->prev_hash, OpHash{});
    EXPECT_EQ(first->device_id, key.device_id());
    EXPECT_TRUE(verify_envelope(*first));
    auto heads = list_oplog_heads(db);
    ASSERT_TRUE(heads);
    EXPECT_EQ(*heads, (std::map<DeviceId, std::uint64_t>{{key.device_id(), 1}}));

    auto second = append_op(db, key, hlc_of(key, 100, 1), 1, "x", std::nullopt, {}, 5001);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->seq, 2u);
    EXPECT_EQ(second->prev_hash, first->hash);
    EXPECT_EQ(list_oplog_heads(db)->at(key.device_id()), 2u);

    // Read back bit for bit, stored as applied with the given time.
    auto loaded = load_op(db, key.device_id(), 1);
    ASSERT_TRUE(loaded && loaded->has_value());
    EXPECT_EQ(**loaded, *first);
    EXPECT_EQ(encode_envelope(**loaded), encode_envelope(*first));
    EXPECT_EQ(*db.query_value<std::string>("SELECT status FROM oplog WHERE seq = 1"), "applied");
    EXPECT_EQ(*db.query_value<std::int64_t>("SELECT received_at FROM oplog WHERE seq = 2"), 5001);
    EXPECT_FALSE(*load_op(db, key.device_id(), 3));
}

TEST(OplogStore, AppendGoesWithTheTransactionThatCarriesIt) {
    Connection db = open_log_db();
    const SigningKey key = key_from_byte(1);
    {
        auto tx = store::Transaction::begin(db, store::TransactionKind::Immediate);
        ASSERT_TRUE(tx);
        ASSERT_TRUE(append_op(db, key, hlc_of(key, 1), 1, "a", std::nullopt, {}, 1));
        ASSERT_TRUE(append_op(db, key, hlc_of(key, 2), 1, "a", std::nullopt, {}, 1));
        ASSERT_TRUE(tx->rollback());
    }
    EXPECT_EQ(snapshot(db), "");

    auto again = append_op(db, key, hlc_of(key, 3), 1, "a", std::nullopt, {}, 1);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->seq, 1u);
    EXPECT_FALSE(db.in_transaction());
}

TEST(OplogStore, AppendRefusesOperationsNoPcCouldAccept) {
    Connection db = open_log_db();
    const SigningKey key = key_from_byte(1);
    const SigningKey other = key_from_byte(2);
    auto foreign_clock = append_op(db, key, hlc_of(other, 1), 1, "a", std::nullopt, {}, 1);
    ASSERT_FALSE(foreign_clock);
    EXPECT_EQ(foreign_clock.error().kind(), OplogError::Kind::HlcDeviceMismatch);
    auto bad_kind = append_op(db, key, hlc_of(key, 1), 1, "\xff", std::nullopt, {}, 1);
    ASSERT_FALSE(bad_kind);
    EXPECT_EQ(bad_kind.error().kind(), OplogError::Kind::Encoding);
    EXPECT_EQ(snapshot(db), "");
}

TEST(OplogStore, IncomingOperationsArePlacedAgainstTheStoredChain) {
    Connection db = open_log_db();
    const SigningKey author = key_from_byte(7);
    const SigningKey stranger = key_from_byte(8);
    const auto chain = signed_chain(author, 7);
    store_chain(db, chain, 5);
    const auto other_chain = signed_chain(stranger, 3);
    const std::string before = snapshot(db);

    const Envelope six_wrong_prev =
        sign_envelope(author, 6, chain[3].hash, hlc_of(author, 9), 1, "test.op", std::nullopt, {});
    const Envelope other_three = sign_envelope(author, 3, chain[1].hash, hlc_of(author, 9), 1,
                                               "test.op", std::nullopt, {0xEE});
    const Envelope stranger_first_linked =
        sign_envelope(stranger, 1, OpHash{1}, hlc_of(stranger, 1), 1, "test.op", std::nullopt, {});
    struct Case {
        const char* name;
        Envelope envelope;
        IncomingOp expected;
    };
    const Case cases[] = {
        {"stored again", chain[2], IncomingOp::duplicate()},
        {"another operation with a stored seq", other_three, IncomingOp::fork()},
        {"next in the chain", chain[5], IncomingOp::next()},
        {"next seq with a broken link", six_wrong_prev, IncomingOp::fork()},
        {"seq 7 after 5", chain[6], IncomingOp::gap(5)},
        {"seq 3 of an unknown device", other_chain[2], IncomingOp::gap(0)},
        {"seq 1 of an unknown device", other_chain[0], IncomingOp::next()},
        {"seq 1 linked to something", stranger_first_linked, IncomingOp::fork()},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(verify_envelope(c.envelope)) << c.name;
        auto placed = check_incoming_op(db, c.envelope);
        ASSERT_TRUE(placed) << c.name << ": " << placed.error().message();
        EXPECT_EQ(*placed, c.expected) << c.name;
    }
    EXPECT_EQ(snapshot(db), before);
}

// Placing answers from the chain's end when it can and from the stored row of
// the seq otherwise; a seq inside the chain whose row is missing is no repeat.
TEST(OplogStore, PlacingUsesTheStoredRowOfTheSeqAndTheChainsEnd) {
    Connection db = open_log_db();
    const SigningKey author = key_from_byte(7);
    const auto chain = signed_chain(author, 7);
    // Rows 1, 2, 3, 5 and 6: seq 4 is a hole in what is stored.
    for (std::size_t i : {0u, 1u, 2u, 4u, 5u}) {
        ASSERT_TRUE(insert_op_row(db, chain[i], OpStatus::Parked, 1));
    }
    const std::string before = snapshot(db);

    const Envelope other_six = sign_envelope(author, 6, chain[4].hash, hlc_of(author, 9), 1,
                                             "test.op", std::nullopt, {0xEE});
    const Envelope other_five = sign_envelope(author, 5, chain[3].hash, hlc_of(author, 9), 1,
                                              "test.op", std::nullopt, {0xEE});
    const Envelope seq_zero =
        sign_envelope(author, 0, OpHash{}, hlc_of(author, 9), 1, "test.op", std::nullopt, {});
    const Envelope seven_after_five =
        sign_envelope(author, 7, chain[4].hash, hlc_of(author, 9), 1, "test.op", std::nullopt, {});
    struct Case {
        const char* name;
        Envelope envelope;
        IncomingOp expected;
    };
    const Case cases[] = {
        {"the last stored one again", chain[5], IncomingOp::duplicate()},
        {"another operation at the last seq", other_six, IncomingOp::fork()},
        {"a stored one inside the chain again", chain[4], IncomingOp::duplicate()},
        {"another operation inside the chain", other_five, IncomingOp::fork()},
        {"the seq of the hole", chain[3], IncomingOp::gap(6)},
        {"seq 0", seq_zero, IncomingOp::gap(6)},
        {"next after the last", chain[6], IncomingOp::next()},
        {"next seq linked past the last", seven_after_five, IncomingOp::fork()},
    };
    for (const Case& c : cases) {
        auto placed = check_incoming_op(db, c.envelope);
        ASSERT_TRUE(placed) << c.name << ": " << placed.error().message();
        EXPECT_EQ(*placed, c.expected) << c.name;
    }
    // Placing only reads, whatever it answers.
    EXPECT_EQ(snapshot(db), before);
}

TEST(OplogStore, HeadsFollowEveryInsertAndNeverGoDown) {
    Connection db = open_log_db();
    const SigningKey a = key_from_byte(1);
    const SigningKey b = key_from_byte(2);
    const auto chain_a = signed_chain(a, 5);
    const auto chain_b = signed_chain(b, 2);
    ASSERT_TRUE(insert_op_row(db, chain_a[4], OpStatus::Parked, 1));
    ASSERT_TRUE(insert_op_row(db, chain_a[2], OpStatus::Rejected, 1));
    ASSERT_TRUE(insert_op_row(db, chain_b[0], OpStatus::Applied, 1));
    auto heads = list_oplog_heads(db);
    ASSERT_TRUE(heads);
    EXPECT_EQ(*heads, (std::map<DeviceId, std::uint64_t>{{a.device_id(), 5}, {b.device_id(), 1}}));
    EXPECT_EQ(heads->begin()->first, std::min(a.device_id(), b.device_id()));

    // A second row for a stored (device, seq) fails on the key and changes nothing.
    const std::string before = snapshot(db);
    auto again = insert_op_row(db, chain_a[4], OpStatus::Applied, 2);
    ASSERT_FALSE(again);
    EXPECT_EQ(again.error().kind(), OplogError::Kind::Sqlite);
    EXPECT_EQ(snapshot(db), before);
}

TEST(OplogStore, OperationsPerDeviceCountEveryStatusUnderTheUpperCaseId) {
    Connection db = open_log_db();
    EXPECT_TRUE(operations_per_device(db).value().empty());
    const SigningKey a = key_from_byte(1);
    const SigningKey b = key_from_byte(2);
    const auto chain_a = signed_chain(a, 3);
    store_chain(db, chain_a, 2);
    ASSERT_TRUE(insert_op_row(db, chain_a[2], OpStatus::Parked, 1));
    ASSERT_TRUE(insert_op_row(db, signed_chain(b, 1)[0], OpStatus::Rejected, 1));
    const auto upper = [](const DeviceId& id) {
        std::string text = id.text();
        std::transform(text.begin(), text.end(), text.begin(), ::toupper);
        return text;
    };
    const auto counts = operations_per_device(db);
    std::map<std::string, std::int64_t> by_device;
    for (const AuthorOpCount& c : counts.value()) {
        by_device[c.device_hex] = c.count;
    }
    EXPECT_EQ(by_device, (std::map<std::string, std::int64_t>{{upper(a.device_id()), 3},
                                                              {upper(b.device_id()), 1}}));
}

// The later steps keep what the first one stored: the heads step fills from the rows, and
// the step that admits "replay_failed" copies every row and keeps the heads trigger.
TEST(OplogStore, LaterStepsKeepTheRowsAlreadyStored) {
    auto opened = store::open_in_memory_store();
    ASSERT_TRUE(opened);
    Connection& db = *opened;
    const auto steps = oplog_migrations();
    ASSERT_EQ(steps.size(), 3u);
    ASSERT_TRUE(store::run_component_migrations(db, std::span(steps).first(1)));
    const SigningKey a = key_from_byte(1);
    const auto chain = signed_chain(a, 4);
    store_chain(db, chain, 3);
    ASSERT_TRUE(store::run_component_migrations(db, std::span(steps).first(2)));
    // Before the third step the status is refused by the table's check.
    EXPECT_FALSE(set_op_status(db, a.device_id(), 1, OpStatus::ReplayFailed));
    const std::string before = snapshot(db);
    ASSERT_TRUE(store::run_component_migrations(db, steps));
    EXPECT_EQ(snapshot(db), before);
    EXPECT_EQ(*list_oplog_heads(db), (std::map<DeviceId, std::uint64_t>{{a.device_id(), 3}}));
    ASSERT_TRUE(set_op_status(db, a.device_id(), 1, OpStatus::ReplayFailed));
    EXPECT_EQ(count_ops_with_status(db, OpStatus::ReplayFailed).value(), 1u);
    // The trigger still keeps the heads.
    ASSERT_TRUE(insert_op_row(db, chain[3], OpStatus::Applied, 4));
    EXPECT_EQ(*list_oplog_heads(db), (std::map<DeviceId, std::uint64_t>{{a.device_id(), 4}}));
    auto versions = store::store_schema_versions(db);
    ASSERT_TRUE(versions);
    EXPECT_EQ(versions->at("oplog"), 3u);
}

TEST(OplogStore, StatusChangesAndStatusQueries) {
    Connection db = open_log_db();
    const SigningKey a = key_from_byte(1);
    const SigningKey b = key_from_byte(2);
    // Interleaved clocks: a's at 1001.., b's at 1000.5-ish (earlier wall plus counter).
    const auto chain_a = signed_chain(a, 3, 1000);
    const auto chain_b = signed_chain(b, 2, 999);
    store_chain(db, chain_a, 3);
    ASSERT_TRUE(insert_op_row(db, chain_b[0], OpStatus::Parked, 1));
    ASSERT_TRUE(insert_op_row(db, chain_b[1], OpStatus::Parked, 1));
    ASSERT_TRUE(set_op_status(db, a.device_id(), 2, OpStatus::Parked));
    ASSERT_TRUE(set_op_status(db, a.device_id(), 3, OpStatus::Rejected));
    ASSERT_TRUE(set_op_status(db, a.device_id(), 99, OpStatus::Rejected));  // no such row

    auto seqs = [](const std::vector<Envelope>& es) {
        std::vector<std::pair<std::uint8_t, std::uint64_t>> out;
        for (const Envelope& e : es) {
            out.emplace_back(e.device_id.bytes()[0], e.seq);
        }
        return out;
    };
    const auto da = a.device_id().bytes()[0];
    const auto dbb = b.device_id().bytes()[0];
    auto parked = read_oplog_rows(db, OpStatus::Parked);
    ASSERT_TRUE(parked);
    // Clock order: b1 (1000), b2 (1001) and a2 (1002).
    using P = std::vector<std::pair<std::uint8_t, std::uint64_t>>;
    EXPECT_EQ(seqs(*parked), (P{{dbb, 1}, {dbb, 2}, {da, 2}}));
    EXPECT_EQ(seqs(*read_oplog_rows(db, OpStatus::Rejected)), (P{{da, 3}}));
    EXPECT_EQ(seqs(*read_oplog_rows(db, OpStatus::Applied)), (P{{da, 1}}));
    EXPECT_EQ(seqs(*list_applied_ops_of_kind(db, "test.op")), (P{{da, 1}}));
    EXPECT_TRUE(list_applied_ops_of_kind(db, "other.kind")->empty());

    // The heads count every stored row, whatever its status.
    EXPECT_EQ(list_oplog_heads(db)->at(a.device_id()), 3u);

    // Only the three statuses can be stored.
    auto bad = db.execute("UPDATE oplog SET status = 'deleted' WHERE seq = 1");
    ASSERT_FALSE(bad);
    EXPECT_NE(bad.error().message.find("CHECK constraint failed"), std::string::npos);
}

TEST(OplogStore, RejectingADevicesOperationsAfterACutOff) {
    Connection db = open_log_db();
    const SigningKey a = key_from_byte(1);
    const SigningKey b = key_from_byte(2);
    // a's clocks are 1001 to 1004; b's 1001 and 1002.
    const auto chain_a = signed_chain(a, 4, 1000);
    const auto chain_b = signed_chain(b, 2, 1000);
    store_chain(db, chain_a, 3);
    ASSERT_TRUE(insert_op_row(db, chain_a[3], OpStatus::Parked, 1));
    store_chain(db, chain_b, 2);
    ASSERT_TRUE(set_op_status(db, a.device_id(), 3, OpStatus::Rejected));

    // Cut off at (1002, 0, zero device): a's 1002 sorts after it (its device is not zero).
    const Hlc cutoff{1002, 0, DeviceId{}};
    auto marked = reject_ops_after(db, a.device_id(), cutoff);
    ASSERT_TRUE(marked) << marked.error().message();
    EXPECT_EQ(*marked, 2u);  // seq 2 (applied) and 4 (parked); 3 was already rejected
    std::vector<std::uint64_t> rejected;
    const auto rows = read_oplog_rows(db, OpStatus::Rejected);
    ASSERT_TRUE(rows);
    for (const Envelope& e : *rows) {
        EXPECT_EQ(e.device_id, a.device_id());
        rejected.push_back(e.seq);
    }
    EXPECT_EQ(rejected, (std::vector<std::uint64_t>{2, 3, 4}));
    EXPECT_EQ(read_oplog_rows(db, OpStatus::Applied)->size(), 3u);  // a1, b1, b2

    // The same cut-off again marks nothing.
    EXPECT_EQ(*reject_ops_after(db, a.device_id(), cutoff), 0u);
}

TEST(OplogStore, OpsAfterSeqAndMaxHlc) {
    Connection db = open_log_db();
    const SigningKey a = key_from_byte(1);
    const SigningKey b = key_from_byte(2);
    const SigningKey none = key_from_byte(3);
    EXPECT_EQ(*max_oplog_hlc(db, std::nullopt), std::nullopt);

    const auto chain_a = signed_chain(a, 5, 2000);
    const auto chain_b = signed_chain(b, 1, 3000);
    store_chain(db, chain_a, 5);
    store_chain(db, chain_b, 1);

    struct Case {
        std::uint64_t after;
        std::uint64_t limit;
        std::vector<std::uint64_t> seqs;
    };
    const Case cases[] = {
        {0, 100, {1, 2, 3, 4, 5}},        {2, 2, {3, 4}}, {5, 10, {}}, {1, 0, {}},
        {0, UINT64_MAX, {1, 2, 3, 4, 5}},
    };
    for (const Case& c : cases) {
        auto ops = ops_after_seq(db, a.device_id(), c.after, c.limit);
        ASSERT_TRUE(ops);
        std::vector<std::uint64_t> got;
        for (const Envelope& e : *ops) {
            got.push_back(e.seq);
            EXPECT_EQ(e, chain_a[e.seq - 1]);
        }
        EXPECT_EQ(got, c.seqs) << c.after << " " << c.limit;
    }

    EXPECT_EQ(*max_oplog_hlc(db, std::nullopt), chain_b[0].hlc);
    EXPECT_EQ(*max_oplog_hlc(db, a.device_id()), chain_a[4].hlc);
    EXPECT_EQ(*max_oplog_hlc(db, none.device_id()), std::nullopt);

    ASSERT_TRUE(db.execute("UPDATE oplog SET hlc = CAST(hlc || x'00' AS BLOB) WHERE device_id = ?1",
                           b.device_id()));
    auto bad = max_oplog_hlc(db, std::nullopt);
    ASSERT_FALSE(bad);
    EXPECT_EQ(bad.error(), OplogError(types::ValueError::invalid_hlc("45 bytes")));
}

TEST(OplogStore, MalformedStoredRowsFailToReadNamingTheColumn) {
    const SigningKey a = key_from_byte(1);
    const auto chain = signed_chain(a, 1);
    struct Case {
        const char* corrupt;
        std::string message;
    };
    const Case cases[] = {
        {"UPDATE oplog SET sig = zeroblob(63)", "column 9: expected 64 bytes, got 63"},
        {"UPDATE oplog SET hash = zeroblob(33)", "column 8: expected 32 bytes, got 33"},
        {"UPDATE oplog SET prev_hash = zeroblob(0)", "column 2: expected 32 bytes, got 0"},
        {"UPDATE oplog SET hlc = zeroblob(43)", "column 3: expected 44 bytes, got 43"},
        {"UPDATE oplog SET actor_user_id = zeroblob(15)", "column 6: invalid id: 15 bytes"},
        {"UPDATE oplog SET schema_ver = 70000",
         "column 4: integer 70000 out of range for unsigned 16-bit"},
        {"UPDATE oplog SET kind = x'00'", "column 5: expected text, found BLOB"},
        {"UPDATE oplog SET payload = 'text'", "column 7: expected byte string, found TEXT"},
    };
    for (const Case& c : cases) {
        Connection db = open_log_db();
        store_chain(db, chain, 1);
        ASSERT_TRUE(db.exec(c.corrupt)) << c.corrupt;
        auto loaded = load_op(db, a.device_id(), 1);
        ASSERT_FALSE(loaded) << c.corrupt;
        EXPECT_EQ(loaded.error(), OplogError(store::SqliteError::mismatch(c.message)));
    }
}

}  // namespace
}  // namespace vilo::oplog
