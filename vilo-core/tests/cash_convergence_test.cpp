// Convergence of the cash and till records: three PCs that create and edit money accounts,
// set openings, post transfers and reverse one transfer on two PCs at once, take and void
// digital payments and record what was learned about them, review sessions, set cheque
// layouts and run shifts with cash moves, exchanging their operations in shuffled batches with
// duplicates, end with identical money, digital, review, layout and shift tables; rebuilding
// each PC from its log gives them again. Each PC's database is left in the build's test output
// folder.
//
// Sales and their voids belong to the point of sale's sale road; a small component of this
// test stands in for them: it records a receipt with one QR payment, and voids it, settling
// the payment as the sale's apply does.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "cash_test_support.h"
#include "convergence_support.h"
#include "sys_test_support.h"
#include "vilo-core/components/components.h"
#include "vilo-core/csh/account_lists.h"
#include "vilo-core/csh/cheque_layouts.h"
#include "vilo-core/csh/digital_matching.h"
#include "vilo-core/csh/register_sessions.h"
#include "vilo-core/csh/transfer.h"
#include "vilo-core/doc/document_projection.h"
#include "vilo-core/engine/rebuild.h"
#include "vilo-core/pos/cash_moves.h"
#include "vilo-core/pos/shift_open_close.h"
#include "vilo-core/pos_shift/shift_reads.h"
#include "vilo-core/records/cheque_layout.h"
#include "vilo-core/records/digital_payment_events.h"
#include "vilo-types/encoding/codec.h"

namespace vilo::core::cash_testing {

struct TestSale {
    types::Id document_id;
    types::Id payment_id;
    types::Money amount;
    VILO_RECORD(TestSale, document_id, payment_id, amount)
};

struct TestVoid {
    types::Id document_id;
    VILO_RECORD(TestVoid, document_id)
};

}  // namespace vilo::core::cash_testing

VILO_ENCODING_INSTANTIATE(vilo::core::cash_testing::TestSale)
VILO_ENCODING_INSTANTIATE(vilo::core::cash_testing::TestVoid)

