// The attention items about users.
//
// Without an active user on the Owner role nobody can change roles, users or the business's
// settings; that item leads to the users screen (and owner rescue). A user holding a
// temporary PIN has not signed in since an administrator made it; each such active user gets
// an item leading to their own page.
#pragma once

#include <cstdint>
#include <expected>
#include <string_view>

#include "vilo-core/attention/attention_item.h"
#include "vilo-core/engine/component_registry.h"

namespace vilo::core::adm_users {

// The system items about users: users on an inactive role, changes made without
// permission, duplicate user names and the missing owner.
void register_users_attention(engine::ComponentRegistry& registry);

// One item "adm-att-temporary-pin" per active user who must still change a temporary PIN, in
// the users list's order.
class TemporaryPinSource final : public attention::AttentionSource {
  public:
    std::string_view area() const override { return attention::kAreaAdmin; }
    std::expected<attention::Items, engine::CoreError> collect(store::Connection& connection,
                                                               std::int64_t now) const override;
};

class NoOwnerSource final : public attention::AttentionSource {
  public:
    std::string_view area() const override { return attention::kAreaAdmin; }
    // One item "att-adm-no-owner" when users exist and no active one holds the Owner role.
    std::expected<attention::Items, engine::CoreError> collect(store::Connection& connection,
                                                               std::int64_t now) const override;
};

}  // namespace vilo::core::adm_users
