#include "vilo-core/attention/attention_item.h"
#include "vilo-core/attention/attention_registry.h"
#include "vilo-core/attention/system_attention.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine_test_support.h"
#include "vilo-core/acc/opening_balances.h"
#include "vilo-core/adm_users/users_attention.h"
#include "vilo-core/adm_users/users_schema.h"
#include "vilo-core/components/components.h"
#include "vilo-core/cus/cus_schema.h"
#include "vilo-core/doc/doc_schema.h"
#include "vilo-core/engine/remote_apply.h"
#include "vilo-core/local/local_tables.h"
#include "vilo-core/perm/perm_schema.h"
#include "vilo-core/pricing/pricing_schema.h"
#include "vilo-core/rep/devices_not_seen.h"
#include "vilo-core/sal/sal_schema.h"
#include "vilo-core/sal/sales_attention.h"
#include "vilo-core/sys/devices.h"
#include "vilo-store/migrations.h"

namespace vilo::core::attention {
namespace {

using engine::testing::make_pc;
using engine::testing::program_registry;
using engine::testing::TestPc;
using engine::testing::tid;
using sal::sales_document_route;

constexpr std::int64_t kDay = 86'400'000;
constexpr std::int64_t kNow = 1'000 * kDay;

// The tables the sources read, with stand-ins for what their own components do not make yet:
// the customers' price-list profile and the sales orders' stock state.
void add_schema(store::Connection& c) {
    std::vector<store::Migration> steps;
    for (auto list : {perm::perm_migrations(), adm_users::users_migrations(), sys::sys_migrations(),
                      doc::doc_migrations(), cus::cus_migrations(), pricing::pricing_migrations(),
                      sal::sal_migrations(), local::local_migrations()}) {
        steps.insert(steps.end(), list.begin(), list.end());
    }
    auto applied = store::run_component_migrations(c, steps);
    ASSERT_TRUE(applied) << applied.error().message();
    ASSERT_TRUE(c.exec(acc::kOpeningBalancesSchema));
    ASSERT_TRUE(
        c.exec("CREATE TABLE customer_profiles (party_id BLOB PRIMARY KEY, price_list_id "
               "BLOB, payment_terms_days INTEGER NOT NULL DEFAULT 0, credit_limit "
               "INTEGER, credit_hold INTEGER NOT NULL DEFAULT 0, currency TEXT NOT NULL "
               "DEFAULT 'LKR');"
               "CREATE TABLE test_order_waiting (document_id BLOB, waiting INTEGER);"
               "CREATE VIEW sales_order_state AS SELECT document_id, waiting FROM "
               "test_order_waiting;"));
}

struct AttentionDb : ::testing::Test {
    void SetUp() override { add_schema(pc.connection); }

    void doc(const types::Id& id, const std::string& type, const std::string& status,
             const std::optional<std::string>& number = std::nullopt, std::int64_t doc_date = 0,
             std::optional<std::int64_t> due = std::nullopt,
             std::optional<std::int64_t> valid_until = std::nullopt,
             std::optional<types::Id> party = std::nullopt,
             std::optional<std::string> extra = std::nullopt) {
        auto done = pc.connection.execute(
            "INSERT INTO documents(id, doc_type, number, status, status_rank, doc_date, due_date, "
            "valid_until, party_id, currency, extra_json, device_id, version_hlc) VALUES (?1, ?2, "
            "?3, ?4, 0, ?5, ?6, ?7, ?8, 'LKR', ?9, zeroblob(32), zeroblob(44))",
            id, type, number, status, doc_date, due, valid_until, party, extra);
        ASSERT_TRUE(done) << done.error().message;
    }

    void exec(const std::string& sql) {
        auto done = pc.connection.exec(sql);
        ASSERT_TRUE(done) << sql << ": " << done.error().message;
    }

    template <class... Args>
    void run(const std::string& sql, const Args&... args) {
        auto done = pc.connection.execute(sql, args...);
        ASSERT_TRUE(done) << sql << ": " << done.error().message;
    }

