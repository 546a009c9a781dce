// Error propagation for std::expected.
//
// VILO_TRY(expr) evaluates a std::expected; on error it returns the error from
// the enclosing function (converted to that function's error type), otherwise
// it yields the value (or nothing, for std::expected<void, E>):
//
//     auto id = VILO_TRY(parse_id(text));
//     VILO_TRY(store_row(conn, id));
//
// It relies on statement expressions, which GCC and Clang both support.
#pragma once

#include <expected>
#include <utility>

#define VILO_TRY(...)                                                    \
    ({                                                                   \
        auto&& vilo_try_result_ = (__VA_ARGS__);                         \
        if (!vilo_try_result_) {                                         \
            return std::unexpected(std::move(vilo_try_result_).error()); \
        }                                                                \
        std::move(vilo_try_result_).value();                             \
    })
