// Starting libsodium once for the whole program.
//
// Every wrapper that uses libsodium calls `detail::ensure_sodium()` first. The
// first call starts the library and installs its failure handler: libsodium
// stops the program when the operating system cannot give random bytes, and
// the handler makes sure that stop is logged with "OS randomness unavailable".
#pragma once

namespace vilo::crypto::detail {

void ensure_sodium();

// Marks the current thread as drawing random bytes, so a libsodium failure
// raised meanwhile is reported as missing randomness.
class RandomnessScope {
  public:
    RandomnessScope();
    ~RandomnessScope();
    RandomnessScope(const RandomnessScope&) = delete;
    RandomnessScope& operator=(const RandomnessScope&) = delete;

  private:
    bool outer_;
};

}  // namespace vilo::crypto::detail
