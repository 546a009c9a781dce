// A shop PC for the cash and till tests: the program's registry, the owner, manager and cashier
// of the administration tests, the company currency LKR, and this PC's device row (code "A"),
// which numbering needs; plus helpers that make accounts, book raw movements and read back
// what the tests compare.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "admin_test_support.h"
#include "vilo-core/csh/money_account_commands.h"
#include "vilo-core/journal/journal_entry.h"
#include "vilo-core/money/money_accounts.h"
#include "vilo-types/id.h"
#include "vilo-types/money.h"

namespace vilo::core::cash_testing {

using admin_testing::as;
using admin_testing::kCashier;
using admin_testing::kManager;
using admin_testing::kOwner;
using admin_testing::kStart;
using engine::testing::count;
using engine::testing::rows_of;
using engine::testing::TestPc;

inline void add_device(store::Connection& c, const types::DeviceId& device,
                       const std::string& code) {
    ASSERT_TRUE(
        c.execute("INSERT OR REPLACE INTO devices(device_id, code, name, status, admitted_hlc)\n"
                  "    VALUES (?1, ?2, ?2, 'active', zeroblob(44))",
                  device, code));
}

inline TestPc cash_pc(std::uint8_t seed = 7, std::uint64_t now_ms = kStart,
                      const std::string& code = "A") {
    TestPc pc = admin_testing::shop_pc(seed, now_ms);
    EXPECT_TRUE(pc.connection.exec("UPDATE company SET currency = 'LKR', name = 'Corner Shop'"));
    add_device(pc.connection, pc.engine->device_id(), code);
    return pc;
}

// An account made by the owner through the create command.
inline types::Id make_account(TestPc& pc, money::AccountKind kind, const std::string& name,
                              std::optional<std::string> provider = std::nullopt) {
    csh::AccountInput input;
    input.kind = kind;
    input.name = name;
    input.provider_kind = std::move(provider);
    const auto id = csh::csh_create_money_account(*pc.engine, pc.connection, as(kOwner), input);
    EXPECT_TRUE(id) << id.error().message();
    return id.value_or(types::Id());
}

// A movement written straight into the ledger, for the readers' tests.
inline void book(store::Connection& c, const types::Id& id, const types::Id& account,
                 std::int64_t amount, const std::string& kind, std::optional<std::int64_t> at_ms,
                 std::uint64_t clock_ms = 1, std::optional<types::Id> document = std::nullopt) {
    const types::Hlc hlc{clock_ms, 0, types::DeviceId{}};
    ASSERT_TRUE(c.execute(
        "INSERT INTO money_movements(id, account_id, amount, kind, document_id, hlc, device_id,\n"
        "    at_ms) VALUES (?1, ?2, ?3, ?4, ?5, ?6, zeroblob(32), ?7)",
        id, account, amount, kind, document, hlc, at_ms));
}

// An operation of `kind` carrying `record` from the PC of `device` (a key seed byte) at wall
// time `wall_ms`, made by `user`, as a projection sees it.
template <class T>
oplog::Envelope op_by(const engine::OpKind& kind, const T& record, std::uint64_t wall_ms,
                      std::uint8_t device = 5, std::optional<types::Id> user = kOwner,
                      std::uint32_t counter = 0) {
    oplog::Envelope op = admin_testing::op_at(kind, record, wall_ms, device, counter);
    op.device_id = op.hlc.device;
    op.actor_user_id = user;
    return op;
}

inline std::int64_t balance(TestPc& pc, const types::Id& account) {
    return count(pc.connection,
                 "SELECT COALESCE(SUM(amount), 0) FROM money_movements WHERE account_id = x'" +
                     types::hex_encode(account.bytes()) + "'");
}

// The error's validation text, or its message for any other error.
template <class T>
std::string refusal(const std::expected<T, engine::CoreError>& result) {
    if (result) {
        return "(succeeded)";
    }
    if (const auto* v = result.error().template get_if<engine::CoreError::Validation>()) {
        return v->text;
    }
    return result.error().message();
}

// A journal line as "D 250 ledger:<id>" or "C 250 role:12 party:<id>", for readable failures.
inline std::string line_text(const journal::JournalLine& line) {
    using Kind = journal::AccountRef::Kind;
    std::string out = line.debit.raw() != 0 ? "D " + std::to_string(line.debit.raw())
                                            : "C " + std::to_string(line.credit.raw());
    switch (line.account.kind) {
        case Kind::Role:
            out += " role:" + std::to_string(static_cast<int>(line.account.role));
            break;
        case Kind::Ledger:
            out += " ledger:" + line.account.id.text();
            break;
        case Kind::ExpenseCategory:
            out += " category:" + line.account.id.text();
            break;
        case Kind::Uncategorised:
            out += " uncategorised";
            break;
        case Kind::Unresolved:
            out += " " + line.account.name;
            break;
    }
    if (line.party) {
        out += " party:" + line.party->text();
    }
    return out;
}

inline std::vector<std::string> lines_text(const journal::DerivedEntry& entry) {
    std::vector<std::string> out;
    for (const auto& line : entry.lines) {
        out.push_back(line_text(line));
    }
    return out;
}

}  // namespace vilo::core::cash_testing
