// The compact binary form's primitives: LEB128 varints, zigzag, raw bytes and UTF-8 checks.
//
// The writer appends to a growable buffer and cannot run out of room; it records the first
// value that no PC could read back: text that is not valid UTF-8, or an enum value outside its
// declared names. The reader is strict and bounded: a varint longer or larger than its width
// allows is refused, and every length is checked against the bytes that remain before
// anything is taken or allocated.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "vilo-types/encoding/error.h"
#include "vilo-types/int128.h"
#include "vilo-types/try.h"

namespace vilo::types::encoding {

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool is_valid_utf8(std::string_view text);

constexpr std::uint64_t zigzag_encode(std::int64_t n) {
    return (static_cast<std::uint64_t>(n) << 1) ^ static_cast<std::uint64_t>(n >> 63);
}

constexpr std::int64_t zigzag_decode(std::uint64_t u) {
    return static_cast<std::int64_t>((u >> 1) ^ (~(u & 1) + 1));
}

// How many bytes a varint of each width may take, and the largest last byte allowed.
struct VarintLimit {
    unsigned max_bytes;
    std::uint8_t last_max;
    std::string_view name;
};
inline constexpr VarintLimit kVarintU16{3, 0x03, "u16"};
inline constexpr VarintLimit kVarintU32{5, 0x0F, "u32"};
inline constexpr VarintLimit kVarintU64{10, 0x01, "u64"};
inline constexpr VarintLimit kVarintU128{19, 0x03, "id"};

class Writer {
  public:
    void put_u8(std::uint8_t byte) { buf_.push_back(byte); }

    // Seven bits a byte, lowest first, for an unsigned value of any width.
    template <class U>
    void put_leb128(U value) {
        while (value >= 0x80) {
            buf_.push_back(static_cast<std::uint8_t>(value) | 0x80);
            value >>= 7;
        }
        buf_.push_back(static_cast<std::uint8_t>(value));
    }

    void put_varint(std::uint64_t value) { put_leb128(value); }
    void put_varint128(Uint128 value) { put_leb128(value); }

    void put_bytes(std::span<const std::uint8_t> bytes) {
        buf_.insert(buf_.end(), bytes.begin(), bytes.end());
    }

    void put_text(std::string_view text) {
        if (!is_valid_utf8(text)) {
            fail("text is not valid UTF-8");
        }
        put_varint(text.size());
        const auto* data = reinterpret_cast<const std::uint8_t*>(text.data());
        buf_.insert(buf_.end(), data, data + text.size());
    }

    // Keeps the first failure; the buffer is not handed out once one is recorded.
    void fail(std::string message) {
        if (!error_) {
            error_ = EncodingError{std::move(message)};
        }
    }

    const std::optional<EncodingError>& error() const { return error_; }
    std::vector<std::uint8_t>& buffer() { return buf_; }

  private:
    std::vector<std::uint8_t> buf_;
    std::optional<EncodingError> error_;
};

class Reader {
  public:
    explicit Reader(std::span<const std::uint8_t> data) : data_(data) {}

    std::size_t remaining() const { return data_.size() - pos_; }
    std::size_t position() const { return pos_; }

    Result<std::uint8_t> u8() {
        if (pos_ >= data_.size()) {
            return end_of_input();
        }
        return data_[pos_++];
    }

    // A varint read into U, which must be wide enough for the limit.
    template <class U>
    Result<U> leb128(const VarintLimit& limit) {
        U value = 0;
        for (unsigned i = 0; i < limit.max_bytes; ++i) {
            if (pos_ >= data_.size()) {
                return end_of_input();
            }
            const std::uint8_t byte = data_[pos_++];
            if (i + 1 == limit.max_bytes && byte > limit.last_max) {
                return bad_varint(limit);
            }
            value |= static_cast<U>(byte & 0x7F) << (7 * i);
            if ((byte & 0x80) == 0) {
                return value;
            }
        }
        return bad_varint(limit);
    }

    // Widths up to 64 bits.
    Result<std::uint64_t> varint(const VarintLimit& limit) { return leb128<std::uint64_t>(limit); }

    Result<Uint128> varint128() { return leb128<Uint128>(kVarintU128); }

    // A length read from the input, refused before anything is allocated when the input
    // cannot hold that many bytes.
    Result<std::size_t> length() {
        const std::uint64_t n = VILO_TRY(varint(kVarintU64));
        if (n > remaining()) {
            return encoding_failure("length " + std::to_string(n) + " exceeds the " +
                                    std::to_string(remaining()) + " remaining bytes");
        }
        return static_cast<std::size_t>(n);
    }

    Result<std::span<const std::uint8_t>> take(std::size_t n) {
        if (n > remaining()) {
            return end_of_input();
        }
        auto bytes = data_.subspan(pos_, n);
        pos_ += n;
        return bytes;
    }

  private:
    static std::unexpected<EncodingError> end_of_input() {
        return encoding_failure("unexpected end of input");
    }
    static std::unexpected<EncodingError> bad_varint(const VarintLimit& limit) {
        return encoding_failure("bad varint: too long or too large for " + std::string(limit.name));
    }

    std::span<const std::uint8_t> data_;
    std::size_t pos_ = 0;
};

}  // namespace vilo::types::encoding