namespace vilo::core::cash_testing {
namespace {

using engine::OpDraft;
using engine::testing::own_log;
using engine::testing::send_everything;
using engine::testing::send_shuffled;
using Snapshot = std::vector<std::vector<std::string>>;

const engine::OpKind kTestSale{std::nullopt, "test.digital.sale", 1, false,
                               &engine::describe_record<TestSale>};
const engine::OpKind kTestVoid{std::nullopt, "test.digital.void", 1, false,
                               &engine::describe_record<TestVoid>};

// A receipt with one QR payment, and its void, as the sale road's applies record them.
class TestSaleProjection final : public engine::Projection {
  public:
    std::vector<std::string_view> kinds() const override {
        return {kTestSale.kind, kTestVoid.kind};
    }
    std::expected<engine::ProjectionOutcome, engine::CoreError> apply(
        engine::WriteContext& ctx, const oplog::Envelope& op) const override {
        store::Connection& c = ctx.connection();
        if (op.kind == kTestVoid.kind) {
            const auto voided = VILO_TRY(engine::read_op_payload<TestVoid>(op));
            if (!VILO_TRY(doc::read_document_head(c, voided.document_id))) {
                return engine::ProjectionOutcome::wait(
                    doc::document_entity_key(voided.document_id));
            }
            VILO_TRY(doc::set_document_status(c, voided.document_id, "voided", 90, op.hlc,
                                              op.actor_user_id, std::nullopt));
            // Of two voids made apart, the earlier one's clock stays everywhere.
            VILO_TRY(
                c.execute("UPDATE documents SET version_hlc = ?2 WHERE id = ?1\n"
                          "    AND status = 'voided' AND version_hlc > ?2",
                          voided.document_id, op.hlc));
            VILO_TRY(csh::csh_digital_for_document(c, voided.document_id));
            return engine::ProjectionOutcome::applied();
        }
        const auto sale = VILO_TRY(engine::read_op_payload<TestSale>(op));
        doc::DocumentHead head;
        head.id = sale.document_id;
        head.doc_type = "pos_receipt";
        head.number = "R-" + sale.document_id.text().substr(20);
        head.device_id = op.device_id;
        head.status = "issued";
        head.status_rank = 2;
        head.currency = "LKR";
        head.total = sale.amount;
        VILO_TRY(doc::insert_document_projection(c, head, {}, op.hlc));
        VILO_TRY(c.execute(
            "INSERT OR IGNORE INTO digital_payments(id, account_id, provider_kind, method,\n"
            "    reference, amount, currency, source_doc_id, received_hlc, status, status_rank)\n"
            "    VALUES (?1, ?2, 'qr', 'qr', NULL, ?3, 'LKR', ?4, ?5, 'unmatched', 10)",
            sale.payment_id, money::kDigitalPayments, sale.amount, sale.document_id, op.hlc));
        VILO_TRY(csh::csh_digital_for_document(c, sale.document_id));
        return engine::ProjectionOutcome::release(doc::document_entity_key(sale.document_id));
    }
    std::expected<void, engine::CoreError> reset(engine::WriteContext& ctx) const override {
        VILO_TRY(ctx.connection().exec("DELETE FROM digital_payments"));
        return doc::delete_documents_of_type(ctx.connection(), "pos_receipt");
    }
};

std::shared_ptr<const engine::ComponentRegistry> registry_with_sales() {
    auto registry =
        std::make_shared<engine::ComponentRegistry>(components::build_component_registry());
    registry->register_op_kind(kTestSale);
    registry->register_op_kind(kTestVoid);
    registry->add_projection(std::make_shared<TestSaleProjection>());
    return registry;
}

TestPc till_pc(std::uint8_t seed, std::uint64_t now,
               const std::shared_ptr<const engine::ComponentRegistry>& registry) {
    TestPc pc = engine::testing::make_pc(seed, now, registry);
    testing::insert_user(pc.connection, {kOwner, perm::owner_role_id, "Olive"});
    testing::insert_user(pc.connection, {kCashier, perm::cashier_role_id, "Cara"});
    // The company row keeps its defaults: a rebuild resets it, and no operation here sets it.
    return pc;
}

Snapshot snapshot(store::Connection& c) {
    const auto all = [&](const std::string& table, const std::string& order) {
        return rows_of(c, "SELECT * FROM " + table + " ORDER BY " + order);
    };
    return {
        all("money_accounts", "id"),
        all("money_movements", "id"),
        all("digital_payments", "id"),
        all("digital_events", "id"),
        all("shift_reviews", "shift_id"),
        all("cheque_layouts", "account_id"),
        all("pos_shifts", "id"),
        all("pos_cash_counts", "shift_id, phase, denomination"),
        all("pos_cash_moves", "id"),
        all("pos_drawer_opens", "id"),
        all("documents", "id"),
        all("document_status_history", "document_id, status, hlc"),
        all("number_series", "series_key, device_id, period_key"),
        rows_of(c, "SELECT status, COUNT(*) FROM oplog GROUP BY status"),
        rows_of(c, "SELECT COUNT(*) FROM pending_apply"),
    };
}

const std::vector<std::string> kTables = {
    "money_accounts",   "money_movements", "digital_payments",
    "digital_events",   "shift_reviews",   "cheque_layouts",
    "pos_shifts",       "pos_cash_counts", "pos_cash_moves",
    "pos_drawer_opens", "documents",       "document_status_history",
    "number_series",    "oplog",           "pending_apply"};

// Table by table, the rows only one side has.
void expect_same(const Snapshot& got, const Snapshot& want, const std::string& who) {
    for (std::size_t t = 0; t < want.size(); ++t) {
        if (got[t] == want[t]) {
            continue;
        }
        std::string diff;
        for (const auto& row : got[t]) {
            if (std::find(want[t].begin(), want[t].end(), row) == want[t].end()) {
                diff += "\n  + " + row;
            }
        }
        for (const auto& row : want[t]) {
            if (std::find(got[t].begin(), got[t].end(), row) == got[t].end()) {
                diff += "\n  - " + row;
            }
        }
        ADD_FAILURE() << who << ": " << kTables[t] << " differs" << diff;
    }
}

template <class T>
OpDraft draft(const engine::OpKind& kind, const T& record) {
    auto made = engine::make_draft(kind, record);
    EXPECT_TRUE(made) << made.error().message();
    return std::move(*made);
}

// What the PCs have made so far, to act on.
struct Made {
    std::vector<types::Id> accounts;
    std::vector<types::Id> transfers;
    std::vector<types::Id> sales;
    std::vector<types::Id> payments;
    std::vector<types::Id> shifts;
};

void write(TestPc& pc, OpDraft op, std::optional<types::Id> user = kOwner) {
    std::vector<OpDraft> drafts;
    drafts.push_back(std::move(op));
    pc.write(std::move(drafts), user);
}

template <class T>
const T& any_of(const std::vector<T>& list, std::mt19937& rng) {
    return list[rng() % list.size()];
}

class Round {
  public:
    Round(std::vector<TestPc>& pcs, Made& made, std::mt19937& rng)
        : pcs_(pcs), made_(made), rng_(rng) {}

