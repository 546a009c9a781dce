// The tax calculation's worked examples and edge cases, and the largest-remainder split.
// Amounts are Money units: 10,000 is one currency unit at four decimals.

#include <gtest/gtest.h>

#include <numeric>
#include <random>
#include <span>
#include <string>
#include <vector>

#include "vilo-core/tax/tax_calc.h"

namespace vilo::core::tax {
namespace {

using types::Money;

TaxRate rate_of(std::uint64_t id, const std::string& name, std::int64_t millionths,
                TaxKind kind = TaxKind::Standard) {
    return TaxRate{types::Id(id), name, types::Rate(millionths), kind};
}

const TaxRate kVat18 = rate_of(1, "VAT 18%", 180'000);
const TaxRate kFive = rate_of(2, "5%", 50'000);
const TaxRate kTen = rate_of(3, "10%", 100'000);
const TaxRate kFifteen = rate_of(4, "15%", 150'000);
const TaxRate kZero = rate_of(5, "Zero rate", 0, TaxKind::Zero);
const TaxRate kExempt = rate_of(6, "Exempt", 0, TaxKind::Exempt);

const types::Id kClassVat(10);
const types::Id kClassFive(11);
const types::Id kClassTenFive(12);
const types::Id kClassFifteen(13);
const types::Id kClassZero(14);
const types::Id kClassExempt(15);
const types::Id kClassWithoutRates(16);

const TaxTable kTable = {
    {kClassVat, {kVat18}},       {kClassFive, {kFive}}, {kClassTenFive, {kTen, kFive}},
    {kClassFifteen, {kFifteen}}, {kClassZero, {kZero}}, {kClassExempt, {kExempt}},
};

constexpr TaxSettings kAdded{true, false, false};
constexpr TaxSettings kAddedPerDocument{true, false, true};
constexpr TaxSettings kIncluded{true, true, false};
constexpr TaxSettings kIncludedPerDocument{true, true, true};

std::vector<Money> money(std::initializer_list<std::int64_t> raws) {
    std::vector<Money> out;
    for (std::int64_t raw : raws) {
        out.emplace_back(raw);
    }
    return out;
}

RateTotal total_of(const TaxRate& rate, std::int64_t taxable, std::int64_t tax) {
    return RateTotal{rate.id, rate.name, rate.rate.raw(), Money(taxable), Money(tax)};
}

struct Case {
    std::string name;
    std::vector<TaxLine> lines;
    TaxSettings settings;
    TaxBreakdown expected;
};

void expect_breakdowns(std::span<const Case> cases) {
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(compute_tax_breakdown(c.lines, kTable, c.settings), c.expected);
    }
}

TEST(TaxBreakdown, WorkedExamples) {
    const Case cases[] = {
        {"18 % added, rounded",
         {{kClassVat, Money(33'333)}},
         kAdded,
         {money({6'000}), {total_of(kVat18, 33'333, 6'000)}, Money(6'000)}},
        {"18 % included",
         {{kClassVat, Money(118'000)}},
         kIncluded,
         {money({18'000}), {total_of(kVat18, 100'000, 18'000)}, Money(18'000)}},
        {"5 % per line",
         {{kClassFive, Money(10'005)}, {kClassFive, Money(10'005)}},
         kAdded,
         {money({500, 500}), {total_of(kFive, 20'010, 1'000)}, Money(1'000)}},
        {"5 % per document",
         {{kClassFive, Money(10'005)}, {kClassFive, Money(10'005)}},
         kAddedPerDocument,
         {money({501, 500}), {total_of(kFive, 20'010, 1'001)}, Money(1'001)}},
        {"10 % and 5 % included, per line",
         {{kClassTenFive, Money(115'000)}},
         kIncluded,
         {money({15'000}),
          {total_of(kTen, 100'000, 10'000), total_of(kFive, 100'000, 5'000)},
          Money(15'000)}},
        {"10 % and 5 % included, per document",
         {{kClassTenFive, Money(115'000)}},
         kIncludedPerDocument,
         {money({15'000}),
          {total_of(kTen, 105'000, 10'000), total_of(kFive, 110'000, 5'000)},
          Money(15'000)}},
        {"mixed kinds",
         {{kClassVat, Money(50'000)},
          {kClassZero, Money(20'000)},
          {kClassExempt, Money(10'000)},
          {kClassWithoutRates, Money(7'000)}},
         kAdded,
         {money({9'000, 0, 0, 0}),
          {total_of(kVat18, 50'000, 9'000), total_of(kZero, 20'000, 0),
           total_of(kExempt, 10'000, 0)},
          Money(9'000)}},
    };
    expect_breakdowns(cases);
}

TEST(TaxBreakdown, EdgeCases) {
    const Case cases[] = {
        {"not registered",
         {{kClassVat, Money(10'000)}, {kClassFive, Money(1)}, {kClassVat, Money(-5)}},
         TaxSettings{false, false, false},
         {money({0, 0, 0}), {}, Money(0)}},
        {"no lines", {}, kAdded, {{}, {}, Money(0)}},
        {"unknown class",
         {{types::Id(99), Money(10'000)}},
         kAddedPerDocument,
         {money({0}), {}, Money(0)}},
        {"negative line",
         {{kClassFive, Money(-10'005)}},
         kAdded,
         {money({-500}), {total_of(kFive, -10'005, -500)}, Money(-500)}},
        {"one group, as per line",
         {{kClassFifteen, Money(3'333)},
          {kClassFifteen, Money(3'333)},
          {kClassFifteen, Money(3'333)}},
         kAddedPerDocument,
         {money({500, 500, 500}), {total_of(kFifteen, 9'999, 1'500)}, Money(1'500)}},
        // The 5 % rate forms two groups (combined 5 % and 15 %) but one rate total.
        {"one rate in two classes",
         {{kClassFive, Money(10'500)}, {kClassTenFive, Money(11'500)}},
         kIncludedPerDocument,
         {money({500, 1'500}),
          {total_of(kFive, 21'000, 1'000), total_of(kTen, 10'500, 1'000)},
          Money(2'000)}},
        {"all zero rated",
         {{kClassZero, Money(4'000)}, {kClassZero, Money(6'000)}},
         kAddedPerDocument,
         {money({0, 0}), {total_of(kZero, 10'000, 0)}, Money(0)}},
        // A return line inside a group: the group's tax still lands on its lines in full.
        {"lines of both signs in one group",
         {{kClassFive, Money(10'005)}, {kClassFive, Money(-5'000)}},
         kAddedPerDocument,
         {money({500, -250}), {total_of(kFive, 5'005, 250)}, Money(250)}},
    };
    expect_breakdowns(cases);
}

TEST(Apportion, SplitsByLargestRemainder) {
    struct Case {
        std::int64_t total;
        std::vector<std::int64_t> weights;
        std::vector<std::int64_t> shares;
    };
    const Case cases[] = {
        {10, {1, 1, 1}, {4, 3, 3}},
        {10, {1, 2}, {3, 7}},
        {-10, {1, 2}, {-3, -7}},
        {100, {3, 3, 3}, {34, 33, 33}},
        {7, {0, 0}, {7, 0}},
        {1'001, {10'005, 10'005}, {501, 500}},
        {5, {}, {}},
        {0, {4, 5}, {0, 0}},
        // Negative weights: the remainders nearest zero are favoured.
        {10, {-1, -2}, {4, 6}},
        {10, {0, 3, 0}, {0, 10, 0}},
        // Weights of both signs still add up to the total.
        {10, {3, -1}, {15, -5}},
        {7, {2, -1, 1}, {7, -3, 3}},
        {-7, {2, -1, 1}, {-7, 4, -4}},
        {5, {1, -3}, {-2, 7}},
        {7, {5, -5}, {7, 0}},
        // Shares beyond 64 bits: everything to the first position.
        {1'000, {1'000'000'000'000'000'000, -999'999'999'999'999'999}, {1'000, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.total) + " over " + std::to_string(c.weights.size()));
        EXPECT_EQ(apportion(c.total, c.weights), c.shares);
    }
}

TEST(Apportion, SharesAlwaysAddUpToTheTotal) {
    std::mt19937_64 rng(2024);
    for (int round = 0; round < 2000; ++round) {
        const std::size_t n = 1 + rng() % 6;
        std::vector<std::int64_t> weights(n);
        for (auto& w : weights) {
            w = static_cast<std::int64_t>(rng() % 2'000'001) - 1'000'000;
        }
        const auto total = static_cast<std::int64_t>(rng() % 200'001) - 100'000;
        const auto shares = apportion(total, weights);
        ASSERT_EQ(shares.size(), n);
        ASSERT_EQ(std::accumulate(shares.begin(), shares.end(), std::int64_t{0}), total)
            << "round " << round;
    }
}

}  // namespace
}  // namespace vilo::core::tax