    SchemaNames schema() {
        auto read = SchemaNames::read(pc.connection);
        EXPECT_TRUE(read) << read.error().message();
        return read ? *read : SchemaNames{};
    }

    Items collect(const AttentionSource& source, std::int64_t now = kNow) {
        auto items = source.collect(pc.connection, now);
        EXPECT_TRUE(items) << items.error().message();
        return items ? *items : Items{};
    }

    TestPc pc = make_pc(1, 1000);
};

// The program's sources of one area that `pc`'s database has the tables of, in list order.
Sources sources_of_area(TestPc& pc, std::string_view area) {
    auto all = attention_sources(program_registry(), pc.connection, pc.engine->device_id());
    EXPECT_TRUE(all) << all.error().message();
    Sources out;
    if (!all) {
        return {};
    }
    for (auto& source : *all) {
        if (source->area() == area) {
            out.push_back(std::move(source));
        }
    }
    return out;
}

const AttentionSource& sales_source(const Sources& sources, std::size_t index) {
    return *sources.at(index);
}

// The program's count probe with `key`.
CountProbe probe_with_key(TestPc& pc, std::string_view key) {
    for (const auto& source : sources_of_area(pc, kAreaAdmin)) {
        if (const auto* probe = dynamic_cast<const CountProbe*>(source.get());
            probe != nullptr && probe->key() == key) {
            return *probe;
        }
    }
    ADD_FAILURE() << "no probe " << key;
    return CountProbe("SELECT 0", key, "", 0);
}

// Collects every source of the list built against `pc`'s database and returns the list's shape:
// the area of each source, with the key of each count probe.
std::vector<std::string> collect_all(TestPc& pc) {
    auto sources = attention_sources(program_registry(), pc.connection, pc.engine->device_id());
    std::vector<std::string> shape;
    if (!sources) {
        ADD_FAILURE() << sources.error().message();
        return shape;
    }
    for (const auto& source : *sources) {
        auto items = source->collect(pc.connection, kNow);
        EXPECT_TRUE(items) << shape.size() << ": " << items.error().message();
        std::string entry(source->area());
        if (const auto* probe = dynamic_cast<const CountProbe*>(source.get())) {
            entry += ":" + std::string(probe->key());
        }
        shape.push_back(entry);
    }
    return shape;
}

const std::vector<std::string> kSystemShape = {
    "adm",
    "adm",
    "adm:att-sys-fork",
    "adm:att-sys-parked",
    "adm:att-adm-inactive-role",
    "adm:att-adm-permission-mismatch",
    "adm:att-adm-duplicate-username",
    "adm:att-adm-duplicate-device-code",
    "adm:att-adm-messages-failed",
    "adm:att-sys-replay-failed",
    "adm",
};

TEST_F(AttentionDb, EverySourceRunsInListOrder) {
    auto expected = kSystemShape;
    expected.insert(expected.end(), {"sal:sal-att-overdue-30", "sal", "sal:sal-att-quotes-expiring",
                                     "sal:sal-att-price-list-ending", "sal:sal-att-old-drafts",
                                     "sal", "sal:sal-att-orders-waiting", "sal", "sal", "acc"});
    EXPECT_EQ(collect_all(pc), expected);

    // A table the program does not make drops the sources that read it, and only those.
    exec("DROP VIEW sales_order_state; DROP TABLE customer_profiles");
    std::erase(expected, "sal:sal-att-orders-waiting");
    std::erase(expected, "sal:sal-att-price-list-ending");
    EXPECT_EQ(collect_all(pc), expected);
}

// The program's own schema: every source listed runs, and the system area is always there.
TEST(AttentionSchema, TheProgramsSchemaCollectsWithoutError) {
    auto pc = make_pc(
        1, 1000,
        std::make_shared<const engine::ComponentRegistry>(components::build_component_registry()));
    const auto shape = collect_all(pc);
    ASSERT_GE(shape.size(), kSystemShape.size());
    EXPECT_EQ(std::vector<std::string>(shape.begin(), shape.begin() + kSystemShape.size()),
              kSystemShape);
}

TEST_F(AttentionDb, SystemProbesCountWhatTheySay) {
    const char* const keys[] = {"att-sys-fork",
                                "att-sys-parked",
                                "att-adm-inactive-role",
                                "att-adm-permission-mismatch",
                                "att-adm-duplicate-username",
                                "att-adm-duplicate-device-code",
                                "att-adm-messages-failed",
                                "att-sys-replay-failed"};
    auto probe = [&](std::size_t i) { return collect(probe_with_key(pc, keys[i])); };
    for (std::size_t i = 0; i < std::size(keys); ++i) {
        EXPECT_TRUE(probe(i).empty()) << i;  // an empty database counts 0 everywhere
    }

    // Forks: two of one device count 1, forks of two devices 2.
    run("INSERT INTO oplog_forks VALUES (x'01', 1, x'aa', x'', 1), (x'01', 2, x'bb', x'', 1)");
    auto forks = probe(0);
    ASSERT_EQ(forks.size(), 1u);
    EXPECT_EQ(forks[0], (AttentionItem{{}, "vilo://adm/devices", 1u, "adm", "att-sys-fork", 0}));
    run("INSERT INTO oplog_forks VALUES (x'02', 1, x'cc', x'', 1)");
    EXPECT_EQ(probe(0).at(0).count, 2u);

    // Users: three active "sam" are one duplicated name; an inactive role's active user counts.
    run("INSERT INTO roles(id, name, active) VALUES (?1, 'Old', 0)", tid(77));
    auto user = [&](const char* norm, bool active, const types::Id& role) {
        run("INSERT INTO users(id, username, username_norm, display_name, initials, role_id, "
            "pin_hash, pin_must_change, language, active, created_hlc) VALUES (?1, ?2, ?2, ?2, "
            "'X', ?3, 'h', 0, 'en', ?4, zeroblob(44))",
            types::new_id(), std::string(norm), role, active);
    };
    for (int i = 0; i < 3; ++i)
        user("sam", true, perm::cashier_role_id);
    user("ann", true, tid(77));
    user("ann", false, perm::cashier_role_id);
    user("bob", false, tid(77));
    EXPECT_EQ(probe(2).at(0).count, 1u);
    EXPECT_EQ(probe(4).at(0).count, 1u);

    run("INSERT INTO permission_mismatches VALUES (x'01', 1, x'02', 'p', x'03'), "
        "(x'01', 2, x'02', 'p', x'03')");
    EXPECT_EQ(probe(3).at(0).count, 2u);

    // A revoked PC sharing a code with an active one does not count; two active ones do.
    auto device = [&](std::uint8_t b, const char* code, const char* status) {
        types::DeviceId::Bytes bytes{};
        bytes.fill(b);
        run("INSERT INTO devices(device_id, code, name, status) VALUES (?1, ?2, 'pc', ?3)",
            types::DeviceId(bytes), std::string(code), std::string(status));
    };
    device(1, "A", "active");
    device(2, "A", "revoked");
    EXPECT_TRUE(probe(5).empty());
    device(3, "A", "active");
    EXPECT_EQ(probe(5).at(0).count, 1u);

    run("INSERT INTO outbound_queue(id, kind, payload, status, next_attempt_at, created_at) "
        "VALUES (?1, 'message', '{}', 'failed', 0, 0), (?2, 'update_check', '{}', 'failed', 0, 0)",
        tid(1), tid(2));
    auto failed = probe(6);
    ASSERT_EQ(failed.size(), 1u);
    EXPECT_EQ(failed[0],
              (AttentionItem{{}, "vilo://adm/messaging", 1u, "adm", "att-adm-messages-failed", 1}));
}

TEST_F(AttentionDb, ParkedOperationsAndUnseenPcs) {
    auto newer = engine::testing::test_registry_with(
        [](engine::ComponentRegistry& r) { r.register_op_kind(engine::testing::kFutureKind); });
    TestPc other = make_pc(2, 5 * kDay, newer);
    auto future = engine::make_draft(engine::testing::kFutureKind,
                                     engine::testing::TestNote{tid(1), "f", ""});
    ASSERT_TRUE(future);
    const auto ops = other.write({std::move(*future)});
    ASSERT_TRUE(engine::apply_remote_ops(*pc.engine, pc.connection, ops));
    auto parked = collect(probe_with_key(pc, "att-sys-parked"));
    ASSERT_EQ(parked.size(), 1u);
    EXPECT_EQ(parked[0].count, 1u);

    run("INSERT INTO devices(device_id, code, name, status) VALUES (?1, 'B', 'Back office', "
        "'active'), (?2, 'A', 'Till', 'active')",
        other.engine->device_id(), pc.engine->device_id());
    const rep::DevicesNotSeenSource unseen(pc.engine->device_id());
    const std::int64_t last = static_cast<std::int64_t>(ops[0].hlc.wall_ms);
    EXPECT_TRUE(collect(unseen, last + 7 * kDay - 1).empty());
    auto items = collect(unseen, last + 9 * kDay + 5);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0], (AttentionItem{{{"device", "Back office"}, {"n", "9"}},
                                       "vilo://adm/devices/" + other.engine->device_id().text(),
                                       std::nullopt,
                                       "adm",
                                       "adm-att-device-unseen",
                                       1}));
    run("UPDATE devices SET status = 'revoked' WHERE code = 'B'");
    EXPECT_TRUE(collect(unseen, last + 9 * kDay).empty());
}

