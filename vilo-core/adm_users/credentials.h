// The rules every username, PIN and password must pass, and the hashing and checking of PINs
// and passwords against their stored Argon2 hashes.
//
// The stored form is the standard PHC text of an Argon2 hash. New hashes are Argon2id with
// one lane, a fresh 16-byte salt and a 32-byte hash, at the PIN or the password cost. A text
// that does not read, an algorithm other than argon2d, argon2i or argon2id, or costs outside
// the accepted bounds count as a mismatch: a hash received from another PC can never make a
// sign-in arbitrarily slow or memory-hungry. Secrets are only hashed or compared, never logged
// or kept; the texts that carry them are wiped when they go away.
#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "vilo-core/engine/core_error.h"
#include "vilo-crypto/argon2id.h"
#include "vilo-types/id.h"

namespace vilo::core::adm_users {

// Memory (KiB) and passes of a new hash; always one lane.
struct HashCost {
    std::uint32_t m_kib = 0;
    std::uint32_t passes = 0;
};
inline constexpr HashCost kPinHashCost{19'456, 2};
inline constexpr HashCost kPasswordHashCost{65'536, 3};

// Clears a text's whole buffer, not only its current length: a short text moved away leaves
// its characters behind in the source's inline buffer.
void wipe_text(std::string& text) noexcept;

// A PIN or password in memory. Move-only; its characters are wiped when it goes away, and the
// text it was made from is wiped at once.
class SecretText {
  public:
    SecretText() = default;
    explicit SecretText(std::string text);
    SecretText(SecretText&& other) noexcept;
    SecretText& operator=(SecretText&& other) noexcept;
    SecretText(const SecretText&) = delete;
    SecretText& operator=(const SecretText&) = delete;
    ~SecretText();

    std::string_view view() const { return text_; }

  private:
    std::string text_;
};

// `username` without surrounding white space, lower-cased; `Validation` "username must be
// 3-32 letters, digits, '.', '_' or '-'" unless it is 3 to 32 of a-z, 0-9, '.', '_', '-'.
// Any character outside ASCII is refused before lower-casing, so the name checked for
// uniqueness is always the one the database lower-cases into `username_norm`.
std::expected<std::string, engine::CoreError> normalize_username(std::string_view username);

// 4 to 6 bytes, each an ASCII digit 0 to 9.
bool is_pin_format(std::string_view pin);

// `Validation` "PIN must be 4 to 6 digits", then "the new PIN must be different" (equal to
// `current`), then "this PIN is too easy to guess" (all digits equal, or each one more, or
// each one less, than the one before; 9 to 0 is no step).
std::expected<void, engine::CoreError> validate_pin(std::string_view pin,
                                                    std::optional<std::string_view> current);

// `Validation` "password must be at least N characters": N is 10 for the Owner role, 8 for
// any other; characters are Unicode scalar values, not bytes.
std::expected<void, engine::CoreError> validate_password(const types::Id& role,
                                                         std::string_view password);

// Six random digits that pass `validate_pin`.
SecretText generate_temporary_pin();

// The first character of each of the first two words of the display name, upper-cased (full
// Unicode upper-casing); the fallback's first character upper-cased when the name is blank.
std::string derive_initials(std::string_view display_name, std::string_view fallback);

// The PHC text of the secret with a fresh salt; `Encoding` with the hashing library's text.
std::expected<std::string, engine::CoreError> hash_secret(std::string_view secret,
                                                          const HashCost& cost);
// The same with the given salt.
std::expected<std::string, engine::CoreError> hash_secret(std::string_view secret,
                                                          const HashCost& cost,
                                                          std::span<const std::uint8_t> salt);

bool verify_secret(std::string_view stored_hash, std::string_view secret);

}  // namespace vilo::core::adm_users
