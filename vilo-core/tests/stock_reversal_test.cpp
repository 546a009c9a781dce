// Stock ids derived from a source id and a label, and the reversal of sale and credit movements.
#include <gtest/gtest.h>

#include <filesystem>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "vilo-core/stock/derive_id.h"
#include "vilo-core/stock/stock_reversal.h"
#include "vilo-types/device_id.h"
#include "vilo-types/tests/test_tools.h"

namespace vilo::core::stock {
namespace {

// The first 16 bytes b3sum gives over the id's bytes followed by the label, in hex.
std::string b3sum_head(const types::Id& id, const std::string& label) {
    const test_tools::TempDir dir;
    const std::filesystem::path file = dir / "input";
    const types::Id::Bytes bytes = id.bytes();
    test_tools::write_file(
        file, test_tools::concat({{bytes.begin(), bytes.end()}, {label.begin(), label.end()}}));
    auto run = test_tools::run_command("b3sum --no-names --num-threads 1 --length 16 '" +
                                       file.string() + "'");
    if (run.exit_code != 0)
        throw std::runtime_error("b3sum failed: " + run.output);
    std::string output = std::move(run.output);
    while (!output.empty() && (output.back() == '\n' || output.back() == '\r'))
        output.pop_back();
    return output;
}

TEST(StockDeriveId, MatchesB3sumOverTheIdBytesAndTheLabel) {
    const types::Id ulid = *types::parse_id("01HQ3Z8X9C5T7V2K4M6N8P0R1S");
    const types::Id top(~types::Uint128{0} >> 0);
    struct Case {
        types::Id id;
        std::string label;
    };
    const Case cases[] = {
        {ulid, "cancel"}, {ulid, "cn-cancel"},     {ulid, "dn"},
        {ulid, ""},       {types::Id(), "cancel"}, {types::Id(types::Uint128{1}), "grn"},
        {top, "cancel"},  {ulid, "caf\xC3\xA9"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id.text() + " / " + c.label);
        EXPECT_EQ(types::hex_encode(derive_id(c.id, c.label).bytes()), b3sum_head(c.id, c.label));
    }
    EXPECT_EQ(derive_id(ulid, "cancel"), derive_id(ulid, "cancel"));
    EXPECT_NE(derive_id(ulid, "cancel"), derive_id(ulid, "cn-cancel"));
    EXPECT_NE(derive_id(ulid, "cancel"), derive_id(types::Id(types::Uint128{1}), "cancel"));
}

StockMoveIn movement(std::uint64_t id, std::int64_t qty, std::optional<types::Id> doc,
                     std::optional<types::Id> line) {
    return StockMoveIn{types::Id(types::Uint128{id}),
                       types::Id(types::Uint128{7}),
                       types::Qty(qty),
                       types::Money(1250),
                       MovementType::Sale,
                       doc,
                       line};
}

TEST(StockReversal, ReversesEachMovementInOrder) {
    const types::Id doc(types::Uint128{500});
    const types::Id line(types::Uint128{501});
    const std::vector<StockMoveIn> sold{movement(10, -2000, doc, line),
                                        movement(11, 0, doc, std::nullopt),
                                        movement(12, -750, std::nullopt, std::nullopt)};
    const auto undone = reverse_sale_moves(sold);
    ASSERT_TRUE(undone.has_value());
    ASSERT_EQ(undone->size(), sold.size());
    for (std::size_t i = 0; i < sold.size(); ++i) {
        SCOPED_TRACE(i);
        StockMoveIn expected = sold[i];
        expected.id = derive_id(sold[i].id, "cancel");
        expected.qty_delta = types::Qty(-sold[i].qty_delta.raw());
        expected.movement_type = MovementType::SaleReturn;
        EXPECT_EQ((*undone)[i], expected);
    }
    EXPECT_EQ((*undone)[0].qty_delta, types::Qty(2000));
    EXPECT_EQ(movement_type_column((*undone)[0].movement_type), "sale_return");

    StockMoveIn credited = movement(20, 1500, doc, line);
    credited.movement_type = MovementType::SaleReturn;
    const auto recredited = reverse_credit_note_moves(std::span(&credited, 1));
    ASSERT_TRUE(recredited.has_value());
    ASSERT_EQ(recredited->size(), 1u);
    EXPECT_EQ(recredited->at(0).qty_delta, types::Qty(-1500));
    EXPECT_EQ(recredited->at(0).movement_type, MovementType::Sale);
    EXPECT_EQ(recredited->at(0).unit_cost, types::Money(1250));
    EXPECT_EQ(recredited->at(0).document_id, doc);
    EXPECT_EQ(recredited->at(0).document_line_id, line);
    EXPECT_EQ(recredited->at(0).id, derive_id(credited.id, "cancel"));

    // The same movements give the same reversals on every call (and every PC).
    EXPECT_EQ(reverse_sale_moves(sold), undone);
    EXPECT_EQ(reverse_sale_moves({}), std::vector<StockMoveIn>{});
    EXPECT_EQ(reverse_credit_note_moves({}), std::vector<StockMoveIn>{});
}

TEST(StockReversal, RefusesAQuantityWithoutANegation) {
    const std::vector<StockMoveIn> moves{
        movement(1, -5, std::nullopt, std::nullopt),
        movement(2, std::numeric_limits<std::int64_t>::min(), std::nullopt, std::nullopt)};
    EXPECT_EQ(reverse_sale_moves(moves), std::unexpected(types::ValueError::overflow()));
    EXPECT_EQ(reverse_credit_note_moves(moves), std::unexpected(types::ValueError::overflow()));
    const std::vector<StockMoveIn> largest{
        movement(3, std::numeric_limits<std::int64_t>::max(), std::nullopt, std::nullopt)};
    EXPECT_EQ(reverse_credit_note_moves(largest)->at(0).qty_delta.raw(),
              -std::numeric_limits<std::int64_t>::max());
}

TEST(StockReversal, MovementTypeColumnValues) {
    const std::pair<MovementType, std::string_view> cases[] = {
        {MovementType::Sale, "sale"},
        {MovementType::SaleReturn, "sale_return"},
        {MovementType::Receipt, "receipt"},
        {MovementType::SupplierReturn, "supplier_return"},
        {MovementType::Adjustment, "adjustment"},
        {MovementType::StockTake, "stock_take"},
        {MovementType::TransferIn, "transfer_in"},
        {MovementType::TransferOut, "transfer_out"},
        {MovementType::Opening, "opening"},
    };
    for (const auto& [type, text] : cases)
        EXPECT_EQ(movement_type_column(type), text);
}

}  // namespace
}  // namespace vilo::core::stock
