// The numbered parameters of a segment query built from the segment's filter.
//
// A segment's query is assembled from its filter, so the number of values it binds is known
// only while it is built. Values never enter the SQL text: each one is appended to the
// query's parameter list and the text refers to it by its 1-based position ("?3").
#pragma once

#include <cstdint>
#include <expected>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "vilo-store/statement.h"
#include "vilo-store/store_error.h"

namespace vilo::core::crm {

// One parameter value, bound as INTEGER, TEXT or BLOB.
using SqlParam = std::variant<std::int64_t, std::string, std::vector<std::uint8_t>>;
using SqlParams = std::vector<SqlParam>;

// Appends each text to `params` as a TEXT value and gives its placeholder: "?" and its
// position in the list after the append ("?3", "?10"), in the order of `texts`.
std::vector<std::string> bind_texts_as_params(std::span<const std::string> texts,
                                              SqlParams& params);

// Rewinds the statement and binds the list to ?1 .. ?n; the count must be the statement's.
std::expected<void, store::SqliteError> bind_params(store::Statement& statement,
                                                    const SqlParams& params);

}  // namespace vilo::core::crm
