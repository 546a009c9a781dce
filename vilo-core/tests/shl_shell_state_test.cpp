// Setup completion: the earliest completion wins on every PC, and a rebuild gives it back.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "session_test_support.h"
#include "sys_test_support.h"
#include "vilo-core/engine/rebuild.h"
#include "vilo-core/records/admin_records.h"
#include "vilo-core/shl/shell_state.h"

namespace vilo::core::shl {
namespace {

using core::testing::make_shop_pc;
using engine::CoreError;
using engine::testing::rows_of;
using engine::testing::TestPc;
using engine::testing::tid;

constexpr std::uint64_t kNow = 1'700'000'000'000;

std::vector<std::string> shell_row(TestPc& pc) {
    return rows_of(pc.connection,
                   "SELECT id, setup_completed_at, lower(hex(setup_completed_by)), edition, "
                   "sample_loaded, lower(hex(setup_completed_hlc)) FROM shell_state",
                   {.null_text = "-"});
}

std::string completed_row(std::uint64_t wall_ms, const std::optional<types::Id>& by,
                          const types::Hlc& hlc) {
    return "1|" + std::to_string(wall_ms) + "|" + (by ? types::hex_encode(by->bytes()) : "") +
           "|general|0|" + types::hex_encode(types::encode_hlc(hlc));
}

TEST(ShellState, TheEarliestCompletionWinsOnEveryPc) {
    TestPc office = make_shop_pc(1, kNow);
    TestPc till = make_shop_pc(2, kNow);
    sys::testing::form_business(office, {&till});
    EXPECT_EQ(shell_row(office), (std::vector<std::string>{"1|-||general|0|"}));

    office.clock->set(kNow + 200);
    ASSERT_TRUE(complete_setup(*office.engine, office.connection, perm::Actor{tid(1)}));
    const auto office_op = sys::testing::ops_by(office, office).back();
    EXPECT_EQ(office_op.actor_user_id, tid(1));
    const std::string office_row = completed_row(kNow + 200, tid(1), office_op.hlc);
    EXPECT_EQ(shell_row(office), (std::vector<std::string>{office_row}));
    // A later completion changes nothing.
    office.clock->set(kNow + 300);
    ASSERT_TRUE(complete_setup(*office.engine, office.connection, perm::Actor{tid(3)}));
    EXPECT_EQ(shell_row(office), (std::vector<std::string>{office_row}));

    // The till completed earlier by its clock: its completion replaces all five values there
    // and on the office, whatever the order.
    till.clock->set(kNow + 100);
    ASSERT_TRUE(complete_setup(*till.engine, till.connection, perm::Actor{tid(2)}));
    const auto till_op = sys::testing::ops_by(till, till).back();
    sys::testing::send_own_ops(office, till);
    sys::testing::send_own_ops(till, office);
    const std::string till_row = completed_row(kNow + 100, tid(2), till_op.hlc);
    EXPECT_EQ(shell_row(office), (std::vector<std::string>{till_row}));
    EXPECT_EQ(shell_row(till), (std::vector<std::string>{till_row}));

    // A rebuild resets the row and the replay gives the same values.
    ASSERT_TRUE(engine::rebuild_projections(*office.engine, office.connection));
    EXPECT_EQ(shell_row(office), (std::vector<std::string>{till_row}));
    // Audited with the payload as details.
    EXPECT_EQ(rows_of(office.connection,
                      "SELECT DISTINCT details_json FROM audit_log WHERE action = "
                      "'shl.setup.completed'"),
              (std::vector<std::string>{R"({"edition":"general","sample_loaded":false})"}));
}

TEST(ShellState, ACompletionWithoutAuthorAndARefusedOne) {
    TestPc pc = make_shop_pc(1, kNow);
    const ShellStateProjection projection;
    const types::Hlc hlc{kNow, 4, pc.engine->device_id()};
    const auto op = sys::testing::envelope_of(kSetupCompletedOpKind,
                                              records::SetupCompleted{"general", false}, hlc);
    EXPECT_EQ(sys::testing::apply_directly(pc, projection, op).value(),
              engine::ProjectionOutcome::applied());
    EXPECT_EQ(shell_row(pc), (std::vector<std::string>{completed_row(kNow, {}, hlc)}));

    oplog::Envelope v0 = op;
    v0.schema_ver = 0;
    EXPECT_EQ(sys::testing::refusal(sys::testing::apply_directly(pc, projection, v0)),
              CoreError::encoding("shl.setup.completed: no reader for v0"));
    oplog::Envelope bad_flag = op;
    bad_flag.payload.back() = 2;
    EXPECT_FALSE(sys::testing::apply_directly(pc, projection, bad_flag));

    TestPc pending = make_shop_pc(2, kNow);
    pending.engine->set_restore_pending(true);
    EXPECT_EQ(sys::testing::refusal(
                  complete_setup(*pending.engine, pending.connection, perm::Actor{tid(1)})),
              CoreError::validation("adm-err-restore-pending"));
    EXPECT_EQ(shell_row(pending), (std::vector<std::string>{"1|-||general|0|"}));
}

}  // namespace
}  // namespace vilo::core::shl
