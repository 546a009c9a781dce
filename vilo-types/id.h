// Id: the 128-bit identifier of every record, laid out as a ULID.
//
// The top 48 bits are the creation time in milliseconds since 1970 and the low
// 80 bits are random, so the 16-byte big-endian form sorts by creation time.
// The text form is 26 characters of Crockford base-32, upper case; parsing
// accepts either letter case and refuses anything that is not exactly one
// 128-bit value.
#pragma once

#include <array>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <expected>
#include <span>
#include <string>
#include <string_view>

#include "vilo-types/int128.h"
#include "vilo-types/value_error.h"

namespace vilo::types {

class Id {
  public:
    static constexpr std::size_t kBytes = 16;
    static constexpr std::size_t kTextLength = 26;
    using Bytes = std::array<std::uint8_t, kBytes>;

    constexpr Id() = default;
    constexpr explicit Id(Uint128 value) : value_(value) {}

    // The 128-bit value (the compact encoding writes it as a varint).
    constexpr Uint128 value() const { return value_; }

    // The 16 bytes, most significant first: the BLOB column form.
    Bytes bytes() const;
    static Id from_bytes(const Bytes& bytes);

    // The 26-character upper-case text, e.g. "01ARZ3NDEKTSV4RRFFQ69G5FAV".
    std::string text() const;

    friend constexpr bool operator==(const Id&, const Id&) = default;
    friend constexpr auto operator<=>(const Id&, const Id&) = default;

  private:
    Uint128 value_ = 0;
};

// A fresh id: the system time in milliseconds (0 before 1970) in the top 48
// bits, 80 bits of operating-system randomness below. Stops the program with
// "OS randomness unavailable" when no randomness can be had.
Id new_id();

// The id made of a millisecond time (its low 48 bits) and 10 random bytes.
Id id_from_parts(std::uint64_t time_ms, const std::array<std::uint8_t, 10>& random);

// Exactly 26 Crockford base-32 characters in either case (I, L, O, U refused),
// the first at most '7'. Fails with InvalidId carrying the input unchanged.
std::expected<Id, ValueError> parse_id(std::string_view text);

// Exactly 16 bytes, big-endian. Any other length fails with InvalidId
// carrying "{} bytes".
std::expected<Id, ValueError> id_from_blob(std::span<const std::uint8_t> bytes);

// "Id(" + text + ")".
std::string debug_string(const Id& id);

}  // namespace vilo::types
