// CryptoError helpers.

#include "vilo-crypto/error.h"

namespace vilo::crypto {

CryptoError CryptoError::bad_length(const char* what, std::size_t got, std::size_t expected) {
    return CryptoError(Kind::BadLength, std::string(what) + ": " + std::to_string(got) +
                                            " bytes, expected " + std::to_string(expected));
}

}  // namespace vilo::crypto
