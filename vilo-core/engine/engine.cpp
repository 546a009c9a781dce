// The engine object and its clock state.

#include "vilo-core/engine/engine.h"

#include <algorithm>
#include <system_error>
#include <thread>
#include <utility>

#include "vilo-core/engine/verify_pool.h"
#include "vilo-oplog/oplog_store.h"
#include "vilo-types/fatal.h"

namespace vilo::core::engine {

Engine::Engine(std::shared_ptr<const ComponentRegistry> registry,
               std::shared_ptr<const types::Clock> clock, oplog::SigningKey device_key)
    : registry_(std::move(registry)),
      clock_(std::move(clock)),
      device_key_(std::move(device_key)),
      device_id_(device_key_.device_id()) {
    state_.device = device_id_;
}

Engine::~Engine() = default;

VerifyPool& Engine::verify_pool() {
    if (!verify_pool_) {
        const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
        verify_pool_ = std::make_unique<VerifyPool>(cores - 1);
    }
    return *verify_pool_;
}

std::unique_lock<std::mutex> Engine::lock_clock() const {
    try {
        return std::unique_lock<std::mutex>(hlc_lock_);
    } catch (const std::system_error&) {
        types::fatal("hlc lock");
    }
}

types::Hlc Engine::clock_state() const {
    auto lock = lock_clock();
    return state_;
}

types::Hlc Engine::tick(std::uint64_t now_ms) {
    auto lock = lock_clock();
    return types::tick_hlc(state_, now_ms);
}

HlcMerge Engine::merge(const types::Hlc& received, std::uint64_t now_ms) {
    auto lock = lock_clock();
    HlcMerge merged = merge_hlc(state_, received, now_ms);
    state_ = merged.state;
    return merged;
}

std::expected<void, CoreError> Engine::seed_clock_from_log(store::Connection& connection,
                                                           std::uint64_t now_ms) {
    auto lock = lock_clock();
    const auto own = VILO_TRY(oplog::max_oplog_hlc(connection, device_id_));
    if (own && (own->wall_ms > state_.wall_ms ||
                (own->wall_ms == state_.wall_ms && own->counter > state_.counter))) {
        state_.wall_ms = own->wall_ms;
        state_.counter = own->counter;
    }
    const auto newest = VILO_TRY(oplog::max_oplog_hlc(connection, std::nullopt));
    if (newest) {
        state_ = merge_hlc(state_, *newest, now_ms).state;
    }
    return {};
}

}  // namespace vilo::core::engine
