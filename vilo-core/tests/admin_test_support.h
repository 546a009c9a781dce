// A shop PC for the settings, company and tax tests: the program's registry, an owner, a
// manager and a cashier, and operations with chosen clocks for calling projections directly.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "perm_test_db.h"
#include "session_test_support.h"
#include "vilo-core/engine/op_kind.h"
#include "vilo-core/engine/projection.h"
#include "vilo-core/perm/actor.h"
#include "vilo-core/perm/perm_schema.h"
#include "vilo-oplog/envelope.h"
#include "vilo-store/transaction.h"
#include "vilo-types/encoding/record.h"

namespace vilo::core::admin_testing {

inline constexpr std::uint64_t kStart = 1'700'000'000'000;
inline const types::Id kOwner{101};
inline const types::Id kManager{102};
inline const types::Id kCashier{103};

inline perm::Actor as(const types::Id& user) {
    return perm::Actor{user, std::nullopt};
}

// A PC of the whole program with the three users (by their built-in roles).
inline engine::testing::TestPc shop_pc(std::uint8_t seed = 7, std::uint64_t now_ms = kStart) {
    engine::testing::TestPc pc = testing::make_shop_pc(seed, now_ms);
    testing::insert_user(pc.connection, {kOwner, perm::owner_role_id, "Olive"});
    testing::insert_user(pc.connection, {kManager, perm::manager_role_id, "Mani"});
    testing::insert_user(pc.connection, {kCashier, perm::cashier_role_id, "Cara"});
    return pc;
}

// An operation of `kind` carrying `record` as a projection sees it, at wall time `wall_ms`
// of the PC `device` (a fill byte).
template <class T>
oplog::Envelope op_at(const engine::OpKind& kind, const T& record, std::uint64_t wall_ms,
                      std::uint8_t device = 5, std::uint32_t counter = 0) {
    oplog::Envelope op;
    op.kind = std::string(kind.kind);
    op.schema_ver = kind.schema_ver;
    op.hlc = types::Hlc{wall_ms, counter, engine::testing::test_key(device).device_id()};
    op.payload = types::encoding::encode_payload(record).value();
    return op;
}

// Applies `op` through `projection` in a transaction of its own, committed when it applied.
inline std::expected<engine::ProjectionOutcome, engine::CoreError> apply_op(
    const engine::Projection& projection, store::Connection& c, const oplog::Envelope& op) {
    auto tx = store::Transaction::begin(c);
    EXPECT_TRUE(tx);
    auto ctx = engine::testing::test_context(c);
    auto outcome = projection.apply(ctx, op);
    if (outcome) {
        EXPECT_TRUE(tx->commit());
    }
    return outcome;
}

inline std::int64_t ops_of_kind(store::Connection& c, std::string_view kind) {
    return engine::testing::count(
        c, "SELECT COUNT(*) FROM oplog WHERE kind = '" + std::string(kind) + "'");
}

// The kinds of this PC's operations in log order.
inline std::vector<std::string> op_kinds(store::Connection& c) {
    return engine::testing::rows_of(c, "SELECT kind FROM oplog ORDER BY seq");
}

}  // namespace vilo::core::admin_testing