TEST_F(AttentionDb, NoOwnerWarning) {
    const adm_users::NoOwnerSource source;
    EXPECT_TRUE(collect(source).empty());  // no users at all
    const auto owner = types::new_id();
    run("INSERT INTO users(id, username, username_norm, display_name, initials, role_id, pin_hash, "
        "pin_must_change, language, active, created_hlc) VALUES (?1, 'o', 'o', 'O', 'O', ?2, 'h', "
        "0, 'en', 1, zeroblob(44))",
        owner, perm::owner_role_id);
    EXPECT_TRUE(collect(source).empty());
    run("UPDATE users SET active = 0 WHERE id = ?1", owner);
    EXPECT_EQ(
        collect(source),
        (Items{AttentionItem{{}, "vilo://adm/users", std::nullopt, "adm", "att-adm-no-owner", 0}}));
}

TEST_F(AttentionDb, SalesCountChecksAndTheirBoundaries) {
    const auto sources = sources_of_area(pc, kAreaSales);
    ASSERT_EQ(sources.size(), 9u);
    const auto& overdue = sales_source(sources, 0);
    const auto& expiring = sales_source(sources, 2);
    const auto& ending = sales_source(sources, 3);
    const auto& drafts = sales_source(sources, 4);
    const auto& waiting = sales_source(sources, 6);

    EXPECT_TRUE(collect(overdue).empty());  // no invoices: no item, not an item with 0
    auto invoice = [&](std::int64_t due, std::int64_t open, const char* status) {
        const auto id = types::new_id();
        doc(id, "invoice", status, "INV-1", 0, due);
        run("INSERT INTO receivables(id, party_id, kind, doc_date, due_date, amount, open, hlc) "
            "VALUES (?1, x'01', 'invoice', 0, ?2, 100, ?3, x'00')",
            id, due, open);
    };
    invoice(kNow - 30 * kDay, 100, "issued");     // exactly 30 days: not yet
    invoice(kNow - 30 * kDay - 1, 0, "issued");   // paid
    invoice(kNow - 31 * kDay, 100, "cancelled");  // not issued
    EXPECT_TRUE(collect(overdue).empty());
    invoice(kNow - 30 * kDay - 1, 50, "issued");
    EXPECT_EQ(collect(overdue), (Items{AttentionItem{{{"n", "1"}},
                                                     "vilo://sal/invoices?filter=overdue30",
                                                     1u,
                                                     "sal",
                                                     "sal-att-overdue-30",
                                                     0}}));
    EXPECT_TRUE(collect(overdue, 5 * kDay).empty());  // the parameter never goes below 0

    doc(types::new_id(), "quotation", "sent", "Q1", 0, std::nullopt, kNow);
    doc(types::new_id(), "quotation", "accepted", "Q2", 0, std::nullopt, kNow + 7 * kDay - 1);
    doc(types::new_id(), "quotation", "sent", "Q3", 0, std::nullopt, kNow + 7 * kDay);
    doc(types::new_id(), "quotation", "draft", "Q4", 0, std::nullopt, kNow + kDay);
    EXPECT_EQ(collect(expiring).at(0).count, 2u);

    const auto customer = types::new_id();
    const auto walk_in = types::new_id();
    run("INSERT INTO parties(id, kind, name, name_norm, is_customer, is_system) VALUES "
        "(?1, 'person', 'Cus', 'cus', 1, 0), (?2, 'person', 'Walk-in', 'walk-in', 1, 1)",
        customer, walk_in);
    auto list = [&](std::int64_t effective_to, const types::Id& user) {
        const auto id = types::new_id();
        run("INSERT INTO price_lists(id, name, kind, is_default, rule_kind, rounding, "
            "effective_to, active) VALUES (?1, 'L', 'custom', 0, 'fixed', 'none', ?2, 1)",
            id, effective_to);
        run("INSERT OR REPLACE INTO customer_profiles(party_id, price_list_id) VALUES (?1, ?2)",
            user, id);
    };
    list(kNow - kDay, customer);  // its last day ended exactly now
    EXPECT_TRUE(collect(ending).empty());
    list(kNow - kDay + 1, walk_in);  // only a system party uses it
    EXPECT_TRUE(collect(ending).empty());
    list(kNow + 6 * kDay, customer);
    EXPECT_EQ(collect(ending).at(0).key, "sal-att-price-list-ending");

    doc(types::new_id(), "invoice", "draft", std::nullopt, kNow - 3 * kDay);
    EXPECT_TRUE(collect(drafts).empty());
    doc(types::new_id(), "invoice", "draft", std::nullopt, kNow - 3 * kDay - 1);
    EXPECT_EQ(collect(drafts).at(0).args,
              (std::vector<std::pair<std::string, std::string>>{{"n", "1"}}));

    const auto order = types::new_id();
    doc(order, "sales_order", "confirmed", "SO1");
    run("INSERT INTO test_order_waiting VALUES (?1, 1)", order);
    auto orders = collect(waiting);
    ASSERT_EQ(orders.size(), 1u);
    EXPECT_EQ(orders[0].level, 2);
    EXPECT_EQ(orders[0].route, "vilo://sal/orders?filter=waiting");
}

