// Id: ULID layout, Crockford base-32 text and the 16-byte big-endian form.

#include "vilo-types/id.h"

#include <sodium.h>

#include <algorithm>
#include <string>

#include "vilo-types/clock.h"
#include "vilo-types/fatal.h"

namespace vilo::types {
namespace {

constexpr char kAlphabet[] = "0123456789ABCDEFGHJKMNPQRSTVWXYZ";

// Crockford digit value of an ASCII character (either case), or -1.
constexpr std::array<std::int8_t, 256> make_decode_table() {
    std::array<std::int8_t, 256> table{};
    for (auto& v : table) {
        v = -1;
    }
    for (int i = 0; i < 32; ++i) {
        const char c = kAlphabet[i];
        table[static_cast<unsigned char>(c)] = static_cast<std::int8_t>(i);
        if (c >= 'A' && c <= 'Z') {
            table[static_cast<unsigned char>(c - 'A' + 'a')] = static_cast<std::int8_t>(i);
        }
    }
    return table;
}
constexpr auto kDecode = make_decode_table();

void fill_os_random(std::span<std::uint8_t> out) {
    // sodium_init is safe to call from several threads and more than once.
    if (sodium_init() < 0) {
        fatal("OS randomness unavailable");
    }
    randombytes_buf(out.data(), out.size());
}

}  // namespace

Id::Bytes Id::bytes() const {
    Bytes out{};
    Uint128 v = value_;
    for (std::size_t i = kBytes; i-- > 0;) {
        out[i] = static_cast<std::uint8_t>(v);
        v >>= 8;
    }
    return out;
}

Id Id::from_bytes(const Bytes& bytes) {
    Uint128 v = 0;
    for (std::uint8_t b : bytes) {
        v = (v << 8) | b;
    }
    return Id(v);
}

std::string Id::text() const {
    std::string out(kTextLength, '0');
    Uint128 v = value_;
    for (std::size_t i = kTextLength; i-- > 0;) {
        out[i] = kAlphabet[static_cast<unsigned>(v & 31)];
        v >>= 5;
    }
    return out;
}

Id id_from_parts(std::uint64_t time_ms, const std::array<std::uint8_t, 10>& random) {
    Uint128 v = time_ms & ((std::uint64_t{1} << 48) - 1);
    for (std::uint8_t b : random) {
        v = (v << 8) | b;
    }
    return Id(v);
}

Id new_id() {
    std::array<std::uint8_t, 10> random{};
    fill_os_random(random);
    return id_from_parts(now_wall_ms(), random);
}

std::expected<Id, ValueError> parse_id(std::string_view text) {
    if (text.size() != Id::kTextLength) {
        return std::unexpected(ValueError::invalid_id(std::string(text)));
    }
    Uint128 v = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const int digit = kDecode[static_cast<unsigned char>(text[i])];
        // 26 digits hold 130 bits; the first may only carry the top 3 of 128.
        if (digit < 0 || (i == 0 && digit > 7)) {
            return std::unexpected(ValueError::invalid_id(std::string(text)));
        }
        v = (v << 5) | static_cast<Uint128>(digit);
    }
    return Id(v);
}

std::expected<Id, ValueError> id_from_blob(std::span<const std::uint8_t> bytes) {
    if (bytes.size() != Id::kBytes) {
        return std::unexpected(ValueError::invalid_id(std::to_string(bytes.size()) + " bytes"));
    }
    Id::Bytes b{};
    std::copy(bytes.begin(), bytes.end(), b.begin());
    return Id::from_bytes(b);
}

std::string debug_string(const Id& id) {
    return "Id(" + id.text() + ")";
}

}  // namespace vilo::types
