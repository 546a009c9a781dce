// PCs of one business, for tests.

#include "vilo-core/tests/sys_test_support.h"

#include "vilo-oplog/oplog_store.h"
#include "vilo-store/transaction.h"

namespace vilo::core::sys::testing {

std::expected<engine::ProjectionOutcome, engine::CoreError> apply_directly(
    TestPc& pc, const engine::Projection& projection, const oplog::Envelope& op) {
    auto tx = store::Transaction::begin(pc.connection);
    EXPECT_TRUE(tx);
    engine::WriteContext ctx = pc.context();
    auto outcome = projection.apply(ctx, op);
    EXPECT_TRUE(tx->commit());
    return outcome;
}

FoundedBusiness form_business(TestPc& founder, std::initializer_list<TestPc*> others) {
    auto founded = found_business(*founder.engine, founder.connection, "Front till");
    if (!founded) {
        ADD_FAILURE() << "founding failed: " << founded.error().message();
        std::abort();
    }
    for (TestPc* other : others) {
        auto code = admit_device(*founder.engine, founder.connection, founded->root_key,
                                 std::nullopt, other->engine->device_id(), "Till");
        EXPECT_TRUE(code) << code.error().message();
    }
    for (TestPc* other : others) {
        send_own_ops(founder, *other);
    }
    return std::move(*founded);
}

std::vector<oplog::Envelope> ops_by(TestPc& pc, TestPc& author) {
    auto ops = oplog::ops_after_seq(pc.connection, author.engine->device_id(), 0, UINT64_MAX);
    EXPECT_TRUE(ops) << ops.error().message();
    return ops.value_or(std::vector<oplog::Envelope>{});
}

engine::ApplyReport send_own_ops(TestPc& from, TestPc& to) {
    const auto held = oplog::last_op_of_device(to.connection, from.engine->device_id());
    EXPECT_TRUE(held);
    const std::uint64_t after = held && *held ? (*held)->seq : 0;
    auto ops = oplog::ops_after_seq(from.connection, from.engine->device_id(), after, UINT64_MAX);
    EXPECT_TRUE(ops) << ops.error().message();
    return to.receive(ops.value_or(std::vector<oplog::Envelope>{}));
}

}  // namespace vilo::core::sys::testing
