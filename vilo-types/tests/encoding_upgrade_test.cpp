// Reading a record of an older layout into the current one by field name.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "vilo-types/encoding/record.h"

namespace vilo::types::encoding::testing {
namespace {

struct PartV1 {
    std::string code;
    std::int64_t price = 0;
    VILO_RECORD(PartV1, code, price)
};

struct Part {
    std::string code;
    std::int64_t price = 0;
    std::optional<std::int64_t> list_price;
    VILO_RECORD(Part, code, price, list_price)
};

struct OrderV1 {
    std::string number;
    std::string customer;  // same type as `number`: only the names tell them apart
    std::uint64_t seq = 0;
    PartV1 main_part;
    std::vector<PartV1> parts;
    std::optional<PartV1> spare;
    std::vector<std::string> notes;
    VILO_RECORD(OrderV1, number, customer, seq, main_part, parts, spare, notes)
};

// The current layout declares `customer` before `number` and adds two fields.
struct Order {
    std::string customer;
    std::string number;
    std::uint64_t seq = 0;
    std::uint32_t priority = 7;  // added between older fields
    Part main_part;
    std::vector<Part> parts;
    std::optional<Part> spare;
    std::vector<std::string> notes;
    std::string channel = "shop";
    VILO_RECORD(Order, customer, number, seq, priority, main_part, parts, spare, notes, channel)
};

TEST(UpgradeByName, MovesEveryOldFieldAndRecursesIntoNestedOlderRecords) {
    OrderV1 old{"S-1",
                "Ann",
                42,
                PartV1{"A", 100},
                {PartV1{"B", 200}, PartV1{"C", 300}},
                PartV1{"D", 400},
                {"first", "second"}};
    const Order expected{"Ann",
                         "S-1",
                         42,
                         7,
                         Part{"A", 100, std::nullopt},
                         {Part{"B", 200, std::nullopt}, Part{"C", 300, std::nullopt}},
                         Part{"D", 400, std::nullopt},
                         {"first", "second"},
                         "shop"};
    EXPECT_EQ(upgrade_by_name<Order>(std::move(old)), expected);
}

TEST(UpgradeByName, EmptyOptionalsAndVectorsStayEmpty) {
    const Order upgraded = upgrade_by_name<Order>(OrderV1{"S-2", "", 0, PartV1{}, {}, {}, {}});
    EXPECT_EQ(upgraded.number, "S-2");
    EXPECT_EQ(upgraded.customer, "");
    EXPECT_TRUE(upgraded.parts.empty());
    EXPECT_FALSE(upgraded.spare.has_value());
    EXPECT_EQ(upgraded.main_part, (Part{"", 0, std::nullopt}));
    EXPECT_EQ(upgraded.priority, 7u);
    EXPECT_EQ(upgraded.channel, "shop");
}

}  // namespace
}  // namespace vilo::types::encoding::testing