    void run(int n) {
        TestPc& pc = pcs_[rng_() % pcs_.size()];
        pc.clock->advance(1 + rng_() % 5);
        switch (made_.accounts.size() < 3 ? 0 : rng_() % 11) {
            case 0:
                return create_account(pc, n);
            case 1:
                return write(pc, draft(csh::kAccountUpdatedOp,
                                       records::AccountUpdated{any_of(made_.accounts, rng_),
                                                               "Edit " + std::to_string(n), "", "",
                                                               "", std::nullopt, rng_() % 4 != 0}));
            case 2:
                return write(
                    pc,
                    draft(csh::kOpeningSetOp,
                          records::OpeningSet{any_of(made_.accounts, rng_), types::new_id(),
                                              types::Money(1000 + rng_() % 9000),
                                              static_cast<std::uint64_t>(n)}),
                    kOwner);
            case 3:
                return post_transfer(pc, n);
            case 4:
                return reverse_on_two_pcs();
            case 5: {
                const types::Id doc = types::new_id();
                const types::Id payment = types::new_id();
                write(pc, draft(kTestSale, TestSale{doc, payment, types::Money(700)}), kCashier);
                made_.sales.push_back(doc);
                made_.payments.push_back(payment);
                return;
            }
            case 6:
                return digital_event(pc);
            case 7:
                if (!made_.sales.empty()) {
                    write(pc, draft(kTestVoid, TestVoid{any_of(made_.sales, rng_)}));
                }
                return;
            case 8:
                if (!made_.shifts.empty()) {
                    write(pc,
                          draft(csh::kShiftReviewedOp,
                                records::ShiftReview{any_of(made_.shifts, rng_),
                                                     "n" + std::to_string(n), rng_() % 2 == 0}));
                }
                return;
            case 9: {
                records::ChequeLayout layout;
                layout.width = static_cast<std::uint16_t>(rng_());
                layout.ac_payee = rng_() % 2 == 0;
                return write(pc,
                             draft(csh::kChequeLayoutSetOp,
                                   records::ChequeLayoutSet{made_.accounts[rng_() % 2], layout}),
                             kOwner);
            }
            default:
                return shift_step(pc, n);
        }
    }

  private:
    void create_account(TestPc& pc, int n) {
        csh::AccountInput input;
        input.kind = rng_() % 2 ? money::AccountKind::Safe : money::AccountKind::Bank;
        input.name = "Account " + std::to_string(n);
        const auto id = csh::csh_create_money_account(*pc.engine, pc.connection, as(kOwner), input);
        ASSERT_TRUE(id) << id.error().message();
        made_.accounts.push_back(*id);
    }

    // Between two accounts this PC has (its own till among them), confirming a negative cash
    // balance; a refusal (an account deactivated meanwhile) is a fine outcome.
    void post_transfer(TestPc& pc, int n) {
        const auto accounts = csh::csh_list_money_accounts(pc.connection).value();
        std::vector<types::Id> usable;
        for (const auto& a : accounts) {
            const bool own_till =
                a.kind == money::AccountKind::CashRegister && a.device_id == pc.engine->device_id();
            if (a.active && (own_till || a.kind == money::AccountKind::Safe ||
                             a.kind == money::AccountKind::Bank)) {
                usable.push_back(a.id);
            }
        }
        if (usable.size() < 2) {
            return;
        }
        const types::Id from = any_of(usable, rng_);
        const types::Id to = any_of(usable, rng_);
        const auto doc = csh::csh_post_transfer(
            *pc.engine, pc.connection, as(kOwner),
            {from, to, types::Money(1 + rng_() % 5000), static_cast<std::uint64_t>(n), "", ""},
            true, 2024, 3);
        if (doc) {
            made_.transfers.push_back(*doc);
        }
    }

    // One transfer reversed on two PCs before either hears of the other's reversal.
    void reverse_on_two_pcs() {
        if (made_.transfers.empty()) {
            return;
        }
        TestPc& a = pcs_[rng_() % pcs_.size()];
        TestPc& b = pcs_[rng_() % pcs_.size()];
        send_everything(pcs_, a, rng_);
        send_everything(pcs_, b, rng_);
        const types::Id doc = any_of(made_.transfers, rng_);
        for (TestPc* pc : {&a, &b}) {
            pc->clock->advance(1);
            // A till transfer of a closed shift refuses, as may one already reversed here.
            (void)csh::csh_reverse_transfer(*pc->engine, pc->connection, as(kOwner), {doc, "twice"},
                                            true);
        }
    }

