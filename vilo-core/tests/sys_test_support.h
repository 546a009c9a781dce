// PCs that belong to one business: the first founds it and admits the others, which then hold
// the founder's log, so the gate for received operations knows every one of them.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <optional>
#include <vector>

#include "vilo-core/sys/device_commands.h"
#include "vilo-core/tests/engine_test_support.h"
#include "vilo-oplog/envelope.h"
#include "vilo-types/encoding/record.h"
#include "vilo-types/hlc.h"
#include "vilo-types/id.h"

namespace vilo::core::sys::testing {

using engine::testing::TestPc;

// The error of a refused result; `Store` "<accepted>" when it holds a value, so that comparing
// it with the expected error fails instead of reading an error that is not there.
template <class Result>
engine::CoreError refusal(const Result& result) {
    return result ? engine::CoreError::store("<accepted>") : engine::CoreError(result.error());
}

// An operation of `kind` carrying `payload`, stamped `hlc`, for calling projections directly.
template <class T>
oplog::Envelope envelope_of(const engine::OpKind& kind, const T& payload, const types::Hlc& hlc,
                            std::optional<types::Id> actor = std::nullopt) {
    oplog::Envelope op;
    op.kind = std::string(kind.kind);
    op.schema_ver = kind.schema_ver;
    op.device_id = hlc.device;
    op.hlc = hlc;
    op.actor_user_id = actor;
    auto bytes = types::encoding::encode_payload(payload);
    EXPECT_TRUE(bytes);
    op.payload = std::move(bytes).value_or(std::vector<std::uint8_t>{});
    return op;
}

// Applies `op` through `projection` in a transaction of its own on `pc`'s connection.
std::expected<engine::ProjectionOutcome, engine::CoreError> apply_directly(
    TestPc& pc, const engine::Projection& projection, const oplog::Envelope& op);

// Founds the business on `founder` (named "Front till") and admits each of `others` in order
// (codes "B", "C", ...), then hands each of them the founder's whole log.
FoundedBusiness form_business(TestPc& founder, std::initializer_list<TestPc*> others = {});

// Every operation `pc` holds that `author` made, in sequence order.
std::vector<oplog::Envelope> ops_by(TestPc& pc, TestPc& author);

// Hands `to` everything `from` made that `to` does not hold yet.
engine::ApplyReport send_own_ops(TestPc& from, TestPc& to);

}  // namespace vilo::core::sys::testing
