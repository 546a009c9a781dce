// The exchanges of the convergence tests: a PC's own operations, sent to another PC shuffled,
// with duplicates and in small batches, and the passes that finally give every PC everything.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "engine_test_support.h"
#include "vilo-core/engine/rebuild.h"
#include "vilo-oplog/oplog_store.h"

namespace vilo::core::engine::testing {

// The operations this PC wrote itself: the applied ones in log order, then those waiting for an
// entity.
inline std::vector<oplog::Envelope> own_log(TestPc& pc) {
    auto rows = oplog::read_oplog_rows(pc.connection, oplog::OpStatus::Applied).value();
    auto parked = oplog::read_oplog_rows(pc.connection, oplog::OpStatus::Parked).value();
    rows.insert(rows.end(), parked.begin(), parked.end());
    std::erase_if(
        rows, [&](const oplog::Envelope& op) { return op.device_id != pc.engine->device_id(); });
    return rows;
}

// Shuffled, about one operation in four sent twice, in batches of 1 to 8.
inline void send_shuffled(TestPc& to, std::vector<oplog::Envelope> ops, std::mt19937& rng) {
    const std::size_t n = ops.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (rng() % 4 == 0)
            ops.push_back(ops[i]);
    }
    std::shuffle(ops.begin(), ops.end(), rng);
    for (std::size_t at = 0; at < ops.size();) {
        const std::size_t size = std::min<std::size_t>(ops.size() - at, 1 + rng() % 8);
        const auto report = to.receive({ops.begin() + at, ops.begin() + at + size});
        EXPECT_EQ(report.rejected, 0u);
        at += size;
    }
}

// Half of one PC's operations, shuffled, to another.
inline void send_some(TestPc& from, TestPc& to, std::mt19937& rng) {
    auto ops = own_log(from);
    std::shuffle(ops.begin(), ops.end(), rng);
    ops.resize(ops.size() / 2);
    send_shuffled(to, std::move(ops), rng);
}

// A random half of one PC's own operations reaches another PC (nothing when both are one).
inline void send_half(std::vector<TestPc>& pcs, std::mt19937& rng) {
    TestPc& from = pcs[rng() % pcs.size()];
    TestPc& to = pcs[rng() % pcs.size()];
    if (&from != &to) {
        send_some(from, to, rng);
    }
}

// Every operation of every PC reaches `to`; returns the number of operations. A PC holds a
// received operation only once it holds its author's earlier ones; passes resend what a gap
// dropped, as the sync service does.
inline std::size_t send_everything(std::vector<TestPc>& pcs, TestPc& to, std::mt19937& rng) {
    std::vector<oplog::Envelope> everything;
    for (TestPc& pc : pcs) {
        const auto own = own_log(pc);
        everything.insert(everything.end(), own.begin(), own.end());
    }
    const auto total = static_cast<std::int64_t>(everything.size());
    for (int pass = 0; pass < 40 && count(to.connection, "SELECT COUNT(*) FROM oplog") < total;
         ++pass) {
        send_shuffled(to, everything, rng);
    }
    EXPECT_EQ(count(to.connection, "SELECT COUNT(*) FROM oplog"), total);
    return everything.size();
}

// Every PC ends with every operation; returns the number of operations.
inline std::size_t exchange_everything(std::vector<TestPc>& pcs, std::mt19937& rng) {
    std::size_t total = 0;
    for (TestPc& pc : pcs) {
        total = send_everything(pcs, pc, rng);
    }
    return total;
}

// Every PC's snapshot equals the first PC's, and again after each PC rebuilds its projections
// from its log.
template <class Snapshot>
void expect_same_everywhere_and_after_rebuilds(std::vector<TestPc>& pcs, const Snapshot& first,
                                               Snapshot (*snapshot)(store::Connection&)) {
    for (std::size_t i = 1; i < pcs.size(); ++i) {
        EXPECT_EQ(snapshot(pcs[i].connection), first) << "PC " << i;
    }
    for (TestPc& pc : pcs) {
        ASSERT_TRUE(rebuild_projections(*pc.engine, pc.connection));
        EXPECT_EQ(snapshot(pc.connection), first);
    }
}

}  // namespace vilo::core::engine::testing
