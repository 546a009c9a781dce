// The core benchmarks' set-up steps must succeed: a failure ends the run with an exception
// instead of measuring something else.
#pragma once

#include <expected>
#include <stdexcept>
#include <utility>

#include "vilo-core/engine/core_error.h"

namespace vilo::core::bench {

template <class T, class E>
T must(std::expected<T, E> value) {
    if (!value) {
        throw std::runtime_error("bench setup failed");
    }
    return std::move(*value);
}

inline void must(std::expected<void, engine::CoreError> done) {
    if (!done) {
        throw std::runtime_error(done.error().message());
    }
}

}  // namespace vilo::core::bench
