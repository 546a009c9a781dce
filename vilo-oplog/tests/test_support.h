// Shared helpers of the operation log tests: scratch folders, external tools,
// a ready-made log database and hand-built chains of signed operations.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "vilo-oplog/envelope.h"
#include "vilo-oplog/oplog_store.h"
#include "vilo-oplog/signing_key.h"
#include "vilo-store/connection.h"
#include "vilo-store/migrations.h"
#include "vilo-types/tests/test_tools.h"

namespace vilo::oplog::testing {

using test_tools::CommandResult;
using test_tools::run_command;
using test_tools::TempDir;
using test_tools::write_file;

inline SigningKey key_from_byte(std::uint8_t fill) {
    std::array<std::uint8_t, kSeedBytes> seed;
    seed.fill(fill);
    return signing_key_from_seed(seed);
}

inline types::Hlc hlc_of(const SigningKey& key, std::uint64_t wall_ms, std::uint32_t counter = 0) {
    return types::Hlc{wall_ms, counter, key.device_id()};
}

// A chain of `count` operations of one author, signed but not stored.
inline std::vector<Envelope> signed_chain(const SigningKey& key, std::uint64_t count,
                                          std::uint64_t first_wall_ms = 1'700'000'000'000) {
    std::vector<Envelope> chain;
    OpHash prev{};
    for (std::uint64_t seq = 1; seq <= count; ++seq) {
        chain.push_back(sign_envelope(key, seq, prev, hlc_of(key, first_wall_ms + seq), 1,
                                      "test.op", std::nullopt, {static_cast<std::uint8_t>(seq)}));
        prev = chain.back().hash;
    }
    return chain;
}

// An in-memory database holding the log's tables.
inline store::Connection open_log_db() {
    auto connection = store::open_in_memory_store();
    if (!connection) {
        throw std::runtime_error(connection.error().message());
    }
    const auto migrations = oplog_migrations();
    auto applied = store::run_component_migrations(*connection, migrations);
    if (!applied) {
        throw std::runtime_error(applied.error().message());
    }
    return std::move(*connection);
}

}  // namespace vilo::oplog::testing
