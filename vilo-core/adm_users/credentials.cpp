// Username, PIN and password rules; Argon2 hashing and verification.

#include "vilo-core/adm_users/credentials.h"

#include <cstddef>
#include <utility>

#include <unicode/uchar.h>
#include <unicode/ustring.h>
#include <unicode/utf16.h>
#include <unicode/utf8.h>

#include "vilo-core/escrow/root_escrow.h"
#include "vilo-core/perm/perm_schema.h"
#include "vilo-crypto/bytes.h"
#include "vilo-crypto/random.h"
#include "vilo-types/unicode_space.h"

namespace vilo::core::adm_users {

namespace {

using engine::CoreError;

constexpr std::string_view kUsernameRule = "username must be 3-32 letters, digits, '.', '_' or '-'";

bool username_byte(char c) {
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' || c == '_' || c == '-';
}

// Every digit one more (step 1) or one less (step -1) than the one before.
bool runs_by(std::string_view digits, int step) {
    for (std::size_t i = 1; i < digits.size(); ++i) {
        if (digits[i] - digits[i - 1] != step) {
            return false;
        }
    }
    return true;
}

crypto::Argon2Params params_of(const HashCost& cost) {
    return crypto::Argon2Params{cost.m_kib, cost.passes, 1};
}

std::expected<std::string, CoreError> hashed(std::expected<std::string, crypto::CryptoError> h) {
    if (!h) {
        return std::unexpected(CoreError::encoding(h.error().text()));
    }
    return std::move(*h);
}

// The first code point of `text` upper-cased by the full mapping (one character may become
// several, as "ß" becomes "SS"), appended to `out`.
void append_upper_first(std::string_view text, std::string& out) {
    if (text.empty()) {
        return;
    }
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    const auto length = static_cast<std::int32_t>(text.size());
    std::int32_t i = 0;
    UChar32 c = 0;
    U8_NEXT(bytes, i, length, c);
    if (c < 0) {
        return;
    }
    UChar source[2];
    std::int32_t source_length = 0;
    U16_APPEND_UNSAFE(source, source_length, c);
    UChar upper[8];
    UErrorCode status = U_ZERO_ERROR;
    const std::int32_t upper_length = u_strToUpper(upper, 8, source, source_length, "", &status);
    if (U_FAILURE(status)) {
        out.append(text.substr(0, static_cast<std::size_t>(i)));
        return;
    }
    char utf8[32];
    std::int32_t utf8_length = 0;
    status = U_ZERO_ERROR;
    u_strToUTF8(utf8, sizeof utf8, &utf8_length, upper, upper_length, &status);
    if (U_FAILURE(status)) {
        out.append(text.substr(0, static_cast<std::size_t>(i)));
        return;
    }
    out.append(utf8, static_cast<std::size_t>(utf8_length));
}

// The first two words of `text`, split at Unicode white space.
std::pair<std::string_view, std::string_view> first_two_words(std::string_view text) {
    std::string_view words[2];
    std::size_t found = 0;
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    const auto length = static_cast<std::int32_t>(text.size());
    std::int32_t i = 0;
    std::int32_t start = -1;
    while (i < length && found < 2) {
        const std::int32_t at = i;
        UChar32 c = 0;
        U8_NEXT(bytes, i, length, c);
        const bool space = c >= 0 && u_isUWhiteSpace(c);
        if (!space && start < 0) {
            start = at;
        } else if (space && start >= 0) {
            words[found++] =
                text.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(at - start));
            start = -1;
        }
    }
    if (found < 2 && start >= 0) {
        words[found++] = text.substr(static_cast<std::size_t>(start));
    }
    return {words[0], words[1]};
}

}  // namespace

void wipe_text(std::string& text) noexcept {
    crypto::wipe({reinterpret_cast<std::uint8_t*>(text.data()), text.capacity()});
    text.clear();
}

SecretText::SecretText(std::string text) : text_(text) {
    wipe_text(text);
}