    void digital_event(TestPc& pc) {
        if (made_.payments.empty()) {
            return;
        }
        const types::Id payment = any_of(made_.payments, rng_);
        switch (rng_() % 3) {
            case 0:
                return write(pc,
                             draft(csh::kDigitalMatchedOp,
                                   records::DigitalMatched{
                                       payment, "TX" + std::to_string(rng_() % 9), "seen"}),
                             kOwner);
            case 1:
                return write(
                    pc,
                    draft(csh::kDigitalDisputedOp, records::DigitalDisputed{payment, "customer"}),
                    kOwner);
            default:
                return write(pc,
                             draft(csh::kDigitalResolvedOp,
                                   records::DigitalResolved{
                                       payment, static_cast<records::DigitalOutcome>(rng_() % 3),
                                       rng_() % 2 ? std::optional(types::new_id()) : std::nullopt}),
                             kOwner);
        }
    }

    // Open a shift, move cash in it, or close it.
    void shift_step(TestPc& pc, int n) {
        auto& c = pc.connection;
        const auto open = pos_shift::pos_find_open_shift(c, pc.engine->device_id()).value();
        if (!open) {
            const auto opened =
                pos::pos_open_shift(*pc.engine, c, as(kCashier), types::Money(rng_() % 3 * 10000),
                                    std::nullopt, 2024, 3);
            ASSERT_TRUE(opened) << opened.error().message();
            made_.shifts.push_back(opened->shift_id);
        } else if (rng_() % 3 != 0) {
            const auto moved = pos::pos_cash_move(
                *pc.engine, c, as(kCashier),
                {rng_() % 2 ? records::CashDirection::In : records::CashDirection::Out,
                 types::Money(1 + rng_() % 20000), "other", std::nullopt, 2024, 3},
                {});
            ASSERT_TRUE(moved) << moved.error().message();
        } else {
            const auto closed =
                pos::pos_close_shift(*pc.engine, c, as(kCashier), types::Money(rng_() % 50000),
                                     std::nullopt, "counted", static_cast<std::uint64_t>(n));
            ASSERT_TRUE(closed) << closed.error().message();
        }
    }

