// The audit log: masking secrets, the entity column, and the filtered, paged reader.

#include "vilo-core/audit/audit_log.h"

#include "vilo-core/engine/audit_row.h"
#include "vilo-types/encoding/json_io.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "vilo-core/tests/engine_test_support.h"

namespace vilo::core::audit {
namespace {

using engine::audit_entity;
using engine::CoreError;
using engine::redact_secret_fields;
using engine::write_audit_row;
using engine::testing::count;
using engine::testing::make_pc;
using engine::testing::note;
using engine::testing::rows_of;
using engine::testing::tid;
using Json = nlohmann::ordered_json;

TEST(AuditLog, SecretValuesAreMaskedWhereverTheyAre) {
    Json tree = Json::parse(R"({
        "user_id": "01J0",
        "pin_hash": "$argon2id$v=19$...",
        "pin_must_change": true,
        "shipping_address": "by road",
        "meta": {"manifest_sig": "abcd", "design": {"nested": 1}, "note": "kept"},
        "lines": [{"secret_word": 1, "qty": 2}, {"qty": 3}],
        "password": null,
        "Password": "case matters",
        "ciphertext_b64": ["x"],
        "device_seed": "0011",
        "token": "t",
        "api_token_id": 7,
        "plain": 5
    })");
    redact_secret_fields(tree);
    EXPECT_EQ(tree.dump(),
              R"({"user_id":"01J0","pin_hash":"***","pin_must_change":"***",)"
              R"("shipping_address":"by road",)"
              R"("meta":{"manifest_sig":"***","design":{"nested":1},"note":"kept"},)"
              R"("lines":[{"secret_word":"***","qty":2},{"qty":3}],"password":"***",)"
              R"("Password":"case matters","ciphertext_b64":"***","device_seed":"***",)"
              R"("token":"***","api_token_id":"***","plain":5})");
}

// A secret word counts only as a whole word of the key; a word that merely contains one
// ("shipping" holds "pin", "design" holds "sig") is shown.
TEST(AuditLog, SecretKeysAreJudgedByWholeWords) {
    struct Case {
        const char* key;
        bool secret;
    };
    const Case cases[] = {
        {"pin", true},
        {"pin_hash", true},
        {"new_pin", true},
        {"manifest_sig", true},
        {"root_seed", true},
        {"session_token", true},
        {"shipping", false},
        {"spinner", false},
        {"design", false},
        {"signature", false},
        {"hashtag", false},
        {"seeds", false},
        {"", false},
        {"_pin_", true},
        {"tokenised_at", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(engine::is_secret_key(c.key), c.secret) << c.key;
    }
}

TEST(AuditLog, EntityIsTheFirstIdField) {
    struct Case {
        std::string details;
        std::optional<std::string> entity;
    };
    const std::vector<Case> cases = {
        {R"({"user_id":"01ABC","role_id":"01DEF"})", "user:01ABC"},
        {R"({"name":"x","party_id_id":5})", "party:5"},
        {R"({"name":"x","doc_id":{"a":1}})", "doc:{\"a\":1}"},
        {R"({"id":"01ABC","name":"x"})", std::nullopt},
        {R"({"name":"x"})", std::nullopt},
        {R"([{"user_id":"01ABC"}])", std::nullopt},
        {"null", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(audit_entity(Json::parse(c.details)), c.entity) << c.details;
    }
}

TEST(AuditLog, EngineWritesOneMaskedRowPerAuditedOperation) {
    auto pc = make_pc(1, 1000);
    const auto ops = pc.write({note(tid(1), "hello", "secret-pin")}, tid(9));
    ASSERT_EQ(ops.size(), 1u);
    const std::vector<std::string> rows = rows_of(
        pc.connection, "SELECT user_id, action, entity, summary, details_json FROM audit_log");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0], types::hex_encode(tid(9).bytes()) + "|test.note.logged|note:" +
                           tid(1).text() + "|test.note.logged|{\"note_id\":\"" + tid(1).text() +
                           "\",\"text\":\"hello\",\"pin_hash\":\"***\"}");

    // Written again for the same operation (a replay): still one row.
    ASSERT_TRUE(write_audit_row(pc.connection, pc.engine->registry(), ops[0]));
    EXPECT_EQ(count(pc.connection, "SELECT COUNT(*) FROM audit_log"), 1);

    // A payload that does not read still gets a row, with null details and no entity.
    oplog::Envelope garbled = ops[0];
    garbled.seq = 2;
    garbled.payload = {0xFF};
    ASSERT_TRUE(write_audit_row(pc.connection, pc.engine->registry(), garbled));
    EXPECT_EQ(rows_of(pc.connection, "SELECT entity, details_json FROM audit_log WHERE seq = 2"),
              (std::vector<std::string>{"NULL|null"}));
}

// Replays a JSON tree into a sink, as a record's writer would.
void replay(const Json& value, types::encoding::JsonSink& sink) {
    if (value.is_object()) {
        sink.begin_object();
        for (const auto& [key, item] : value.items()) {
            sink.key(key);
            replay(item, sink);
        }
        sink.end_object();
    } else if (value.is_array()) {
        sink.begin_array();
        for (const Json& item : value) {
            replay(item, sink);
        }
        sink.end_array();
    } else if (value.is_string()) {
        sink.string_value(value.get<std::string>());
    } else if (value.is_boolean()) {
        sink.bool_value(value.get<bool>());
    } else if (value.is_number_unsigned()) {
        sink.u64_value(value.get<std::uint64_t>());
    } else if (value.is_number_integer()) {
        sink.i64_value(value.get<std::int64_t>());
    } else {
        sink.null_value();
    }
}

const Json* g_details = nullptr;

std::expected<void, CoreError> describe_given(std::string_view, std::uint16_t, engine::PayloadView,
                                              types::encoding::JsonSink& out) {
    replay(*g_details, out);
    return {};
}

// The row's details and entity are written in one pass, straight from the record; they must be
// exactly what masking the tree, taking its entity and writing it compactly gives.
TEST(AuditLog, RowsAreWrittenInOnePassAsTheTreeRulesSay) {
    static const engine::OpKind kGiven{std::nullopt, "test.given", 1, true, &describe_given};
    auto pc =
        make_pc(1, 1000, engine::testing::test_registry_with([](engine::ComponentRegistry& r) {
                    r.register_op_kind(kGiven);
                }));
    const std::vector<std::string> cases = {
        R"({"user_id":"01ABC","pin_hash":"$x","shipping_address":"road"})",
        R"({"name":"x","party_id_id":5,"later_id":"no"})",
        R"({"doc_id":{"a":1,"pin":{"deep":[1,2]},"b":[true,null]},"x":2})",
        R"({"token_id":{"a":1},"other_id":"2"})",
        R"({"lines":[{"secret":{"a":[1,{"b":2}]},"qty":-3},{"qty":18446744073709551615}]})",
        R"([{"user_id":"01ABC"},{"pin":1}])",
        R"({"id":"1","meta":{"manifest_sig":[1,2],"note":"kept"},"seed":null})",
        R"("just text")",
        R"({})",
    };
    std::uint64_t seq = 1;
    for (const std::string& text : cases) {
        SCOPED_TRACE(text);
        const Json details = Json::parse(text);
        g_details = &details;
        Json tree = details;
        redact_secret_fields(tree);
        const std::optional<std::string> entity = audit_entity(tree);

        oplog::Envelope op;
        op.device_id = pc.engine->device_id();
        op.seq = seq++;
        op.kind = "test.given";
        op.schema_ver = 1;
        ASSERT_TRUE(write_audit_row(pc.connection, pc.engine->registry(), op));
        const auto row =
            rows_of(pc.connection, "SELECT entity, details_json FROM audit_log WHERE seq = " +
                                       std::to_string(op.seq));
        ASSERT_EQ(row.size(), 1u);
        EXPECT_EQ(row[0], entity.value_or("NULL") + "|" + tree.dump());
    }
    g_details = nullptr;
}

class AuditReader : public ::testing::Test {
  protected:
    void SetUp() override {
        // seq, wall ms, action, user, device, entity, details
        add(1, 1000, "pos.sale.completed", 1, kDevA, "sale:1", R"({"total":5})");
        add(2, 2000, "pos.line.voided", 1, kDevA, "line:2", "{}");
        add(3, 3000, "pos_special.thing", 2, kDevA, std::nullopt, "{}");
        add(4, 4000, "sal.price_list.item_set", 2, kDevB, std::nullopt, "{}");
        add(5, 5000, "inv.price_change.applied", 1, kDevB, std::nullopt, "{}");
        add(6, 6000, "pos.sale.completed", 2, kDevB, std::nullopt, R"({"discount":3})");
        add(7, 7000, "sys.session.signed_in", 1, kDevA, "user:1", "{}");
        add(8, 8000, "adm.device.renamed", std::nullopt, kDevA, std::nullopt, "{}");
        add(9, 9000, "adm.backup.completed", std::nullopt, kDevB, std::nullopt, "{}");
        add(10, 10000, "adm.restore.refused", std::nullopt, kDevB, std::nullopt,
            R"({"why":"50%"})");
        add(11, 11000, "sys.device.admitted", 1, kDevA, std::nullopt, "{}");
        add(12, 11000, "pos.sale.completed", 1, kDevA, std::nullopt, R"({"a_b":1})");
    }

