// The tax calculation and the largest-remainder split.

#include "vilo-core/tax/tax_calc.h"

#include <algorithm>
#include <numeric>
#include <string_view>

#include "vilo-core/tax/tax_per_rate.h"
#include "vilo-types/fatal.h"
#include "vilo-types/int128.h"
#include "vilo-types/round_div.h"

namespace vilo::core::tax {

namespace {

using types::Int128;
using types::Money;

// The command and the apply keep every stored rate within 0 to 100 %, so a table holding
// another one was built wrong by its caller.
constexpr std::string_view kRateOutOfRange = "tax rate outside 0 to 100 %";

Money plus(Money a, Int128 b) {
    return Money(static_cast<std::int64_t>(a.raw() + b));
}

// The rate total of `rate`, appended with zero amounts the first time the rate is met.
RateTotal& rate_total(std::vector<RateTotal>& totals, const TaxRate& rate) {
    for (RateTotal& total : totals) {
        if (total.rate_id == rate.id) {
            return total;
        }
    }
    totals.push_back(RateTotal{rate.id, rate.name, rate.rate.raw(), Money(0), Money(0)});
    return totals.back();
}

void by_line(std::span<const TaxLine> lines, const TaxTable& table, bool inclusive,
             TaxBreakdown& out) {
    std::vector<types::Rate> rates;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const auto found = table.find(lines[i].tax_class_id);
        if (found == table.end()) {
            continue;
        }
        rates.clear();
        for (const TaxRate& rate : found->second) {
            rates.push_back(rate.rate);
        }
        auto shares = tax_per_rate(lines[i].amount, rates, inclusive);
        if (!shares) {
            types::fatal(kRateOutOfRange);
        }
        Int128 tax = 0;
        for (Money share : *shares) {
            tax += share.raw();
        }
        out.per_line[i] = Money(static_cast<std::int64_t>(tax));
        const Money net = inclusive ? plus(lines[i].amount, -tax) : lines[i].amount;
        for (std::size_t r = 0; r < found->second.size(); ++r) {
            RateTotal& total = rate_total(out.per_rate, found->second[r]);
            total.taxable = plus(total.taxable, net.raw());
            total.tax = plus(total.tax, (*shares)[r].raw());
        }
    }
}

// The lines sharing one rate within classes of one combined rate.
struct Group {
    const TaxRate* rate = nullptr;
    std::int64_t combined = 0;
    std::vector<std::size_t> positions;
};

void by_document(std::span<const TaxLine> lines, const TaxTable& table, bool inclusive,
                 TaxBreakdown& out) {
    std::vector<Group> groups;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const auto found = table.find(lines[i].tax_class_id);
        if (found == table.end()) {
            continue;
        }
        std::int64_t combined = 0;
        for (const TaxRate& rate : found->second) {
            if (rate.rate.raw() < 0 || rate.rate.raw() > types::Rate::kHundredPercent) {
                types::fatal(kRateOutOfRange);
            }
            combined += rate.rate.raw();
        }
        for (const TaxRate& rate : found->second) {
            auto group = std::find_if(groups.begin(), groups.end(), [&](const Group& g) {
                return g.rate->id == rate.id && g.combined == combined;
            });
            if (group == groups.end()) {
                groups.push_back(Group{&rate, combined, {}});
                group = groups.end() - 1;
            }
            group->positions.push_back(i);
        }
    }
    std::vector<std::int64_t> weights;
    for (const Group& group : groups) {
        weights.clear();
        Int128 sum = 0;
        for (std::size_t i : group.positions) {
            weights.push_back(lines[i].amount.raw());
            sum += lines[i].amount.raw();
        }
        const Int128 divisor = types::Rate::kHundredPercent + (inclusive ? group.combined : 0);
        const Int128 tax = types::round_div(sum * group.rate->rate.raw(), divisor);
        const auto shares = apportion(static_cast<std::int64_t>(tax), weights);
        for (std::size_t k = 0; k < group.positions.size(); ++k) {
            Money& line_tax = out.per_line[group.positions[k]];
            line_tax = plus(line_tax, shares[k]);
        }
        RateTotal& total = rate_total(out.per_rate, *group.rate);
        total.tax = plus(total.tax, tax);
        total.taxable = plus(total.taxable, inclusive ? sum - tax : sum);
    }
}

