#include "vilo-types/column.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "vilo-types/tests/test_tools.h"

namespace vilo::types {
namespace {

using test_tools::error_of;

// A BLOB comes back from the database as a fresh run of bytes.
template <std::size_t N>
std::vector<std::uint8_t> store(const std::array<std::uint8_t, N>& blob) {
    return {blob.begin(), blob.end()};
}
std::string store(std::string_view text) {
    return std::string(text);
}
std::int64_t store(std::int64_t integer) {
    return integer;
}

// Stores a value in its column form and reads it back, as the store will.
template <class T>
std::expected<T, ValueError> round_trip(const T& value) {
    const auto stored = store(ColumnForm<T>::to(value));
    return ColumnForm<T>::from(stored);
}

TEST(ColumnForm, EveryValueReadsBackAsItWasStored) {
    DeviceId::Bytes dev{};
    dev.fill(0x5A);
    const Id id = id_from_parts(1'700'000'000'000, {9, 8, 7, 6, 5, 4, 3, 2, 1, 0});
    const Hlc hlc{1'700'000'000'000, 3, DeviceId(dev)};
    const auto kwd = *parse_currency_code("KWD");

    EXPECT_EQ(ColumnForm<Id>::type, ColumnType::Blob);
    EXPECT_EQ(ColumnForm<Id>::to(id), id.bytes());
    EXPECT_EQ((round_trip<Id>(id)), id);
    EXPECT_EQ(ColumnForm<DeviceId>::type, ColumnType::Blob);
    EXPECT_EQ((round_trip<DeviceId>(DeviceId(dev))), DeviceId(dev));
    EXPECT_EQ(ColumnForm<Hlc>::type, ColumnType::Blob);
    EXPECT_EQ(ColumnForm<Hlc>::to(hlc).size(), 44u);
    EXPECT_EQ((round_trip<Hlc>(hlc)), hlc);
    EXPECT_EQ(ColumnForm<Currency>::type, ColumnType::Text);
    EXPECT_EQ(ColumnForm<Currency>::to(kwd), "KWD");
    EXPECT_EQ((round_trip<Currency>(kwd)), kwd);
    EXPECT_EQ(ColumnForm<Money>::type, ColumnType::Integer);
    EXPECT_EQ(ColumnForm<Money>::to(Money(-1250)), -1250);
    EXPECT_EQ((round_trip<Money>(Money(-1250))), Money(-1250));
    EXPECT_EQ((round_trip<Qty>(Qty(1500))), Qty(1500));
    EXPECT_EQ((round_trip<Rate>(Rate(200000))), Rate(200000));
}

TEST(ColumnForm, MalformedStoredValuesAreErrors) {
    const std::vector<std::uint8_t> fifteen(15, 0);
    EXPECT_EQ(error_of(ColumnForm<Id>::from(fifteen)), "invalid id: 15 bytes");
    EXPECT_EQ(error_of(ColumnForm<DeviceId>::from(fifteen)), "invalid id: device id of 15 bytes");
    EXPECT_EQ(error_of(ColumnForm<Hlc>::from(fifteen)), "invalid hlc: 15 bytes");
    EXPECT_EQ(error_of(ColumnForm<Currency>::from("lkr")), "invalid currency: lkr");
}

}  // namespace
}  // namespace vilo::types