    void add(std::int64_t seq, std::uint64_t wall, const std::string& action,
             std::optional<std::uint64_t> user, const types::DeviceId& device,
             const std::optional<std::string>& entity, const std::string& details) {
        const std::optional<types::Id> user_id =
            user ? std::optional<types::Id>(tid(*user)) : std::nullopt;
        // Rows 11 and 12 share a millisecond; the counter orders them.
        const types::Hlc hlc{wall, static_cast<std::uint32_t>(seq), device};
        ASSERT_TRUE(pc_.connection.execute(
            "INSERT INTO audit_log(device_id, seq, hlc, user_id, action, entity, summary, "
            "details_json) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?5, ?7)",
            device, seq, hlc, user_id, action, entity, details));
    }

    std::vector<std::uint64_t> seqs(const AuditFilter& filter) {
        auto rows = page_audit_log(pc_.connection, pc_.engine->registry(), filter);
        EXPECT_TRUE(rows) << rows.error().message();
        std::vector<std::uint64_t> out;
        for (const AuditRow& row : rows.value_or(std::vector<AuditRow>{})) {
            out.push_back(row.seq);
        }
        auto total = count_audit_rows(pc_.connection, pc_.engine->registry(), filter);
        EXPECT_TRUE(total);
        if (filter.offset == 0 && filter.limit >= 100) {
            EXPECT_EQ(total.value_or(0), out.size());
        }
        return out;
    }