// The positions ordered by remainder, largest first, the lower position first on ties.
std::vector<std::size_t> by_remainder(const std::vector<Int128>& remainders) {
    std::vector<std::size_t> order(remainders.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return remainders[a] != remainders[b] ? remainders[a] > remainders[b] : a < b;
    });
    return order;
}

// Weights of one sign (or zero), as the shares were always split.
std::vector<std::int64_t> apportion_one_sign(std::int64_t total,
                                             std::span<const std::int64_t> weights, Int128 sum) {
    const Int128 whole = total < 0 ? -Int128{total} : Int128{total};
    std::vector<Int128> shares(weights.size());
    std::vector<Int128> remainders(weights.size());
    Int128 given = 0;
    for (std::size_t j = 0; j < weights.size(); ++j) {
        const Int128 product = Int128{weights[j]} * whole;
        shares[j] = product / sum;
        remainders[j] = product - shares[j] * sum;
        given += shares[j];
    }
    const auto order = by_remainder(remainders);
    for (Int128 k = 0; k < whole - given && k < static_cast<Int128>(order.size()); ++k) {
        shares[order[static_cast<std::size_t>(k)]] += 1;
    }
    std::vector<std::int64_t> out(weights.size());
    for (std::size_t j = 0; j < weights.size(); ++j) {
        out[j] = static_cast<std::int64_t>(total < 0 ? -shares[j] : shares[j]);
    }
    return out;
}

Int128 floor_div(Int128 a, Int128 b) {
    const Int128 q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

// Weights of both signs: floor shares of the exact ones, the units left by largest remainder.
std::vector<std::int64_t> apportion_mixed(std::int64_t total, std::span<const std::int64_t> weights,
                                          Int128 sum) {
    const Int128 sign = sum < 0 ? -1 : 1;
    const Int128 divisor = sum * sign;
    std::vector<Int128> shares(weights.size());
    std::vector<Int128> remainders(weights.size());
    Int128 given = 0;
    for (std::size_t j = 0; j < weights.size(); ++j) {
        const Int128 product = Int128{total} * (Int128{weights[j]} * sign);
        shares[j] = floor_div(product, divisor);
        remainders[j] = product - shares[j] * divisor;
        given += shares[j];
    }
    // Every remainder lies in [0, divisor), so fewer units are left than there are weights.
    const auto order = by_remainder(remainders);
    for (Int128 k = 0; k < Int128{total} - given; ++k) {
        shares[order[static_cast<std::size_t>(k)]] += 1;
    }
    std::vector<std::int64_t> out(weights.size());
    for (std::size_t j = 0; j < weights.size(); ++j) {
        const auto fitted = types::fit_i64(shares[j]);
        if (!fitted) {
            std::fill(out.begin(), out.end(), 0);
            out[0] = total;
            return out;
        }
        out[j] = *fitted;
    }
    return out;
}

}  // namespace

TaxBreakdown compute_tax_breakdown(std::span<const TaxLine> lines, const TaxTable& table,
                                   const TaxSettings& settings) {
    TaxBreakdown out;
    out.per_line.assign(lines.size(), Money(0));
    if (!settings.registered) {
        return out;
    }
    if (settings.per_document) {
        by_document(lines, table, settings.prices_include_tax, out);
    } else {
        by_line(lines, table, settings.prices_include_tax, out);
    }
    Int128 total = 0;
    for (Money tax : out.per_line) {
        total += tax.raw();
    }
    out.total = Money(static_cast<std::int64_t>(total));
    return out;
}

std::vector<std::int64_t> apportion(std::int64_t total, std::span<const std::int64_t> weights) {
    if (weights.empty()) {
        return {};
    }
    Int128 sum = 0;
    bool positive = false;
    bool negative = false;
    for (std::int64_t w : weights) {
        sum += w;
        positive = positive || w > 0;
        negative = negative || w < 0;
    }
    if (sum == 0) {
        std::vector<std::int64_t> out(weights.size(), 0);
        out[0] = total;
        return out;
    }
    return positive && negative ? apportion_mixed(total, weights, sum)
                                : apportion_one_sign(total, weights, sum);
}

}  // namespace vilo::core::tax
