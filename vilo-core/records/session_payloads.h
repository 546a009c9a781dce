// Payloads of the sign-in events and the sealed root-secret escrow.
//
// The sign-in events record who signed in, out, failed a PIN or was locked out; the escrow
// record is the root secret sealed under a password-derived key, carried by
// `adm.user.root_escrow_set` and kept in the compact form in `root_escrows.escrow`. Only the
// fields, their order and their forms live here; what the events do is the sign-in and
// escrow logic's.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "vilo-core/records/id_text.h"
#include "vilo-types/device_id.h"
#include "vilo-types/encoding/record.h"
#include "vilo-types/id.h"

namespace vilo::core::records {

inline constexpr std::string_view kSessionSignedInKind = "sys.session.signed_in";
inline constexpr std::string_view kSessionPinFailedKind = "sys.session.pin_failed";
inline constexpr std::string_view kSessionLockedOutKind = "sys.session.locked_out";
inline constexpr std::string_view kRootEscrowSetKind = "adm.user.root_escrow_set";

struct SessionSignedIn {
    types::Id user_id;
    types::DeviceId device_id;
    std::string method;  // "pin" or "password"
    VILO_RECORD(SessionSignedIn, user_id, device_id, method)
};

struct SessionPinFailed {
    types::Id user_id;
    std::uint32_t attempt = 0;  // the failed-attempt count the sign-in logic recorded
    VILO_RECORD(SessionPinFailed, user_id, attempt)
};

struct SessionLockedOut {
    types::Id user_id;
    std::uint64_t until = 0;  // milliseconds since 1970 UTC
    VILO_RECORD(SessionLockedOut, user_id, until)
};

struct RootEscrow {
    std::array<std::uint8_t, 16> salt{};
    std::uint32_t m_kib = 0;  // Argon2 memory cost
    std::uint32_t t = 0;      // Argon2 passes
    std::uint32_t p = 0;      // Argon2 lanes
    std::array<std::uint8_t, 24> nonce{};
    std::vector<std::uint8_t> ciphertext;
    VILO_RECORD(RootEscrow, salt, m_kib, t, p, nonce, ciphertext)
};

struct RootEscrowSet {
    types::Id user_id;
    RootEscrow escrow;
    VILO_RECORD(RootEscrowSet, user_id, escrow)
};

}  // namespace vilo::core::records