TEST_F(AttentionDb, SalesListChecksNameTheDocuments) {
    const auto sources = sources_of_area(pc, kAreaSales);
    const auto& conflicts = sales_source(sources, 1);
    const auto& revisions = sales_source(sources, 5);
    const auto& overwritten = sales_source(sources, 7);
    const auto& over_credited = sales_source(sources, 8);

    // Quotation converted on one PC and lost on another.
    const auto q = tid(10);
    doc(q, "quotation", "converted", "Q-10");
    run("INSERT INTO document_status_history(document_id, status, hlc) VALUES (?1, 'converted', "
        "x'01'), (?1, 'lost', x'02')",
        q);
    // An invoice issued on two PCs.
    const auto twice = tid(11);
    doc(twice, "invoice", "issued", "INV-11");
    run("INSERT INTO sales_outward VALUES (?1, x'01', x'01', 1), (?1, x'02', x'02', 1)", twice);
    // A cancelled invoice that an issued credit note credits.
    const auto cancelled = tid(12);
    const auto credit = tid(13);
    doc(cancelled, "invoice", "cancelled", "INV-12");
    doc(credit, "credit_note", "issued", "CN-13");
    run("INSERT INTO document_links(from_id, to_id, link_kind, hlc) VALUES (?1, ?2, "
        "'credit_note', x'01')",
        credit, cancelled);
    // Quiet documents.
    doc(tid(14), "invoice", "issued", "INV-14");
    run("INSERT INTO sales_outward VALUES (?1, x'01', x'01', 1)", tid(14));

    auto items = collect(conflicts);
    std::vector<std::string> routes;
    for (const auto& item : items)
        routes.push_back(item.args.at(0).second + " " + item.route);
    EXPECT_EQ(routes, (std::vector<std::string>{
                          "INV-11 vilo://sal/invoices/" + twice.text(),
                          "INV-12 vilo://sal/invoices/" + cancelled.text(),
                          "Q-10 vilo://sal/quotations/" + q.text(),
                      }));
    EXPECT_EQ(items.at(0).key, "sal-att-status-conflict");
    EXPECT_FALSE(items.at(0).count.has_value());

    run("INSERT INTO quotation_revision_conflicts VALUES (?1, x'09')", q);
    auto revised = collect(revisions);
    ASSERT_EQ(revised.size(), 1u);
    EXPECT_EQ(revised[0].args.at(0).second, "Q-10");
    EXPECT_EQ(revised[0].level, 1);

    // Drafts whose lines two PCs replaced from the same base: named by number, one-off name,
    // then the party's name.
    const auto party = types::new_id();
    run("INSERT INTO parties(id, kind, name, name_norm, is_customer) VALUES (?1, 'person', "
        "'Mala', 'mala', 1)",
        party);
    doc(tid(20), "invoice", "draft", "D-20");
    doc(tid(21), "credit_note", "draft", std::nullopt, 0, std::nullopt, std::nullopt, party,
        R"({"one_off":{"name":"Walk-in Wasantha"}})");
    doc(tid(22), "grn", "draft", std::nullopt, 0, std::nullopt, std::nullopt, party);
    doc(tid(23), "invoice", "draft", "D-23");
    for (int id : {20, 21, 22}) {
        run("INSERT INTO sales_line_sets VALUES (?1, x'01', x'aa'), (?1, x'02', x'aa')", tid(id));
    }
    run("INSERT INTO sales_line_sets VALUES (?1, x'01', x'aa'), (?1, x'02', x'bb'), (?1, x'03', "
        "NULL), (?1, x'04', NULL)",
        tid(23));
    auto drafts = collect(overwritten);
    std::vector<std::string> named;
    for (const auto& item : drafts)
        named.push_back(item.args.at(0).second + " " + item.route);
    EXPECT_EQ(named, (std::vector<std::string>{
                         "D-20 vilo://sal/invoices/" + tid(20).text(),
                         "Walk-in Wasantha vilo://sal/credit-notes/" + tid(21).text(),
                         "Mala vilo://sal/quotations/" + tid(22).text(),
                     }));

    // Credited on two PCs for more than was invoiced.
    const auto inv = tid(30);
    doc(inv, "invoice", "issued", "INV-30");
    run("INSERT INTO document_lines(id, document_id, line_no, description, qty) VALUES (?1, ?2, "
        "1, 'x', 5000)",
        tid(31), inv);
    for (int n : {40, 41}) {
        doc(tid(n), "credit_note", "issued", "CN-" + std::to_string(n));
        run("INSERT INTO document_lines(id, document_id, line_no, description, qty, "
            "source_line_id) VALUES (?1, ?2, 1, 'x', 3000, ?3)",
            tid(n + 100), tid(n), tid(31));
    }
    auto credited = collect(over_credited);
    ASSERT_EQ(credited.size(), 1u);
    EXPECT_EQ(credited[0].args.at(0).second, "INV-30");
    run("UPDATE documents SET status = 'cancelled' WHERE id = ?1", tid(41));
    EXPECT_TRUE(collect(over_credited).empty());
}

