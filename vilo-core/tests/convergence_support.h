// What the convergence tests share: a PC's own operations as the sync service would send
// them, and delivery in shuffled batches with duplicates.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "engine_test_support.h"
#include "vilo-oplog/oplog_store.h"

namespace vilo::core::engine::testing {

// The operations this PC wrote, in log order (those waiting for an entity included).
inline std::vector<oplog::Envelope> own_log(TestPc& pc) {
    auto rows = oplog::read_oplog_rows(pc.connection, oplog::OpStatus::Applied).value();
    auto parked = oplog::read_oplog_rows(pc.connection, oplog::OpStatus::Parked).value();
    rows.insert(rows.end(), parked.begin(), parked.end());
    std::erase_if(
        rows, [&](const oplog::Envelope& op) { return op.device_id != pc.engine->device_id(); });
    return rows;
}

// Shuffled, about one operation in four sent twice, in batches of 1 to 8; none refused.
inline void send_shuffled(TestPc& to, std::vector<oplog::Envelope> ops, std::mt19937& rng) {
    const std::size_t n = ops.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (rng() % 4 == 0) {
            ops.push_back(ops[i]);
        }
    }
    std::shuffle(ops.begin(), ops.end(), rng);
    for (std::size_t at = 0; at < ops.size();) {
        const std::size_t size = std::min<std::size_t>(ops.size() - at, 1 + rng() % 8);
        const auto report = to.receive({ops.begin() + at, ops.begin() + at + size});
        EXPECT_EQ(report.rejected, 0u);
        at += size;
    }
}

// A random half of one PC's own operations reaches another PC (nothing when both are one).
inline void send_half(std::vector<TestPc>& pcs, std::mt19937& rng) {
    TestPc& from = pcs[rng() % pcs.size()];
    TestPc& to = pcs[rng() % pcs.size()];
    if (&from == &to) {
        return;
    }
    auto ops = own_log(from);
    std::shuffle(ops.begin(), ops.end(), rng);
    ops.resize(ops.size() / 2);
    send_shuffled(to, std::move(ops), rng);
}

// Every operation of every PC reaches `to`, whose count of operations is returned. A PC holds a
// received operation only once it holds its author's earlier ones; passes resend what a gap
// dropped, as the sync service does.
inline std::size_t send_everything(std::vector<TestPc>& pcs, TestPc& to, std::mt19937& rng) {
    std::vector<oplog::Envelope> everything;
    for (TestPc& pc : pcs) {
        const auto own = own_log(pc);
        everything.insert(everything.end(), own.begin(), own.end());
    }
    const auto held = [&] {
        return static_cast<std::size_t>(count(to.connection, "SELECT COUNT(*) FROM oplog"));
    };
    for (int pass = 0; pass < 40 && held() < everything.size(); ++pass) {
        send_shuffled(to, everything, rng);
    }
    EXPECT_EQ(held(), everything.size());
    return everything.size();
}

}  // namespace vilo::core::engine::testing
