// Cost of the cash reads the screens and the attention list run most: the money account list
// over a ledger of a million movements on twelve accounts (goal: at least 20 lists a second),
// and the day-end figures and the register-difference attention item of a shop that has run
// 20,000 shifts on three PCs (goal: at least 10 a second each).
//
// Each database is a file with the program's schema (every component's migrations) and the
// program's connection settings, filled once before the timing starts. The figures check the
// reads' results, so a fast wrong answer cannot pass for speed.

#include <benchmark/benchmark.h>

#include <array>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "vilo-core/components/components.h"
#include "vilo-core/csh/account_lists.h"
#include "vilo-core/csh/cash_overview.h"
#include "vilo-core/csh/day_end.h"
#include "vilo-oplog/bench/bench_support.h"
#include "vilo-store/connection.h"
#include "vilo-store/migrations.h"
#include "vilo-store/transaction.h"
#include "vilo-types/hlc.h"
#include "vilo-types/id.h"

namespace vilo::core::csh {
namespace {

constexpr std::int64_t kDayMs = 86'400'000;
constexpr std::int64_t kFirstDay = 1'700'000'000'000 / kDayMs * kDayMs;

template <class T, class E>
T must(std::expected<T, E> value) {
    if (!value) {
        throw std::runtime_error("bench setup failed");
    }
    return std::move(*value);
}

template <class E>
void must(std::expected<void, E> done) {
    if (!done) {
        throw std::runtime_error("bench setup failed");
    }
}

// A database file with every component's tables.
struct Shop {
    oplog::bench::BenchDir dir{"cash-bench"};
    store::Connection connection = must(store::open_writer_connection(dir / "shop.db"));