TEST_F(AttentionDb, AListRowWithABadIdFailsItsCheck) {
    run("INSERT INTO documents(id, doc_type, number, status, status_rank, doc_date, currency, "
        "device_id, version_hlc) VALUES (x'0102', 'quotation', 'Q', 'draft', 0, 0, 'LKR', "
        "zeroblob(32), zeroblob(44))");
    run("INSERT INTO quotation_revision_conflicts VALUES (x'0102', x'01')");
    const auto sources = sources_of_area(pc, kAreaSales);
    auto items = sources.at(5)->collect(pc.connection, kNow);
    ASSERT_FALSE(items);
    EXPECT_EQ(items.error(), CoreError(types::ValueError::invalid_id("2 bytes")));
}

TEST(SalesRoute, SegmentsByDocumentType) {
    const auto id = tid(5);
    struct Case {
        const char* type;
        const char* segment;
    };
    const Case cases[] = {{"quotation", "quotations"},         {"sales_order", "orders"},
                          {"delivery_note", "delivery-notes"}, {"invoice", "invoices"},
                          {"credit_note", "credit-notes"},     {"grn", "quotations"}};
    for (const auto& c : cases) {
        EXPECT_EQ(sales_document_route(c.type, id),
                  std::string("vilo://sal/") + c.segment + "/" + id.text());
    }
}