    std::vector<TestPc>& pcs_;
    Made& made_;
    std::mt19937& rng_;
};

void keep_database(store::Connection& c, unsigned seed, std::size_t pc) {
    const std::filesystem::path folder = VILO_TEST_OUTPUT_DIR;
    std::filesystem::create_directories(folder);
    const std::filesystem::path file =
        folder / ("cash-convergence-" + std::to_string(seed) + "-pc" + std::to_string(pc) + ".db");
    std::filesystem::remove(file);
    // The path is this test's own constant, never data it received.
    ASSERT_TRUE(c.exec("VACUUM INTO '" + file.string() + "'"));
}

class CashConvergence : public ::testing::TestWithParam<unsigned> {};

TEST_P(CashConvergence, ShuffledExchangesAndRebuildsLeaveIdenticalTables) {
    std::mt19937 rng(GetParam());
    const auto registry = registry_with_sales();
    std::vector<TestPc> pcs;
    pcs.push_back(till_pc(1, kStart, registry));
    pcs.push_back(till_pc(2, kStart + 3, registry));
    pcs.push_back(till_pc(3, kStart - 2, registry));
    // One business: the PCs are admitted as A, B and C and hear each other.
    sys::testing::form_business(pcs[0], {&pcs[1], &pcs[2]});
    Made made;
    Round round(pcs, made, rng);
    for (int n = 0; n < 120; ++n) {
        round.run(n);
        if (rng() % 4 == 0) {
            engine::testing::send_half(pcs, rng);
        }
    }
    for (TestPc& pc : pcs) {
        send_everything(pcs, pc, rng);
    }

    const Snapshot first = snapshot(pcs[0].connection);
    for (const std::size_t table : {1u, 2u, 3u, 4u, 5u, 6u, 8u}) {
        EXPECT_FALSE(first[table].empty()) << kTables[table] << " stayed empty";
    }
    // The runs meet what they are for: transfers reversed on two PCs, voided sales whose
    // payments have events, edits of accounts made before their creates reached every PC.
    store::Connection& c = pcs[0].connection;
    EXPECT_GT(count(c,
                    "SELECT COUNT(*) FROM (SELECT document_id FROM document_status_history\n"
                    "    WHERE status = 'reversed' GROUP BY document_id HAVING COUNT(*) > 1)"),
              0);
    EXPECT_GT(count(c,
                    "SELECT COUNT(*) FROM digital_payments p JOIN digital_events e\n"
                    "    ON e.payment_id = p.id WHERE p.status = 'void'"),
              0);
    EXPECT_GT(count(c,
                    "SELECT COUNT(*) FROM money_accounts WHERE seeded = 0 AND updated_hlc >\n"
                    "    (SELECT MIN(hlc) FROM oplog WHERE kind = 'csh.account.created')"),
              0);
    EXPECT_EQ(first.back(), std::vector<std::string>{"0"});
    for (std::size_t i = 1; i < pcs.size(); ++i) {
        expect_same(snapshot(pcs[i].connection), first, "PC " + std::to_string(i));
    }
    for (std::size_t i = 0; i < pcs.size(); ++i) {
        ASSERT_TRUE(engine::rebuild_projections(*pcs[i].engine, pcs[i].connection));
        expect_same(snapshot(pcs[i].connection), first, "PC " + std::to_string(i) + " rebuilt");
        keep_database(pcs[i].connection, GetParam(), i);
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, CashConvergence, ::testing::Values(1u, 7u, 42u, 2024u));

// Two reversals of one transfer keep the earlier clock's movements everywhere, and a till's
// shift with its float, cash move and close reaches another PC whole.
TEST(CashConvergenceCases, DoubleReversalsAndAnotherPcsShiftSettleTheSameEverywhere) {
    const auto registry = registry_with_sales();
    std::vector<TestPc> pcs;
    pcs.push_back(till_pc(1, kStart, registry));
    pcs.push_back(till_pc(2, kStart + 50, registry));
    sys::testing::form_business(pcs[0], {&pcs[1]});
    TestPc& a = pcs[0];
    TestPc& b = pcs[1];
    const types::Id safe = [&] {
        csh::AccountInput input;
        input.name = "Safe";
        return csh::csh_create_money_account(*a.engine, a.connection, as(kOwner), input).value();
    }();
    const types::Id bank = [&] {
        csh::AccountInput input;
        input.kind = money::AccountKind::Bank;
        input.name = "Bank";
        return csh::csh_create_money_account(*a.engine, a.connection, as(kOwner), input).value();
    }();
    const types::Id doc =
        csh::csh_post_transfer(*a.engine, a.connection, as(kOwner),
                               {bank, safe, types::Money(900), 10, "", ""}, false, 2024, 3)
            .value();
    b.receive(own_log(a));
    a.clock->advance(1);
    ASSERT_TRUE(csh::csh_reverse_transfer(*a.engine, a.connection, as(kOwner), {doc, "a"}, false));
    ASSERT_TRUE(csh::csh_reverse_transfer(*b.engine, b.connection, as(kOwner), {doc, "b"}, false));
    ASSERT_TRUE(pos::pos_open_shift(*a.engine, a.connection, as(kCashier), types::Money(5000),
                                    std::nullopt, 2024, 3));
    ASSERT_TRUE(pos::pos_cash_move(
        *a.engine, a.connection, as(kCashier),
        {records::CashDirection::Out, types::Money(300), "other", std::nullopt, 2024, 3}, {}));
    ASSERT_TRUE(pos::pos_close_shift(*a.engine, a.connection, as(kCashier), types::Money(4700),
                                     std::nullopt, std::nullopt, 99));
    // B hears the till's operations shuffled, with duplicates; A hears B's reversal.
    std::mt19937 rng(5);
    send_everything(pcs, b, rng);
    send_everything(pcs, a, rng);
    expect_same(snapshot(b.connection), snapshot(a.connection), "B");
    EXPECT_EQ(
        rows_of(a.connection,
                "SELECT kind, amount, lower(hex(device_id)) FROM money_movements\n"
                "    WHERE kind LIKE '%reversed' ORDER BY kind"),
        (std::vector<std::string>{
            "transfer_in_reversed|-900|" + types::hex_encode(a.engine->device_id().bytes()),
            "transfer_out_reversed|900|" + types::hex_encode(a.engine->device_id().bytes())}));
    EXPECT_EQ(rows_of(b.connection, "SELECT status, counted_cash FROM pos_shifts"),
              std::vector<std::string>{"closed|4700"});
    EXPECT_EQ(balance(b, money::csh_register_account_of_device(b.connection, a.engine->device_id())
                             .value()
                             .value()),
              4700);
}

}  // namespace
}  // namespace vilo::core::cash_testing
