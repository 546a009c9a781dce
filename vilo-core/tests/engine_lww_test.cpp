// Last-writer-wins per field.

#include "vilo-core/engine/lww.h"

#include <gtest/gtest.h>

#include "vilo-core/tests/engine_test_support.h"

namespace vilo::core::engine {
namespace {

using types::DeviceId;
using types::Hlc;

const DeviceId kA = DeviceId(DeviceId::Bytes{0xA0});
const DeviceId kB = DeviceId(DeviceId::Bytes{0xB0});

TEST(Lww, LaterClockWinsPerFieldAndAnEqualClockLoses) {
    testing::TestPc pc = testing::make_pc(1, 1000);
    auto& c = pc.connection;
    const types::Id item = testing::tid(1);
    struct Step {
        std::string field;
        Hlc hlc;
        bool wins;
    };
    const std::vector<Step> steps = {
        {"name", Hlc{5, 0, kA}, true},   // first write of the field
        {"name", Hlc{5, 0, kA}, false},  // the same write again
        {"name", Hlc{7, 0, kA}, true},   // a later write
        {"name", Hlc{6, 9, kB}, false},  // an earlier write arriving afterwards
        {"price", Hlc{1, 0, kB}, true},  // another field keeps its own clock
        {"price", Hlc{5, 0, kA}, true},
        {"price", Hlc{5, 0, kB}, true},  // same wall and counter: B's device bytes order after A's
        {"price", Hlc{5, 0, kA}, false},
    };
    auto ctx = pc.context();
    for (const Step& step : steps) {
        auto accepted = lww_accept(ctx, "items_lww", item, step.field, step.hlc);
        ASSERT_TRUE(accepted) << accepted.error().message();
        EXPECT_EQ(*accepted, step.wins) << step.field << " " << step.hlc.wall_ms;
    }
    EXPECT_EQ(
        testing::rows_of(c, "SELECT field, hlc FROM items_lww ORDER BY field"),
        (std::vector<std::string>{"name|" + types::hex_encode(types::encode_hlc(Hlc{7, 0, kA})),
                                  "price|" + types::hex_encode(types::encode_hlc(Hlc{5, 0, kB}))}));
}

TEST(Lww, OnlyRegisteredSideTablesAreAccepted) {
    testing::TestPc pc = testing::make_pc(1, 1000);
    auto ctx = pc.context();
    // A name that is no registered side table, whatever it holds, never reaches SQL.
    for (const char* table : {"items_lww; DROP TABLE test_items; --", "roles_lww"}) {
        auto refused = lww_accept(ctx, table, testing::tid(1), "name", Hlc{1, 0, kA});
        ASSERT_FALSE(refused) << table;
        EXPECT_TRUE(refused.error().is<CoreError::Validation>());
    }
    EXPECT_EQ(testing::count(pc.connection,
                             "SELECT COUNT(*) FROM sqlite_master WHERE name = "
                             "'test_items'"),
              1);
}

}  // namespace
}  // namespace vilo::core::engine