TEST_F(AttentionDb, OpeningBalancesAlwaysGiveOneItem) {
    const acc::OpeningBalanceSource source;
    EXPECT_EQ(source.area(), "acc");
    EXPECT_EQ(collect(source),
              (Items{AttentionItem{
                  {}, "vilo://acc/opening", std::nullopt, "acc", "acc-att-opening-missing", 1}}));
    run("INSERT INTO opening_balances(id, as_of, cash, bank, stock, receivables, payables, "
        "other_assets, other_liabilities, capital) VALUES (1, '2024-04-01', 1, 2, 3, 4, 5, 6, 7, "
        "8)");
    EXPECT_EQ(collect(source), (Items{AttentionItem{{{"date", "2024-04-01"}},
                                                    "vilo://acc/opening",
                                                    std::nullopt,
                                                    "acc",
                                                    "acc-att-opening-done",
                                                    2}}));
    auto read = acc::read_opening_balances(pc.connection);
    ASSERT_TRUE(read && *read);
    EXPECT_EQ((*read)->capital, types::Money(8));
}

TEST(StocktakeItems, KeptForThirtyDaysConflictsFirst) {
    const std::int64_t now = 100 * kDay;
    const StocktakeConflict conflicts[] = {
        {tid(1), "ST-1", now - 30 * kDay},
        {tid(2), "ST-2", now - 30 * kDay - 1},
        {tid(3), "ST-3", now + kDay},
    };
    const StocktakeTwice twice[] = {
        {tid(4), "ST-4", "ST-5", -3, now},
        {tid(6), "ST-6", "ST-7", 2, now - 31 * kDay},
    };
    const Items items = stocktake_attention_items(conflicts, twice, now);
    EXPECT_EQ(items, (Items{
                         AttentionItem{{{"number", "ST-1"}},
                                       "vilo://inv/count/" + tid(1).text(),
                                       std::nullopt,
                                       "inv",
                                       "att-inv-stocktake-conflict",
                                       1},
                         AttentionItem{{{"number", "ST-3"}},
                                       "vilo://inv/count/" + tid(3).text(),
                                       std::nullopt,
                                       "inv",
                                       "att-inv-stocktake-conflict",
                                       1},
                         AttentionItem{{{"first", "ST-4"}, {"second", "ST-5"}, {"count", "-3"}},
                                       "vilo://inv/count/" + tid(4).text(),
                                       std::nullopt,
                                       "inv",
                                       "att-inv-stocktake-twice",
                                       1},
                     }));
    EXPECT_EQ(
        backup_attention_item("att-shl-backup-stale", {{"days", "9"}}),
        (AttentionItem{
            {{"days", "9"}}, "vilo://adm/backup", std::nullopt, "adm", "att-shl-backup-stale", 0}));
}

}  // namespace
}  // namespace vilo::core::attention
