// A shop PC for the item master tests: the program's registry, a `devices` row with a chosen
// device code, an owner, a cashier and a stock clerk (who may edit items but not their prices),
// and small builders of items and operations.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "admin_test_support.h"
#include "vilo-core/inv/category_commands.h"
#include "vilo-core/inv/item_commands.h"
#include "vilo-core/inv/item_events.h"
#include "vilo-core/records/item_records.h"
#include "vilo-core/tax/tax_schema.h"
#include "vilo-store/read_rows.h"

namespace vilo::core::inv::testing {

using admin_testing::as;
using admin_testing::kCashier;
using admin_testing::kOwner;
using engine::testing::count;
using engine::testing::rows_of;
using engine::testing::TestPc;

inline const types::Id kClerk{104};
inline const types::Id kClerkRole{50};
inline const types::Id kPcs{1001};
inline const types::Id kBag{1008};
inline const types::Id kBox{1009};
inline const types::Id kPack{1013};
inline const types::Id kStandard = tax::kBuiltInClasses[0].id;

// A PC whose own `devices` row has `device_code` ("" for none).
inline TestPc inv_pc(const std::string& device_code = "A", std::uint8_t seed = 7,
                     std::uint64_t now_ms = admin_testing::kStart) {
    TestPc pc = admin_testing::shop_pc(seed, now_ms);
    store::Connection& c = pc.connection;
    if (!device_code.empty()) {
        EXPECT_TRUE(
            c.execute("INSERT INTO devices(device_id, code, name, status, admitted_hlc) "
                      "VALUES (?1, ?2, 'PC', 'active', zeroblob(44))",
                      pc.engine->device_id(), device_code));
    }
    EXPECT_TRUE(c.execute("INSERT INTO roles(id, name) VALUES (?1, 'Stock clerk')", kClerkRole));
    for (const char* key : {"inv.item.edit", "inv.item.view"}) {
        EXPECT_TRUE(
            c.execute("INSERT INTO role_permissions(role_id, permission_key, flag, hlc) "
                      "VALUES (?1, ?2, 1, zeroblob(44))",
                      kClerkRole, std::string(key)));
    }
    core::testing::insert_user(c, {kClerk, kClerkRole, "Clerk"});
    return pc;
}

inline NewItem new_item(std::string name, std::string code = "") {
    NewItem item;
    item.code = std::move(code);
    item.name = std::move(name);
    item.tax_class_id = kStandard;
    item.base_unit_id = kPcs;
    item.retail_price = types::Money(10'000);
    return item;
}

inline types::Id create(TestPc& pc, const NewItem& item, const types::Id& user = kOwner) {
    auto id = inv_create_item(*pc.engine, pc.connection, as(user), item);
    EXPECT_TRUE(id) << (id ? "" : id.error().message());
    return id.value_or(types::Id(0));
}

// A category made by the owner; top level without a parent.
inline types::Id make_category(TestPc& pc, std::string_view code, std::string_view name,
                               std::optional<types::Id> parent = std::nullopt) {
    auto id = create_category(*pc.engine, pc.connection, as(kOwner), parent, code, name);
    EXPECT_TRUE(id) << (id ? "" : id.error().message());
    return id.value_or(types::Id(0));
}

// The ids a one-column query lists.
inline std::vector<types::Id> ids_in(TestPc& pc, const std::string& sql) {
    auto ids = store::read_rows<engine::CoreError>(
        pc.connection, sql,
        [](const store::Statement& s) -> std::expected<types::Id, engine::CoreError> {
            return VILO_TRY(s.column_value<types::Id>(0));
        });
    EXPECT_TRUE(ids);
    return ids.value_or(std::vector<types::Id>{});
}

inline ItemRecord load(TestPc& pc, const types::Id& id) {
    auto item = inv_load_item(pc.connection, id);
    EXPECT_TRUE(item && *item);
    return item && *item ? **item : ItemRecord{};
}

inline types::Id add_barcode(TestPc& pc, const types::Id& item, const std::string& code,
                             std::optional<types::Id> unit = std::nullopt) {
    auto id = inv_add_barcode(*pc.engine, pc.connection, as(kOwner), item, unit, code);
    EXPECT_TRUE(id) << (id ? "" : id.error().message());
    return id.value_or(types::Id(0));
}

inline void set_unit(TestPc& pc, const types::Id& item, const types::Id& unit, std::int64_t factor,
                     std::optional<std::int64_t> price = std::nullopt) {
    ItemUnitInput input{item, unit, factor, std::nullopt, false, false};
    if (price) {
        input.retail_price = types::Money(*price);
    }
    const auto done = inv_set_item_unit(*pc.engine, pc.connection, as(kOwner), input);
    EXPECT_TRUE(done) << (done ? "" : done.error().message());
}

// An operation of `kind` carrying `record` at wall time `wall_ms` of the PC `device`.
template <class T>
oplog::Envelope op_at(const engine::OpKind& kind, const T& record, std::uint64_t wall_ms,
                      std::uint8_t device = 5) {
    oplog::Envelope op = admin_testing::op_at(kind, record, wall_ms, device);
    op.device_id = op.hlc.device;
    return op;
}

// Applies `op` through the registry's projection for its kind, in a transaction of its own.
inline std::expected<engine::ProjectionOutcome, engine::CoreError> apply(
    TestPc& pc, const oplog::Envelope& op) {
    const engine::Projection* projection = pc.engine->registry().projection_for(op.kind);
    EXPECT_NE(projection, nullptr) << op.kind;
    return admin_testing::apply_op(*projection, pc.connection, op);
}

// A minimal `inv.item.created` payload.
inline records::ItemCreated created_record(const types::Id& id, std::string code,
                                           std::string name) {
    records::ItemCreated item;
    item.id = id;
    item.code = std::move(code);
    item.name = std::move(name);
    item.item_type = "stock";
    item.tax_class_id = kStandard;
    item.base_unit_id = kPcs;
    item.retail_price = types::Money(500);
    item.currency = "LKR";
    item.tracking = "none";
    return item;
}

// The id's 16 bytes in hexadecimal, as `rows_of` shows a BLOB; also an X'' literal.
inline std::string hex_of(const types::Id& id) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (std::uint8_t b : id.bytes()) {
        out.push_back(digits[b >> 4]);
        out.push_back(digits[b & 15]);
    }
    return out;
}

inline std::string error_text(const engine::CoreError& error) {
    return error.message();
}

}  // namespace vilo::core::inv::testing
