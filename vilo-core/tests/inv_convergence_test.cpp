// Convergence of the item master: PCs that exchange item, unit and barcode operations in
// shuffled batches with duplicates end with the same items, merge clocks, unit rows, barcodes,
// index texts and series, and rebuilding each PC from its log gives the same tables again.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "convergence_support.h"
#include "inv_test_support.h"
#include "sys_test_support.h"
#include "vilo-core/engine/rebuild.h"
#include "vilo-store/read_rows.h"

namespace vilo::core::inv::testing {
namespace {

using engine::testing::exchange_everything;
using engine::testing::send_some;
using Snapshot = std::vector<std::vector<std::string>>;

Snapshot snapshot(store::Connection& c) {
    return {
        rows_of(c, "SELECT * FROM items ORDER BY id"),
        rows_of(c, "SELECT hex(entity_id), field, hex(hlc) FROM items_lww ORDER BY 1, 2"),
        rows_of(c, "SELECT * FROM item_units ORDER BY item_id, unit_id"),
        rows_of(c, "SELECT * FROM item_barcodes ORDER BY id"),
        rows_of(c, "SELECT hex(item_id), search_text FROM items_fts ORDER BY item_id"),
        rows_of(c,
                "SELECT COUNT(*) FROM items_fts f JOIN items i ON i.rowid = f.rowid "
                "AND i.id = f.item_id AND i.search_text = f.search_text"),
        rows_of(c, "SELECT * FROM item_photo_blobs ORDER BY hash"),
        rows_of(c,
                "SELECT series_key, hex(device_id), period_key, next_seq FROM number_series "
                "ORDER BY 1, 2, 3"),
        rows_of(c, "SELECT status, COUNT(*) FROM oplog GROUP BY status"),
    };
}

// One random change this PC can make from what it holds.
std::optional<engine::OpDraft> random_change(TestPc& pc, std::mt19937& rng,
                                             std::uint64_t& next_id) {
    const auto items = ids_in(pc, "SELECT id FROM items ORDER BY id");
    const auto pick = [&](const auto& list) { return list[rng() % list.size()]; };
    const std::vector<types::Id> units{kBox, kPack, types::Id(1014)};
    const unsigned what = items.empty() ? 0 : rng() % 9;
    switch (what) {
        case 0: {
            auto item = created_record(types::Id(next_id++), "C-" + std::to_string(rng() % 50),
                                       "Item " + std::to_string(rng() % 1000));
            if (rng() % 3 == 0) {
                item.name_alt1 = "பால் " + std::to_string(rng() % 10);
                item.code_seq = rng() % 40;
            }
            return engine::make_draft(kItemCreatedOp, item).value();
        }
        case 1:
        case 2: {
            records::ItemFields fields;
            if (rng() % 2)
                fields.name = "Name " + std::to_string(rng() % 1000);
            if (rng() % 2)
                fields.retail_price = types::Money(static_cast<std::int64_t>(rng() % 900));
            if (rng() % 3 == 0)
                fields.name_alt2 = rng() % 2
                                       ? records::Change<std::string>(std::optional<std::string>())
                                       : records::Change<std::string>("කිරි");
            if (rng() % 3 == 0)
                fields.min_qty = rng() % 2
                                     ? records::Change<types::Qty>(std::optional<types::Qty>())
                                     : records::Change<types::Qty>(types::Qty(1000));
            return engine::make_draft(kItemUpdatedOp,
                                      records::ItemUpdated{pick(items), fields, std::nullopt})
                .value();
        }
        case 3:
            return engine::make_draft(rng() % 2 ? kItemDeactivatedOp : kItemReactivatedOp,
                                      records::RecordRef{pick(items)})
                .value();
        case 4: {
            std::optional<records::PhotoRef> photo;
            if (rng() % 3)
                photo = records::PhotoRef{{static_cast<std::uint8_t>(rng() % 4)}, 10};
            return engine::make_draft(kItemPhotoSetOp, records::ItemPhotoSet{pick(items), photo})
                .value();
        }
        case 5: {
            std::optional<types::Money> price;
            if (rng() % 2)
                price = types::Money(static_cast<std::int64_t>(rng() % 5000));
            return engine::make_draft(
                       kItemUnitSetOp,
                       records::ItemUnitSet{pick(items), pick(units),
                                            static_cast<std::int64_t>(1 + rng() % 24) * 500, price,
                                            rng() % 2 == 0, rng() % 2 == 0})
                .value();
        }
        case 6:
            return engine::make_draft(kItemUnitRemovedOp,
                                      records::ItemUnitRemoved{pick(items), pick(units)})
                .value();
        case 7: {
            std::optional<std::uint64_t> seq;
            if (rng() % 2)
                seq = rng() % 30;
            return engine::make_draft(
                       kBarcodeAddedOp,
                       records::BarcodeAdded{types::Id(next_id++), pick(items), std::nullopt,
                                             "B" + std::to_string(rng() % 20), "code128",
                                             seq.has_value(), seq})
                .value();
        }
        default: {
            const auto barcodes = ids_in(pc, "SELECT id FROM item_barcodes ORDER BY id");
            if (barcodes.empty())
                return std::nullopt;
            return engine::make_draft(kBarcodeRemovedOp, records::RecordRef{pick(barcodes)})
                .value();
        }
    }
}

class InvConvergence : public ::testing::TestWithParam<unsigned> {};

TEST_P(InvConvergence, ShuffledExchangesAndRebuildsLeaveIdenticalTables) {
    std::mt19937 rng(GetParam());
    std::vector<TestPc> pcs;
    pcs.push_back(inv_pc("", 1, admin_testing::kStart));
    pcs.push_back(inv_pc("", 2, admin_testing::kStart + 3));
    pcs.push_back(inv_pc("", 3, admin_testing::kStart - 2));
    // One business: the PCs are admitted as A, B and C, so each generates barcodes of its own.
    sys::testing::form_business(pcs[0], {&pcs[1], &pcs[2]});
    std::uint64_t next_id = 1'000'000;
    for (int round = 0; round < 80; ++round) {
        TestPc& pc = pcs[rng() % pcs.size()];
        pc.clock->advance(rng() % 3);
        std::vector<engine::OpDraft> drafts;
        if (auto draft = random_change(pc, rng, next_id)) {
            drafts.push_back(std::move(*draft));
            pc.write(std::move(drafts), kOwner);
        }
        if (rng() % 3 == 0) {
            TestPc& from = pcs[rng() % pcs.size()];
            TestPc& to = pcs[rng() % pcs.size()];
            if (&from != &to) {
                send_some(from, to, rng);
            }
        }
    }
    const std::size_t operations = exchange_everything(pcs, rng);

    const Snapshot first = snapshot(pcs[0].connection);
    EXPECT_GT(first[0].size(), 3U);
    EXPECT_FALSE(first[2].empty());
    EXPECT_FALSE(first[3].empty());
    EXPECT_EQ(first[5], (std::vector<std::string>{std::to_string(first[0].size())}));
    EXPECT_EQ(first[8], (std::vector<std::string>{"applied|" + std::to_string(operations)}));
    engine::testing::expect_same_everywhere_and_after_rebuilds(pcs, first, &snapshot);
}

INSTANTIATE_TEST_SUITE_P(Seeds, InvConvergence, ::testing::Values(1u, 7u, 42u, 2024u));

}  // namespace
}  // namespace vilo::core::inv::testing