    Shop() {
        const auto registry = components::build_component_registry();
        must(store::run_component_migrations(connection, registry.migrations()));
    }
};

types::DeviceId device(std::uint8_t n) {
    types::DeviceId::Bytes bytes{};
    bytes.fill(n);
    return must(types::device_id_from_blob(bytes));
}

types::Id account_id(std::uint64_t n) {
    return types::Id(types::Uint128(0x0190) << 112 | n);
}

void add_account(store::Connection& c, std::uint64_t n, const char* kind,
                 std::optional<types::DeviceId> till = std::nullopt) {
    must(c.execute(
        "INSERT INTO money_accounts(id, kind, name, currency, device_id) VALUES (?1, ?2, ?3, "
        "'LKR', ?4)",
        account_id(n), kind, std::string(kind) + " " + std::to_string(n), till));
}

// `n` movements spread over the accounts in turn, one a minute, each with its own clock.
void add_movements(store::Connection& c, const std::vector<types::Id>& accounts, std::uint64_t n,
                   std::uint64_t first_id) {
    auto tx = must(store::Transaction::begin(c, store::TransactionKind::Immediate));
    store::Statement insert = must(c.prepare(
        "INSERT INTO money_movements(id, account_id, amount, kind, document_id, hlc, device_id,\n"
        "    at_ms) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)"));
    const types::DeviceId till = device(1);
    for (std::uint64_t i = 0; i < n; ++i) {
        const std::int64_t at = kFirstDay + static_cast<std::int64_t>(i) * 60'000;
        must(insert.bind_all(types::Id(types::Uint128(0x0191) << 112 | (first_id + i)),
                             accounts[i % accounts.size()],
                             static_cast<std::int64_t>(i % 7 == 0 ? -(i % 5000) : i % 9000),
                             i % 3 == 0 ? "sale" : "transfer_in",
                             types::Id(types::Uint128(0x0192) << 112 | (i / 4)),
                             types::Hlc{static_cast<std::uint64_t>(at), 0, till}, till, at));
        must(insert.run());
    }
    must(tx.commit());
}

void ListMoneyAccounts(benchmark::State& state) {
    Shop shop;
    store::Connection& c = shop.connection;
    must(c.exec("DELETE FROM money_accounts"));
    const std::array<const char*, 12> kinds = {
        "cash_register", "cash_register", "cash_register", "safe", "safe",    "petty_cash",
        "bank",          "bank",          "bank",          "card", "digital", "cheques"};
    std::vector<types::Id> accounts;
    for (std::uint64_t n = 0; n < kinds.size(); ++n) {
        add_account(c, n, kinds[n],
                    n < 3 ? std::optional(device(static_cast<std::uint8_t>(n))) : std::nullopt);
        accounts.push_back(account_id(n));
    }
    add_movements(c, accounts, 1'000'000, 0);
    for (auto _ : state) {
        const auto listed = csh_list_money_accounts(c);
        if (!listed || listed->size() != 12 || !listed->front().last_movement_ms) {
            state.SkipWithError("the list is wrong");
            break;
        }
        benchmark::DoNotOptimize(listed);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(ListMoneyAccounts)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// 20,000 shifts on three PCs, about a hundred a day for two hundred days, each closed with a
// float and an over-or-short movement on its PC's register; a fifth of them reviewed.
struct ShiftShop : Shop {
    ShiftShop() {
        store::Connection& c = connection;
        for (std::uint8_t d = 0; d < 3; ++d) {
            must(c.execute(
                "INSERT INTO devices(device_id, code, name, status) VALUES (?1, ?2, ?2, 'active')",
                device(d), std::string(1, static_cast<char>('A' + d))));
            add_account(c, d, "cash_register", device(d));
        }
        add_account(c, 3, "safe");
        add_account(c, 4, "bank");
        auto tx = must(store::Transaction::begin(c, store::TransactionKind::Immediate));
        store::Statement shift = must(c.prepare(
            "INSERT INTO pos_shifts(id, number, device_id, register_account_id, opened_by,\n"
            "    opened_hlc, opening_float, status, status_rank, closed_hlc, expected_cash,\n"
            "    counted_cash, difference) VALUES (?1, ?2, ?3, ?4, ?5, ?6, 10000, 'closed', 2, "
            "?7,\n"
            "    10000, ?8, ?9)"));
        store::Statement review =
            must(c.prepare("INSERT INTO shift_reviews(shift_id, note, reviewed, reviewed_hlc)\n"
                           "    VALUES (?1, '', 1, ?2)"));
        store::Statement movement = must(c.prepare(
            "INSERT INTO money_movements(id, account_id, amount, kind, document_id, hlc,\n"
            "    device_id, at_ms) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)"));
        for (std::uint64_t i = 0; i < kShifts; ++i) {
            const auto d = static_cast<std::uint8_t>(i % 3);
            const std::int64_t opened = kFirstDay + static_cast<std::int64_t>(i) * (kDayMs / 100);
            const std::int64_t closed = opened + kDayMs / 100 - 1;
            const types::Id id(types::Uint128(0x0193) << 112 | i);
            const auto difference = static_cast<std::int64_t>(i % 11) * 100 - 500;
            const types::Hlc open_hlc{static_cast<std::uint64_t>(opened), 0, device(d)};
            const types::Hlc close_hlc{static_cast<std::uint64_t>(closed), 0, device(d)};
            must(shift.bind_all(id, "S-" + std::to_string(i), device(d), account_id(d),
                                account_id(99), open_hlc, close_hlc, 10000 + difference,
                                difference));
            must(shift.run());
            if (i % 5 == 0) {
                must(review.bind_all(id, close_hlc));
                must(review.run());
            }
            for (const auto& [label, amount, at, hlc] :
                 {std::tuple{1, std::int64_t{10000}, opened, open_hlc},
                  std::tuple{2, difference, closed, close_hlc}}) {
                must(movement.bind_all(types::Id(types::Uint128(0x0194) << 112 | (i * 4 + label)),
                                       account_id(d), amount, label == 1 ? "float" : "over_short",
                                       id, hlc, device(d), at));
                must(movement.run());
            }
        }
        must(tx.commit());
    }

    static constexpr std::uint64_t kShifts = 20'000;
};

void DayEndFigures(benchmark::State& state) {
    ShiftShop shop;
    const std::int64_t day = kFirstDay + 100 * kDayMs;
    for (auto _ : state) {
        const auto figures = csh_day_end_report(shop.connection, day, day + kDayMs);
        if (!figures || figures->sessions_closed.size() != 100 || figures->accounts.size() != 3) {
            state.SkipWithError("the figures are wrong");
            break;
        }
        benchmark::DoNotOptimize(figures);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(DayEndFigures)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void ShiftDifferenceItem(benchmark::State& state) {
    ShiftShop shop;
    for (auto _ : state) {
        const auto items = csh_shift_difference_attention(shop.connection);
        // The newest closed session of each PC; those of the last three shifts are unreviewed.
        if (!items || items->size() != 3) {
            state.SkipWithError("the items are wrong");
            break;
        }
        benchmark::DoNotOptimize(items);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(ShiftDifferenceItem)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
}  // namespace vilo::core::csh
