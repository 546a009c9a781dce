// libsodium start-up and its failure handler.

#include "vilo-crypto/sodium_init.h"

#include "vilo-types/fatal.h"

#include <sodium.h>

#include <mutex>

namespace vilo::crypto::detail {

namespace {

thread_local bool drawing_randomness = false;

void on_sodium_failure() {
    // libsodium calls this instead of returning when it cannot go on; the
    // only such case our wrappers can meet is a random source that failed.
    if (drawing_randomness) {
        vilo::types::fatal("OS randomness unavailable");
    }
    vilo::types::fatal("libsodium misuse");
}

}  // namespace

RandomnessScope::RandomnessScope() : outer_(drawing_randomness) {
    drawing_randomness = true;
}

RandomnessScope::~RandomnessScope() {
    drawing_randomness = outer_;
}

void ensure_sodium() {
    static std::once_flag once;
    std::call_once(once, [] {
        sodium_set_misuse_handler(&on_sodium_failure);
        // Starting the library opens and seeds the random source.
        RandomnessScope scope;
        if (sodium_init() < 0) {
            vilo::types::fatal("OS randomness unavailable");
        }
    });
}

}  // namespace vilo::crypto::detail
