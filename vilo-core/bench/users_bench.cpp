// How long a write waits behind the user commands that do Argon2 work.
//
// A user created with a PIN and a password hashes both (19 MiB and 64 MiB of memory), and an
// escrow holder's password change hashes the password, opens the old escrow and seals a new
// one. That work runs before the engine write, on the calling thread, so a one-row write
// submitted meanwhile (a sale, in the shop) should wait only for the short write itself. Each
// iteration starts the command on a worker thread, submits the one-row write at a point spread
// over the command's run, and measures both; the reported `wait_over_command` is the longest
// wait divided by the command's mean duration (goal: at most 0.10).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "vilo-core/adm_users/user_commands.h"
#include "vilo-core/bench/bench_must.h"
#include "vilo-core/components/components.h"
#include "vilo-core/engine/engine.h"
#include "vilo-core/engine/engine_startup.h"
#include "vilo-core/perm/perm_schema.h"
#include "vilo-oplog/bench/bench_support.h"
#include "vilo-store/store.h"
#include "vilo-types/clock.h"

namespace vilo::core::adm_users {
namespace {

using Clock = std::chrono::steady_clock;
using engine::CoreError;

using bench::must;

double ms_since(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// A shop on a database file: the program's components, a business founded here, its first
// owner with the root key's escrow, and a scratch table for the one-row writes.
struct Shop {
    oplog::bench::BenchDir dir{"users-bench"};
    store::Store store = must(store::Store::open(dir / "vilo.db"));
    std::shared_ptr<engine::Engine> engine = std::make_shared<engine::Engine>(
        std::make_shared<const engine::ComponentRegistry>(components::build_component_registry()),
        std::make_shared<types::SystemClock>(), oplog::bench::key_from_fill(7));
    types::Id owner;

    Shop() {
        escrow::RootSecret root;
        root.bytes()[0] = 1;
        const auto root_key = oplog::signing_key_from_seed(root.bytes());
        must(store
                 .write([&](store::Connection& c) -> std::expected<void, CoreError> {
                     VILO_TRY(engine::migrate_engine(*engine, c));
                     VILO_TRY(c.exec("CREATE TABLE bench_rows (n INTEGER)"));
                     VILO_TRY(c.execute(
                         "INSERT INTO business(id, business_id, root_pubkey, founding_device, "
                         "created_wall) VALUES (1, ?1, ?2, ?3, 0)",
                         types::Id(1),
                         std::vector<std::uint8_t>(root_key.public_key().begin(),
                                                   root_key.public_key().end()),
                         engine->device_id()));
                     return {};
                 })
                 .wait());
        owner = must(create_user(store, *engine, std::nullopt,
                                 NewUser{perm::owner_role_id, "owner", "Owner", "en",
                                         SecretText("1357"), SecretText("owner-pass-0")}))
                    .user_id;
        must(set_root_escrow(store, *engine, perm::Actor{owner, std::nullopt}, root,
                             SecretText("owner-pass-0"), owner));
    }

    // Milliseconds from submitting a one-row write to its reply.
    double one_row_write(std::int64_t n) {
        const auto start = Clock::now();
        must(store
                 .write([n](store::Connection& c) -> std::expected<void, CoreError> {
                     VILO_TRY(c.execute("INSERT INTO bench_rows(n) VALUES (?1)", n));
                     return {};
                 })
                 .wait());
        return ms_since(start);
    }
};

// Runs `command` on a worker thread and a one-row write from this one, submitted after
// `delay_ms`; reports the command's duration and the longest wait.
template <class Command>
void measure(benchmark::State& state, Shop& shop, Command command) {
    double command_total = 0;
    double wait_max = 0;
    double wait_total = 0;
    double estimate = 0;
    std::int64_t n = 0;
    for (auto _ : state) {
        // Spread the write over the command's run: early, in the middle, late.
        const double delay = estimate * static_cast<double>(n % 5) / 5.0;
        double command_ms = 0;
        const auto start = Clock::now();
        std::thread worker([&] {
            command(n);
            command_ms = ms_since(start);
        });
        std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(delay));
        const double wait = shop.one_row_write(n);
        worker.join();
        state.SetIterationTime(command_ms / 1000.0);
        command_total += command_ms;
        wait_total += wait;
        wait_max = std::max(wait_max, wait);
        estimate = command_total / static_cast<double>(++n);
    }
    state.counters["command_ms"] = command_total / static_cast<double>(n);
    state.counters["wait_ms_mean"] = wait_total / static_cast<double>(n);
    state.counters["wait_ms_max"] = wait_max;
    state.counters["wait_over_command"] = wait_max / (command_total / static_cast<double>(n));
}

void BM_WriteWaitingBehindCreateUser(benchmark::State& state) {
    Shop shop;
    const perm::Actor owner{shop.owner, std::nullopt};
    measure(state, shop, [&](std::int64_t n) {
        must(create_user(shop.store, *shop.engine, owner,
                         NewUser{perm::manager_role_id, "user" + std::to_string(n), "User", "en",
                                 SecretText("1357"), SecretText("manager-pass")}));
    });
}
BENCHMARK(BM_WriteWaitingBehindCreateUser)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(20);

void BM_WriteWaitingBehindEscrowHolderPasswordChange(benchmark::State& state) {
    Shop shop;
    const perm::Actor owner{shop.owner, std::nullopt};
    measure(state, shop, [&](std::int64_t n) {
        must(set_user_password(shop.store, *shop.engine, owner, shop.owner,
                               SecretText("owner-pass-" + std::to_string(n + 1)),
                               SecretText("owner-pass-" + std::to_string(n))));
    });
}
BENCHMARK(BM_WriteWaitingBehindEscrowHolderPasswordChange)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(20);

}  // namespace
}  // namespace vilo::core::adm_users
