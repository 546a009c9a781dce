// The error of every record encoding and decoding step.
//
// Decoding bytes or JSON, and writing text that must be valid UTF-8, fails with an
// EncodingError carrying a short English description; the core wraps it as its `Encoding`
// error. The description is all there is: callers prefix the operation kind where they know it.
#pragma once

#include <expected>
#include <string>
#include <utility>

namespace vilo::types::encoding {

struct EncodingError {
    std::string message;

    friend bool operator==(const EncodingError&, const EncodingError&) = default;
};

using Status = std::expected<void, EncodingError>;

template <class T>
using Result = std::expected<T, EncodingError>;

inline std::unexpected<EncodingError> encoding_failure(std::string message) {
    return std::unexpected(EncodingError{std::move(message)});
}

}  // namespace vilo::types::encoding
