// Actor and OverrideProof: who performs a request, and another user's approval.
//
// An OverrideProof says that one user approved one permission at one time. Only
// the approver-PIN check of the session module can make one: its constructor is
// private and that check is its only friend, so no code can approve an action
// by building a proof by hand. A proof may be copied (a copy proves the same
// approval) and is attached to the one command it was asked for.
//
// An Actor is the signed-in user and at most one approval; commands that accept
// several approvals at once take them as a separate list.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "vilo-types/id.h"

namespace vilo::core::session::detail {
class ApprovalIssuer;
}  // namespace vilo::core::session::detail

namespace vilo::core::perm {

class OverrideProof {
  public:
    // The approving user.
    const types::Id& user_id() const { return user_id_; }
    // The permission key approved, compared byte for byte by the checks.
    const std::string& permission() const { return permission_; }
    // When the approver's PIN was checked, in milliseconds since 1970.
    std::int64_t at_ms() const { return at_ms_; }

    friend bool operator==(const OverrideProof&, const OverrideProof&) = default;

  private:
    friend class session::detail::ApprovalIssuer;

    OverrideProof(types::Id user_id, std::string permission, std::int64_t at_ms)
        : user_id_(user_id), permission_(std::move(permission)), at_ms_(at_ms) {}

    types::Id user_id_;
    std::string permission_;
    std::int64_t at_ms_ = 0;
};

struct Actor {
    types::Id user_id;
    std::optional<OverrideProof> approval;
};

}  // namespace vilo::core::perm
