// Guard lookups: the precondition queries commands of several areas share.

#include <gtest/gtest.h>

#include "vilo-core/crm/guard_lookups.h"
#include "vilo-core/csh/guard_lookups.h"
#include "vilo-core/cus/guard_lookups.h"
#include "vilo-core/doc/guard_lookups.h"
#include "vilo-core/perm/guard_lookups.h"
#include "vilo-core/sal/guard_lookups.h"
#include "vilo-core/tests/engine_test_support.h"

namespace vilo::core {
namespace {

using namespace crm;
using namespace csh;
using namespace cus;
using namespace doc;
using namespace perm;
using namespace sal;
using engine::CoreError;
namespace testing = engine::testing;

using engine::testing::tid;

class GuardLookups : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(c().exec(R"sql(
            CREATE TABLE money_accounts (id BLOB PRIMARY KEY, kind TEXT, currency TEXT, active INTEGER);
            CREATE TABLE documents (id BLOB PRIMARY KEY, doc_type TEXT, party_id BLOB, status TEXT,
                                    total INTEGER);
            CREATE TABLE document_lines (id BLOB PRIMARY KEY, document_id BLOB, item_id BLOB,
                                         extra_json TEXT);
            CREATE TABLE document_links (from_id BLOB, to_id BLOB, link_kind TEXT);
            CREATE TABLE parties (id BLOB PRIMARY KEY, is_system INTEGER);
            CREATE TABLE expense_templates (id BLOB PRIMARY KEY);
            CREATE TABLE allocation_intents (source_document_id BLOB, active INTEGER);
            CREATE TABLE allocations (source_document_id BLOB, target_document_id BLOB, amount INTEGER);
            CREATE TABLE roles (id BLOB PRIMARY KEY, active INTEGER);
            CREATE TABLE crm_segments (id BLOB PRIMARY KEY, name TEXT, active INTEGER);
        )sql"));
    }
    store::Connection& c() { return pc_.connection; }
    testing::TestPc pc_ = testing::make_pc(1, 1000);
};

TEST_F(GuardLookups, FirstActiveSafeInTheAccountsCurrency) {
    const auto till = tid(1);
    ASSERT_TRUE(
        c().execute("INSERT INTO money_accounts VALUES (?1, 'cash_drawer', 'LKR', 1)", till));
    auto none = first_active_safe_in_currency_of(c(), till);
    ASSERT_TRUE(none);
    EXPECT_EQ(*none, std::nullopt);
    // Inserted in this order: an inactive safe, a safe in another currency, two active safes.
    ASSERT_TRUE(c().execute("INSERT INTO money_accounts VALUES (?1, 'safe', 'LKR', 0)", tid(2)));
    ASSERT_TRUE(c().execute("INSERT INTO money_accounts VALUES (?1, 'safe', 'USD', 1)", tid(3)));
    ASSERT_TRUE(c().execute("INSERT INTO money_accounts VALUES (?1, 'safe', 'LKR', 1)", tid(9)));
    ASSERT_TRUE(c().execute("INSERT INTO money_accounts VALUES (?1, 'safe', 'LKR', 1)", tid(4)));
    auto safe = first_active_safe_in_currency_of(c(), till);
    ASSERT_TRUE(safe);
    EXPECT_EQ(*safe, std::optional<types::Id>(tid(9)));
}

TEST_F(GuardLookups, DocumentAndPartyLookups) {
    ASSERT_TRUE(
        c().execute("INSERT INTO documents VALUES (?1, 'supplier_bill', ?2, 'issued', 1500)",
                    tid(10), tid(20)));
    ASSERT_TRUE(c().execute("INSERT INTO document_lines VALUES (?1, ?2, ?3, '{\"a\":1}')", tid(11),
                            tid(10), tid(30)));
    auto line = document_line_of_type(c(), tid(11), "supplier_bill");
    ASSERT_TRUE(line);
    ASSERT_TRUE(line->has_value());
    EXPECT_EQ((*line)->item_id, tid(30));
    EXPECT_EQ((*line)->extra_json, "{\"a\":1}");
    EXPECT_EQ((*line)->party_id, std::optional<types::Id>(tid(20)));
    EXPECT_EQ((*line)->status, "issued");
    EXPECT_EQ(document_line_of_type(c(), tid(11), "invoice").value(), std::nullopt);

    EXPECT_EQ(document_total(c(), tid(10)).value(),
              std::optional<types::Money>(types::Money(1500)));
    EXPECT_EQ(document_total(c(), tid(99)).value(), std::nullopt);

    ASSERT_TRUE(c().execute("INSERT INTO parties VALUES (?1, 0), (?2, 1)", tid(20), tid(21)));
    EXPECT_EQ(party_is_ordinary(c(), tid(20)).value(), std::optional<bool>(true));
    EXPECT_EQ(party_is_ordinary(c(), tid(21)).value(), std::optional<bool>(false));
    EXPECT_EQ(party_is_ordinary(c(), tid(22)).value(), std::nullopt);
}

TEST_F(GuardLookups, CreditNotesAndAllocations) {
    const auto invoice = tid(1), credit_note = tid(2), cancelled_note = tid(3);
    EXPECT_EQ(allocated_to_document(c(), invoice).value(), types::Money(0));
    EXPECT_FALSE(invoice_has_credit_notes(c(), invoice).value());
    ASSERT_TRUE(
        c().execute("INSERT INTO documents(id, status) VALUES (?1, 'cancelled'), (?2, 'issued')",
                    cancelled_note, credit_note));
    ASSERT_TRUE(c().execute("INSERT INTO document_links VALUES (?1, ?2, 'credit_note')",
                            cancelled_note, invoice));
    EXPECT_FALSE(invoice_has_credit_notes(c(), invoice).value());
    ASSERT_TRUE(c().execute("INSERT INTO document_links VALUES (?1, ?2, 'credit_note')",
                            credit_note, invoice));
    EXPECT_TRUE(invoice_has_credit_notes(c(), invoice).value());

    EXPECT_FALSE(credit_note_used(c(), credit_note).value());
    ASSERT_TRUE(c().execute("INSERT INTO allocations VALUES (?1, ?2, 0)", credit_note, invoice));
    EXPECT_FALSE(credit_note_used(c(), credit_note).value());
    ASSERT_TRUE(c().execute("INSERT INTO allocations VALUES (?1, ?2, 250), (?1, ?2, 100)",
                            credit_note, invoice));
    EXPECT_TRUE(credit_note_used(c(), credit_note).value());
    EXPECT_EQ(allocated_to_document(c(), invoice).value(), types::Money(350));
    ASSERT_TRUE(c().execute("INSERT INTO allocation_intents VALUES (?1, 1)", tid(4)));
    EXPECT_TRUE(credit_note_used(c(), tid(4)).value());
}

TEST_F(GuardLookups, RolesTemplatesAndSegmentNames) {
    ASSERT_TRUE(c().execute("INSERT INTO roles VALUES (?1, 1), (?2, 0)", tid(1), tid(2)));
    EXPECT_TRUE(role_is_active(c(), tid(1)).value());
    EXPECT_FALSE(role_is_active(c(), tid(2)).value());
    EXPECT_FALSE(role_is_active(c(), tid(3)).value());

    ASSERT_TRUE(c().execute("INSERT INTO expense_templates VALUES (?1)", tid(5)));
    EXPECT_TRUE(expense_template_exists(c(), tid(5)).value());
    EXPECT_FALSE(expense_template_exists(c(), tid(6)).value());

    ASSERT_TRUE(
        c().execute("INSERT INTO crm_segments VALUES (?1, 'Big Buyers', 1), "
                    "(?2, 'Old', 0)",
                    tid(7), tid(8)));
    EXPECT_TRUE(segment_name_taken(c(), tid(9), "big buyers").value());
    EXPECT_FALSE(segment_name_taken(c(), tid(7), "BIG BUYERS").value());  // itself
    EXPECT_FALSE(segment_name_taken(c(), tid(9), "old").value());         // inactive
}

TEST_F(GuardLookups, MissingDocument) {
    EXPECT_EQ(document_not_found(), CoreError::not_found("document"));
}

}  // namespace
}  // namespace vilo::core