SecretText::SecretText(SecretText&& other) noexcept : text_(std::move(other.text_)) {
    wipe_text(other.text_);
}

SecretText& SecretText::operator=(SecretText&& other) noexcept {
    if (this != &other) {
        wipe_text(text_);
        text_ = std::move(other.text_);
        wipe_text(other.text_);
    }
    return *this;
}

SecretText::~SecretText() {
    wipe_text(text_);
}

std::expected<std::string, CoreError> normalize_username(std::string_view username) {
    const std::string_view trimmed = types::trim_unicode_space(username);
    if (trimmed.size() < 3 || trimmed.size() > 32) {
        return std::unexpected(CoreError::validation(std::string(kUsernameRule)));
    }
    std::string norm;
    norm.reserve(trimmed.size());
    for (const char c : trimmed) {
        const char lower = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
        if (!username_byte(lower)) {
            return std::unexpected(CoreError::validation(std::string(kUsernameRule)));
        }
        norm.push_back(lower);
    }
    return norm;
}

bool is_pin_format(std::string_view pin) {
    bool digits = pin.size() >= 4 && pin.size() <= 6;
    for (const char c : pin) {
        digits = digits && c >= '0' && c <= '9';
    }
    return digits;
}

std::expected<void, CoreError> validate_pin(std::string_view pin,
                                            std::optional<std::string_view> current) {
    if (!is_pin_format(pin)) {
        return std::unexpected(CoreError::validation("PIN must be 4 to 6 digits"));
    }
    if (current && crypto::constant_time_equal(crypto::as_bytes(pin), crypto::as_bytes(*current))) {
        return std::unexpected(CoreError::validation("the new PIN must be different"));
    }
    if (runs_by(pin, 0) || runs_by(pin, 1) || runs_by(pin, -1)) {
        return std::unexpected(CoreError::validation("this PIN is too easy to guess"));
    }
    return {};
}

std::expected<void, CoreError> validate_password(const types::Id& role, std::string_view password) {
    const std::size_t minimum = role == perm::owner_role_id ? 10 : 8;
    std::size_t characters = 0;
    for (const char c : password) {
        // Every scalar value has exactly one byte that is not a continuation byte.
        characters += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
    }
    if (characters < minimum) {
        return std::unexpected(CoreError::validation("password must be at least " +
                                                     std::to_string(minimum) + " characters"));
    }
    return {};
}

SecretText generate_temporary_pin() {
    for (;;) {
        const auto drawn = crypto::random_array<4>();
        std::uint32_t value = 0;
        for (const std::uint8_t b : drawn) {
            value = (value << 8) | b;
        }
        std::string pin(6, '0');
        value %= 1'000'000;
        for (std::size_t i = pin.size(); i-- > 0; value /= 10) {
            pin[i] = static_cast<char>('0' + value % 10);
        }
        if (validate_pin(pin, std::nullopt)) {
            return SecretText(std::move(pin));
        }
        wipe_text(pin);
    }
}

std::string derive_initials(std::string_view display_name, std::string_view fallback) {
    const auto [first, second] = first_two_words(display_name);
    std::string initials;
    append_upper_first(first, initials);
    append_upper_first(second, initials);
    if (initials.empty()) {
        append_upper_first(fallback, initials);
    }
    return initials;
}

std::expected<std::string, CoreError> hash_secret(std::string_view secret, const HashCost& cost) {
    return hashed(crypto::argon2id_hash_encoded(secret, params_of(cost)));
}

std::expected<std::string, CoreError> hash_secret(std::string_view secret, const HashCost& cost,
                                                  std::span<const std::uint8_t> salt) {
    return hashed(crypto::argon2id_hash_encoded(secret, salt, params_of(cost)));
}

bool verify_secret(std::string_view stored_hash, std::string_view secret) {
    const auto matches =
        crypto::argon2_verify_encoded(stored_hash, secret, escrow::kAcceptedArgon2Costs);
    return matches.value_or(false);
}

}  // namespace vilo::core::adm_users
