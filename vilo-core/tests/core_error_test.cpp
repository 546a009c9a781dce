// The core error's display and debug texts, and how other errors convert into it.

#include "vilo-core/engine/core_error.h"

#include <gtest/gtest.h>

#include <expected>
#include <string>
#include <vector>

#include "vilo-types/try.h"

namespace vilo::core::engine {
namespace {

using types::Id;
using types::Money;
using types::Qty;
using types::ValueError;

const Id kUser = Id::from_bytes({0x01, 0x8F, 0x3A, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
                                 0x00, 0x00, 0x00, 0x00, 0x2A});

struct TextCase {
    CoreError error;
    std::string message;
    std::string debug;
};

TEST(CoreError, DisplayAndDebugTextsOfEveryVariant) {
    const std::string user = kUser.text();
    const std::vector<TextCase> cases = {
        {CoreError::Forbidden{"pos.sale.void"}, "permission denied: pos.sale.void",
         R"(Forbidden("pos.sale.void"))"},
        {CoreError::Validation{"adm-err-restore-pending"}, "adm-err-restore-pending",
         R"(Validation("adm-err-restore-pending"))"},
        {CoreError::NotFound{"active user"}, "not found: active user",
         R"(NotFound("active user"))"},
        {CoreError::WrongSecret{1}, "wrong PIN or password (1 tries left)",
         "WrongSecret { remaining: 1 }"},
        {CoreError::LockedOut{1718000000123}, "locked until 1718000000123",
         "LockedOut { until: 1718000000123 }"},
        {CoreError::Stale{}, "record was changed by someone else", "Stale"},
        {CoreError::Conflict{kUser, -5}, "changed by someone else",
         "Conflict { by: Some(Id(" + user + ")), at_ms: -5 }"},
        {CoreError::Conflict{std::nullopt, 7}, "changed by someone else",
         "Conflict { by: None, at_ms: 7 }"},
        {CoreError::InexactUnitConversion{},
         "that quantity cannot be expressed exactly in this unit", "InexactUnitConversion"},
        {CoreError::NeedsOverride{"pos.discount", 500000}, "needs approval: pos.discount",
         R"(NeedsOverride { permission: "pos.discount", limit: Some(500000) })"},
        {CoreError::NeedsOverride{"pos.void", std::nullopt}, "needs approval: pos.void",
         R"(NeedsOverride { permission: "pos.void", limit: None })"},
        {CoreError::NoOpenShift{}, "open a shift on this PC first", "NoOpenShift"},
        {CoreError::InsufficientStock{kUser, Qty(-1500)}, "not enough stock (-1500 on hand)",
         "InsufficientStock { item: Id(" + user + "), on_hand: -1500 }"},
        {CoreError::Unbalanced{Money(1234567)}, "the journal is out of balance by 1234567",
         "Unbalanced { difference: 1234567 }"},
        {CoreError::PeriodClosed{"2024-03"}, "period 2024-03 is closed",
         R"(PeriodClosed { period: "2024-03" })"},
        {CoreError::NotEditable{}, "only drafts can be edited", "NotEditable"},
        {CoreError::TooManyRows{20001}, "too many catalogue rows (20001)",
         "TooManyRows { count: 20001 }"},
        {CoreError::Store{"db writer thread stopped"}, "store: db writer thread stopped",
         R"(Store("db writer thread stopped"))"},
        {CoreError::Encoding{"unexpected end \"x\""}, "encoding: unexpected end \"x\"",
         R"(Encoding("unexpected end \"x\""))"},
        {CoreError::PossibleDuplicates{
             {{kUser, "C-7", "0771234567", Money(2500), DuplicateReason::Phone},
              {kUser, "C-9", "", Money(0), DuplicateReason::Name}}},
         "possible duplicate customers",
         "PossibleDuplicates([DuplicateHit { id: Id(" + user +
             R"(), code: "C-7", phone: "0771234567", balance: 2500, reason: Phone }, )" +
             "DuplicateHit { id: Id(" + user +
             R"(), code: "C-9", phone: "", balance: 0, reason: Name }]))"},
        {ValueError::invalid_id("15 bytes"), "invalid id: 15 bytes",
         R"(Types(InvalidId("15 bytes")))"},
        {ValueError::overflow(), ValueError::overflow().message(), "Types(Overflow)"},
        {oplog::OplogError::hash_mismatch(), "envelope hash does not match its contents",
         "Oplog(HashMismatch)"},
        {oplog::OplogError(ValueError::invalid_hlc("43 bytes")),
         ValueError::invalid_hlc("43 bytes").message(), R"(Oplog(Types(InvalidHlc("43 bytes"))))"},
        {store::SqliteError::of(store::DbFailure::Constraint,
                                "UNIQUE constraint failed: oplog.device_id, oplog.seq"),
         "UNIQUE constraint failed: oplog.device_id, oplog.seq",
         R"(Sqlite(SqliteError { code: 19, message: "UNIQUE constraint failed: oplog.device_id, oplog.seq" }))"},
    };
    for (const TextCase& c : cases) {
        EXPECT_EQ(c.error.message(), c.message) << c.debug;
        EXPECT_EQ(c.error.debug(), c.debug);
    }
}

TEST(CoreError, StoreErrorsKeepDatabaseFailuresAsSqlite) {
    const auto locked = store::SqliteError::of(store::DbFailure::Busy, "database is locked");
    const CoreError from_sqlite = store::StoreError(locked);
    ASSERT_TRUE(from_sqlite.is<CoreError::Sqlite>());
    EXPECT_EQ(from_sqlite.get_if<CoreError::Sqlite>()->error, locked);

    const CoreError stopped = store::StoreError(store::CallFailure::WriterStopped);
    ASSERT_EQ(stopped.kind(), CoreError::Kind::Store);
    EXPECT_EQ(stopped.message(), "store: db writer thread stopped");
}

std::expected<int, ValueError> failing_value() {
    return std::unexpected(ValueError::invalid_id("15 bytes"));
}
std::expected<void, oplog::OplogError> failing_oplog() {
    return std::unexpected(oplog::OplogError::bad_signature());
}
std::expected<void, types::encoding::EncodingError> failing_encoding() {
    return std::unexpected(types::encoding::EncodingError{"truncated"});
}

std::expected<int, CoreError> lift(int which) {
    switch (which) {
        case 0:
            return VILO_TRY(failing_value());
        case 1:
            VILO_TRY(failing_oplog());
            break;
        case 2:
            VILO_TRY(failing_encoding());
            break;
    }
    return 0;
}

TEST(CoreError, TryLiftsWrappedErrorsIntoTheirVariants) {
    EXPECT_EQ(lift(0).error(), CoreError(ValueError::invalid_id("15 bytes")));
    EXPECT_EQ(lift(0).error().kind(), CoreError::Kind::Types);
    EXPECT_EQ(lift(1).error().kind(), CoreError::Kind::Oplog);
    EXPECT_EQ(lift(1).error().message(), "envelope signature is invalid");
    EXPECT_EQ(lift(2).error(), CoreError::encoding("truncated"));
}

// A stored value its value type refuses is that value error, as any other input would be; any
// other column that does not read is the database's type mismatch, naming the column.
TEST(CoreError, ColumnErrorsBecomeTheValueErrorOrTheDatabasesMismatch) {
    const CoreError refused = store::ColumnError::refused(6, ValueError::invalid_id("15 bytes"));
    EXPECT_EQ(refused, CoreError(ValueError::invalid_id("15 bytes")));
    const CoreError wrong = store::ColumnError::wrong_class(2, "text", "NULL");
    EXPECT_EQ(wrong,
              CoreError(store::SqliteError::mismatch("column 2: expected text, found NULL")));
}

}  // namespace
}  // namespace vilo::core::engine
