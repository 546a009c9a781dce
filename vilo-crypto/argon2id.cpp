// Argon2 over libargon2 (the reference implementation, built with threads).

#include "vilo-crypto/argon2id.h"

#include "vilo-crypto/random.h"

#include <argon2.h>

#include <charconv>
#include <optional>

namespace vilo::crypto {

namespace {

constexpr std::string_view hash_string_error = "argon2 hash string is not readable";

// The library's refusals in the wording our callers pass on.
std::string argon2_text(int code) {
    switch (code) {
        case ARGON2_MEMORY_TOO_LITTLE:
            return "memory cost is too small";
        case ARGON2_MEMORY_TOO_MUCH:
            return "memory cost is too large";
        case ARGON2_TIME_TOO_SMALL:
            return "time cost is too small";
        case ARGON2_TIME_TOO_LARGE:
            return "time cost is too large";
        case ARGON2_LANES_TOO_FEW:
        case ARGON2_THREADS_TOO_FEW:
            return "not enough threads";
        case ARGON2_LANES_TOO_MANY:
        case ARGON2_THREADS_TOO_MANY:
            return "too many threads";
        case ARGON2_SALT_TOO_SHORT:
            return "salt is too short";
        case ARGON2_SALT_TOO_LONG:
            return "salt is too long";
        case ARGON2_PWD_TOO_LONG:
            return "password is too long";
        case ARGON2_OUTPUT_TOO_SHORT:
            return "output is too short";
        case ARGON2_OUTPUT_TOO_LONG:
            return "output is too long";
        case ARGON2_SECRET_TOO_LONG:
            return "secret is too long";
        case ARGON2_AD_TOO_LONG:
            return "associated data is too long";
        default:
            return argon2_error_message(code);
    }
}

CryptoError library_error(int code) {
    return CryptoError(CryptoError::Kind::Argon2, argon2_text(code));
}

CryptoError unreadable() {
    return CryptoError(CryptoError::Kind::BadHashString, std::string(hash_string_error));
}

CryptoError unreadable(int code) {
    return CryptoError(CryptoError::Kind::BadHashString,
                       std::string(hash_string_error) + ": " + argon2_text(code));
}

// Cuts `prefix` off the front of `text`; false when it is not there.
bool take(std::string_view& text, std::string_view prefix) {
    if (!text.starts_with(prefix)) {
        return false;
    }
    text.remove_prefix(prefix.size());
    return true;
}

// Reads the decimal number that starts `text` and cuts it off.
std::optional<std::uint32_t> take_number(std::string_view& text) {
    std::uint32_t value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end == text.data()) {
        return std::nullopt;
    }
    text.remove_prefix(static_cast<std::size_t>(end - text.data()));
    return value;
}

argon2_type library_type(Argon2Variant variant) {
    switch (variant) {
        case Argon2Variant::D:
            return Argon2_d;
        case Argon2Variant::I:
            return Argon2_i;
        case Argon2Variant::Id:
            break;
    }
    return Argon2_id;
}

}  // namespace

bool Argon2Limits::allows(const Argon2Params& params) const {
    return params.m_kib >= min.m_kib && params.m_kib <= max.m_kib && params.t >= min.t &&
           params.t <= max.t && params.p >= min.p && params.p <= max.p;
}

std::expected<Secret<argon2_key_size>, CryptoError> argon2id_derive_key(
    std::string_view password, ByteView salt, const Argon2Params& params) {
    Secret<argon2_key_size> key;
    int rc = argon2id_hash_raw(params.t, params.m_kib, params.p, password.data(), password.size(),
                               salt.data(), salt.size(), key.data(), key.size());
    if (rc != ARGON2_OK) {
        return std::unexpected(library_error(rc));
    }
    return key;
}

std::expected<std::string, CryptoError> argon2id_hash_encoded(std::string_view password,
                                                              ByteView salt,
                                                              const Argon2Params& params) {
    std::string encoded(
        argon2_encodedlen(params.t, params.m_kib, params.p, static_cast<std::uint32_t>(salt.size()),
                          argon2_key_size, Argon2_id),
        '\0');
    int rc = ::argon2id_hash_encoded(params.t, params.m_kib, params.p, password.data(),
                                     password.size(), salt.data(), salt.size(), argon2_key_size,
                                     encoded.data(), encoded.size());
    if (rc != ARGON2_OK) {
        return std::unexpected(library_error(rc));
    }
    if (auto end = encoded.find('\0'); end != std::string::npos) {
        encoded.resize(end);
    }
    return encoded;
}

std::expected<std::string, CryptoError> argon2id_hash_encoded(std::string_view password,
                                                              const Argon2Params& params) {
    auto salt = random_array<argon2_salt_size>();
    return argon2id_hash_encoded(password, salt, params);
}

std::expected<Argon2HashInfo, CryptoError> argon2_read_encoded(std::string_view encoded) {
    Argon2HashInfo info;
    if (take(encoded, "$argon2id$")) {
        info.variant = Argon2Variant::Id;
    } else if (take(encoded, "$argon2i$")) {
        info.variant = Argon2Variant::I;
    } else if (take(encoded, "$argon2d$")) {
        info.variant = Argon2Variant::D;
    } else {
        return std::unexpected(unreadable());
    }
    // Hashes of the first version of the algorithm were written without "v=".
    info.version = ARGON2_VERSION_10;
    if (take(encoded, "v=")) {
        auto version = take_number(encoded);
        if (!version || !take(encoded, "$")) {
            return std::unexpected(unreadable());
        }
        info.version = *version;
    }
    std::optional<std::uint32_t> m, t, p;
    if (!take(encoded, "m=") || !(m = take_number(encoded)) || !take(encoded, ",t=") ||
        !(t = take_number(encoded)) || !take(encoded, ",p=") || !(p = take_number(encoded)) ||
        !take(encoded, "$")) {
        return std::unexpected(unreadable());
    }
    info.params = Argon2Params{*m, *t, *p};
    return info;
}

std::expected<bool, CryptoError> argon2_verify_encoded(std::string_view encoded,
                                                       std::string_view password,
                                                       const Argon2Limits& limits) {
    auto info = argon2_read_encoded(encoded);
    if (!info) {
        return std::unexpected(info.error());
    }
    if (!limits.allows(info->params)) {
        return std::unexpected(
            CryptoError(CryptoError::Kind::Argon2, "argon2 costs outside the accepted limits"));
    }
    // The library wants a terminated string; an embedded NUL would cut it short.
    if (encoded.find('\0') != std::string_view::npos) {
        return std::unexpected(unreadable());
    }
    std::string text(encoded);
    int rc =
        argon2_verify(text.c_str(), password.data(), password.size(), library_type(info->variant));
    switch (rc) {
        case ARGON2_OK:
            return true;
        case ARGON2_VERIFY_MISMATCH:
            return false;
        // Failures of the hashing itself; every other code is the library's
        // refusal of what the text says (a salt or hash too short, a bad version).
        case ARGON2_MEMORY_ALLOCATION_ERROR:
        case ARGON2_THREAD_FAIL:
            return std::unexpected(library_error(rc));
        default:
            return std::unexpected(unreadable(rc));
    }
}

}  // namespace vilo::crypto