    static inline const types::DeviceId kDevA = types::DeviceId(types::DeviceId::Bytes{0x0A});
    static inline const types::DeviceId kDevB = types::DeviceId(types::DeviceId::Bytes{0x0B});
    // The chips' actions, as the areas that own these kinds register them.
    static std::shared_ptr<const engine::ComponentRegistry> chip_registry() {
        return engine::testing::test_registry_with([](engine::ComponentRegistry& r) {
            register_audit_actions(r, AuditChip::Voids, {"pos.line.voided", "pos.bill.cancelled"});
            register_audit_actions(r, AuditChip::PriceChanges, {"inv.price_change.applied"});
            register_audit_prefix(r, AuditChip::PriceChanges, "sal.price_list.");
            register_audit_prefix(r, AuditChip::SignIns, "sys.session.");
            register_audit_prefix(r, AuditChip::Devices, "sys.device.");
            register_audit_prefix(r, AuditChip::Devices, "adm.device.");
            register_audit_prefix(r, AuditChip::Backups, "adm.backup.");
            register_audit_prefix(r, AuditChip::Backups, "adm.restore.");
        });
    }
    engine::testing::TestPc pc_ = make_pc(1, 1000, chip_registry());
};

TEST_F(AuditReader, FiltersAndPages) {
    struct Case {
        std::string name;
        AuditFilter filter;
        std::vector<std::uint64_t> want;
    };
    auto f = [](auto edit) {
        AuditFilter filter;
        filter.limit = 100;
        edit(filter);
        return filter;
    };
    const std::vector<Case> cases = {
        {"everything, newest first",
         f([](AuditFilter&) {}),
         {12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1}},
        {"ten newest", f([](AuditFilter& x) { x.limit = 10; }), {12, 11, 10, 9, 8, 7, 6, 5, 4, 3}},
        {"second page",
         f([](AuditFilter& x) {
             x.limit = 5;
             x.offset = 5;
         }),
         {7, 6, 5, 4, 3}},
        {"voids", f([](AuditFilter& x) { x.chip = AuditChip::Voids; }), {2}},
        {"price changes", f([](AuditFilter& x) { x.chip = AuditChip::PriceChanges; }), {5, 4}},
        {"discounts", f([](AuditFilter& x) { x.chip = AuditChip::Discounts; }), {6}},
        {"sign-ins", f([](AuditFilter& x) { x.chip = AuditChip::SignIns; }), {7}},
        {"devices", f([](AuditFilter& x) { x.chip = AuditChip::Devices; }), {11, 8}},
        {"backups", f([](AuditFilter& x) { x.chip = AuditChip::Backups; }), {10, 9}},
        {"user", f([](AuditFilter& x) { x.user = tid(2); }), {6, 4, 3}},
        {"action prefix with an underscore matches it literally",
         f([](AuditFilter& x) { x.action_prefix = "pos_"; }),
         {3}},
        {"action prefix", f([](AuditFilter& x) { x.action_prefix = "pos."; }), {12, 6, 2, 1}},
        {"action prefix with a percent sign",
         f([](AuditFilter& x) { x.action_prefix = "%sale"; }),
         {}},
        {"device", f([](AuditFilter& x) { x.device = kDevB; }), {10, 9, 6, 5, 4}},
        {"from includes its millisecond", f([](AuditFilter& x) { x.from = 11000; }), {12, 11}},
        {"to excludes its millisecond",
         f([](AuditFilter& x) {
             x.from = 2000;
             x.to = 4000;
         }),
         {3, 2}},
        {"search in details and entity", f([](AuditFilter& x) { x.search = "user:"; }), {7}},
        {"search underscore matches itself", f([](AuditFilter& x) { x.search = "a_b"; }), {12}},
        // As wildcards these would match "tot" of row 1 and "5:...}" of rows 10 and 1.
        {"search underscore is no wildcard", f([](AuditFilter& x) { x.search = "t_t"; }), {}},
        {"search percent matches itself", f([](AuditFilter& x) { x.search = "0%\""; }), {10}},
        {"search percent is no wildcard", f([](AuditFilter& x) { x.search = "5%}"; }), {}},
        {"combined",
         f([](AuditFilter& x) {
             x.user = tid(1);
             x.action_prefix = "pos.";
             x.to = 11000;
         }),
         {2, 1}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(seqs(c.filter), c.want) << c.name;
    }
    AuditFilter filter;
    filter.limit = 1;
    auto total = count_audit_rows(pc_.connection, pc_.engine->registry(), filter);
    ASSERT_TRUE(total);
    EXPECT_EQ(*total, 12u);
}

TEST_F(AuditReader, RowsReadBackWholeAndBadIdsAreRefused) {
    AuditFilter filter;
    filter.limit = 1;
    filter.offset = 11;
    auto rows = page_audit_log(pc_.connection, pc_.engine->registry(), filter);
    ASSERT_TRUE(rows);
    ASSERT_EQ(rows->size(), 1u);
    const AuditRow& row = rows->front();
    EXPECT_EQ(row.device_id, kDevA);
    EXPECT_EQ(row.seq, 1u);
    EXPECT_EQ(row.hlc, (types::Hlc{1000, 1, kDevA}));
    EXPECT_EQ(row.user_id, std::optional<types::Id>(tid(1)));
    EXPECT_EQ(row.action, "pos.sale.completed");
    EXPECT_EQ(row.entity, std::optional<std::string>("sale:1"));
    EXPECT_EQ(row.details_json, R"({"total":5})");

    ASSERT_TRUE(pc_.connection.execute("UPDATE audit_log SET device_id = x'0102' WHERE seq = 12"));
    filter.offset = 0;
    auto bad = page_audit_log(pc_.connection, pc_.engine->registry(), filter);
    ASSERT_FALSE(bad);
    EXPECT_EQ(bad.error(), CoreError(types::ValueError::invalid_id("device id of 2 bytes")));
}

}  // namespace
}  // namespace vilo::core::audit
