// Settings as one JSON value per key: the reading that the business settings (`settings`) and
// this PC's own (`local_settings`) share; they differ only in the table.
//
// A key without a row reads as absent. The stored text must be one JSON value of the wanted
// type with only white space after it; anything else (a `null` too, or 2.0 read as an
// integer) is an `Encoding` error carrying the JSON reader's message, never a silent default.
// The definitions use only the codec's declarations, so a caller may read any declared record;
// its record module provides the JSON calls.
#pragma once

#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include "vilo-core/engine/core_error.h"
#include "vilo-store/connection.h"
#include "vilo-types/encoding/record.h"
#include "vilo-types/try.h"

namespace vilo::core::engine::detail {

// `select_sql` reads `value_json` of the row whose key is ?1.
template <class T>
std::expected<std::optional<T>, CoreError> read_json_setting(store::Connection& connection,
                                                             std::string_view select_sql,
                                                             std::string_view key) {
    const auto text = VILO_TRY(connection.query_value<std::string>(select_sql, key));
    if (!text) {
        return std::optional<T>();
    }
    return std::optional<T>(VILO_TRY(types::encoding::from_json_text<T>(*text)));
}

}  // namespace vilo::core::engine::detail
