// The seeded catalogue, the preset roles' defaults and the parked-grant flag.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "perm_test_db.h"
#include "vilo-core/perm/perm_schema.h"
#include "vilo-core/records/perm_value.h"
#include "vilo-store/transaction.h"
#include "vilo-types/encoding/record.h"

namespace vilo::core::perm {
namespace {

using records::PermFlag;
using records::PermLimit;
using records::PermValue;
using testing::open_perm_db;

std::int64_t count(store::Connection& c, const std::string& sql) {
    auto value = c.query_value<std::int64_t>(sql);
    if (!value) {
        ADD_FAILURE() << sql << ": " << value.error().message;
        return -1;
    }
    return value->value_or(-1);
}

TEST(PermCatalogue, SeedsEveryPermissionWithItsKindAreaAndMessage) {
    store::Connection c = open_perm_db();
    EXPECT_EQ(count(c, "SELECT COUNT(*) FROM permissions"), 162);
    EXPECT_EQ(count(c, "SELECT COUNT(*) FROM permissions WHERE kind = 'flag' AND unit IS NULL"),
              156);
    EXPECT_EQ(count(c, "SELECT COUNT(*) FROM permissions WHERE kind = 'limit'"), 6);
    EXPECT_EQ(count(c, "SELECT COUNT(*) FROM permissions WHERE since_version <> '1.0'"), 0);
    EXPECT_EQ(count(c,
                    "SELECT COUNT(*) FROM permissions WHERE description_msg <> "
                    "'perm-' || replace(key, '.', '-')"),
              0);
    EXPECT_EQ(count(c,
                    "SELECT COUNT(*) FROM permissions WHERE area <> substr(key, 1, "
                    "instr(key, '.') - 1)"),
              0);
    auto description = c.query_value<std::string>(
        "SELECT description_msg FROM permissions WHERE key = 'pos.sale.create'");
    ASSERT_TRUE(description);
    EXPECT_EQ(description->value_or(""), "perm-pos-sale-create");

    std::set<std::string> areas;
    auto statement = c.prepare("SELECT DISTINCT area FROM permissions");
    ASSERT_TRUE(statement);
    ASSERT_TRUE(statement->for_each_row([&](const store::Statement& row) {
        areas.insert(row.column_value<std::string>(0).value());
    }));
    EXPECT_EQ(areas, (std::set<std::string>{"shl", "inv", "pos", "cus", "sal", "pur", "csh", "acc",
                                            "rep", "adm", "crm", "cat"}));
    // Catalogue order is kept: the first and last lines.
    auto first = c.query_value<std::string>("SELECT key FROM permissions ORDER BY rowid LIMIT 1");
    auto last =
        c.query_value<std::string>("SELECT key FROM permissions ORDER BY rowid DESC LIMIT 1");
    EXPECT_EQ(first->value_or(""), "shl.workspace.pos");
    EXPECT_EQ(last->value_or(""), "cat.order.import");
}

TEST(PermCatalogue, PresetRolesHoldTheirDefaultFlags) {
    store::Connection c = open_perm_db();
    EXPECT_EQ(count(c,
                    "SELECT COUNT(*) FROM roles WHERE active = 1 AND cloned_from IS NULL AND "
                    "((id = x'00000000000000000000000000000001' AND name = 'Owner' AND "
                    "preset = 'owner') OR (id = x'00000000000000000000000000000002' AND "
                    "name = 'Manager' AND preset = 'manager') OR "
                    "(id = x'00000000000000000000000000000003' AND name = 'Cashier' AND "
                    "preset = 'cashier'))"),
              3);
    EXPECT_EQ(count(c, "SELECT COUNT(*) FROM roles"), 3);
    // One grant per preset role and permission, every one with the zero clock.
    EXPECT_EQ(count(c, "SELECT COUNT(*) FROM role_permissions"), 3 * 162);
    EXPECT_EQ(count(c, "SELECT COUNT(*) FROM role_permissions WHERE hlc <> zeroblob(44)"), 0);

    struct Case {
        types::Id role;
        std::int64_t flags_held;
    };
    for (const Case& k :
         {Case{owner_role_id, 155}, Case{manager_role_id, 118}, Case{cashier_role_id, 27}}) {
        auto held = c.query_value<std::int64_t>(
            "SELECT COUNT(*) FROM role_permissions rp JOIN permissions p ON p.key = "
            "rp.permission_key WHERE p.kind = 'flag' AND rp.role_id = ?1 AND rp.flag = 1",
            k.role);
        ASSERT_TRUE(held);
        EXPECT_EQ(held->value_or(-1), k.flags_held) << k.role.text();
        auto flags_null = c.query_value<std::int64_t>(
            "SELECT COUNT(*) FROM role_permissions rp JOIN permissions p ON p.key = "
            "rp.permission_key WHERE p.kind = 'flag' AND rp.role_id = ?1 AND "
            "(rp.flag IS NULL OR rp.limit_value IS NOT NULL)",
            k.role);
        EXPECT_EQ(flags_null->value_or(-1), 0);
    }
    // The one flag only the Cashier holds.
    EXPECT_EQ(count(c,
                    "SELECT group_concat(hex(role_id)) = '00000000000000000000000000000003' "
                    "FROM role_permissions WHERE permission_key = 'rep.sales.own_only' AND "
                    "flag = 1"),
              1);
}

TEST(PermCatalogue, LimitsAreReadAtTheirScale) {
    store::Connection c = open_perm_db();
    struct Case {
        const char* key;
        const char* unit;
        std::optional<std::int64_t> owner, manager, cashier;
    };
    const std::vector<Case> cases = {
        {"inv.stock.adjust.max_value", "money", 0, 0, std::nullopt},
        {"pos.cash_move.max_amount", "money", 0, 0, 500000},
        {"pos.discount.max_pct", "pct", 1000000, 200000, 50000},
        {"sal.discount.max_pct", "pct", 1000000, 150000, 0},
        {"pur.grn.max_value", "money", 0, 0, std::nullopt},
        {"csh.expense.max_amount", "money", 0, 0, std::nullopt},
    };
    for (const Case& k : cases) {
        auto unit = c.query_value<std::string>(
            "SELECT unit FROM permissions WHERE key = ?1 AND kind = 'limit'", k.key);
        ASSERT_TRUE(unit);
        EXPECT_EQ(unit->value_or(""), k.unit) << k.key;
        const std::pair<types::Id, std::optional<std::int64_t>> expected[] = {
            {owner_role_id, k.owner}, {manager_role_id, k.manager}, {cashier_role_id, k.cashier}};
        for (const auto& [role, value] : expected) {
            auto stored = c.query_value<std::optional<std::int64_t>>(
                "SELECT limit_value FROM role_permissions WHERE role_id = ?1 AND "
                "permission_key = ?2 AND flag IS NULL",
                role, k.key);
            ASSERT_TRUE(stored);
            ASSERT_TRUE(stored->has_value()) << k.key << " has no grant row";
            EXPECT_EQ(**stored, value) << k.key << " " << role.text();
        }
    }
}

TEST(PermCatalogue, ParkedGrantForAKnownKeyAsksForARebuild) {
    struct Case {
        const char* entity_key;
        bool rebuild;
    };
    for (const Case& k : {Case{"perm:pos.sale.create", true}, Case{"perm:pos.sale.teleport", false},
                          Case{"item:pos.sale.create", false}}) {
        store::Connection c = open_perm_db();
        ASSERT_TRUE(
            c.execute("INSERT INTO pending_apply(entity_key, device_id, seq, hlc) "
                      "VALUES (?1, zeroblob(32), 1, zeroblob(44))",
                      k.entity_key));
        auto tx = store::Transaction::begin(c);
        ASSERT_TRUE(tx);
        ASSERT_TRUE(flag_rebuild_for_parked_grants(*tx));
        ASSERT_TRUE(tx->commit());
        EXPECT_EQ(count(c, "SELECT COUNT(*) FROM engine_flags WHERE key = 'needs_rebuild'"),
                  k.rebuild ? 1 : 0)
            << k.entity_key;
    }
}

TEST(PermValueEncoding, FlagAndLimitForms) {
    struct Case {
        PermValue value;
        std::vector<std::uint8_t> bytes;
        const char* json;
    };
    const std::vector<Case> cases = {
        {PermFlag{true}, {0x00, 0x01}, R"({"Flag":true})"},
        {PermFlag{false}, {0x00, 0x00}, R"({"Flag":false})"},
        {PermLimit{std::nullopt}, {0x01, 0x00}, R"({"Limit":null})"},
        {PermLimit{-5000}, {0x01, 0x01, 0x8F, 0x4E}, R"({"Limit":-5000})"},
    };
    for (const Case& k : cases) {
        auto bytes = types::encoding::encode_payload(k.value);
        ASSERT_TRUE(bytes);
        EXPECT_EQ(*bytes, k.bytes) << k.json;
        auto text = types::encoding::to_json_text(k.value);
        ASSERT_TRUE(text);
        EXPECT_EQ(*text, k.json);
        auto back = types::encoding::decode_payload_exact<PermValue>(k.bytes);
        ASSERT_TRUE(back);
        EXPECT_EQ(*back, k.value);
        auto from_json = types::encoding::from_json_text<PermValue>(k.json);
        ASSERT_TRUE(from_json) << from_json.error().message;
        EXPECT_EQ(*from_json, k.value);
    }
    // A flag byte other than 0 or 1, and a variant index past Limit, are refused.
    EXPECT_FALSE(types::encoding::decode_payload<PermValue>(std::vector<std::uint8_t>{0, 2}));
    EXPECT_FALSE(types::encoding::decode_payload<PermValue>(std::vector<std::uint8_t>{2}));
    EXPECT_FALSE(types::encoding::decode_payload<PermValue>(std::vector<std::uint8_t>{1, 2}));
}

}  // namespace
}  // namespace vilo::core::perm
