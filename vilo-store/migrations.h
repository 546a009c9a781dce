// Schema migrations: each component's tables as numbered steps, applied once.
//
// A step is identified by its (component, version) pair and recorded in
// `schema_migrations` when applied; a recorded step is never run again, even
// if its text changes later. Each step runs in its own transaction together
// with its record, so a step is applied whole or not at all. The first failure
// ends the run: the steps committed before it stay, the later ones are not
// tried. Versions need not be contiguous; whatever pairs are missing are
// applied in the order of the list.
#pragma once

#include <cstddef>
#include <cstdint>
#include <expected>
#include <functional>
#include <map>
#include <span>
#include <string>
#include <variant>

#include "vilo-store/connection.h"
#include "vilo-store/store_error.h"
#include "vilo-store/transaction.h"

namespace vilo::store {

// A step done in code: it receives the step's open transaction.
using MigrationFunction = std::function<std::expected<void, SqliteError>(Transaction&)>;

struct Migration {
    std::string component;
    std::uint32_t version = 0;
    // SQL text (a batch of statements run in one go) or a function.
    std::variant<std::string, MigrationFunction> step;
};

// Applies the steps of `migrations` not yet recorded, on the writer connection
// while no other write is in progress. Returns how many were applied.
std::expected<std::size_t, StoreError> run_component_migrations(
    Connection& writer, std::span<const Migration> migrations);

// The highest recorded version of each component.
std::expected<std::map<std::string, std::uint32_t>, StoreError> store_schema_versions(
    Connection& connection);

}  // namespace vilo::store
