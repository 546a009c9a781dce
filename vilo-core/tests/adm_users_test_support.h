// A shop PC for the user command tests: the program's registry, a business founded by the PC
// (or by another one), users made through their creation operations with cheap hashes, and
// custom roles made through role operations.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "session_test_support.h"
#include "vilo-core/adm_users/role_events.h"
#include "vilo-core/adm_users/user_events.h"
#include "vilo-core/escrow/root_escrow.h"
#include "vilo-core/perm/actor.h"
#include "vilo-core/perm/perm_schema.h"
#include "vilo-oplog/signing_key.h"

namespace vilo::core::testing {

inline perm::Actor as_actor(const types::Id& user) {
    return perm::Actor{user, std::nullopt};
}

inline escrow::RootSecret root_secret(std::uint8_t first) {
    std::array<std::uint8_t, 32> bytes{};
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        bytes[i] = static_cast<std::uint8_t>(first + i);
    }
    return escrow::RootSecret(bytes);
}

// The business row, founded by `founder` with the root key whose seed is `secret`.
inline void found_business(engine::testing::TestPc& pc, const types::DeviceId& founder,
                           const escrow::RootSecret& secret) {
    const auto root = oplog::signing_key_from_seed(secret.bytes());
    auto done = pc.connection.execute(
        "INSERT INTO business(id, business_id, root_pubkey, founding_device, created_wall) "
        "VALUES (1, ?1, ?2, ?3, 1700000000000)",
        types::Id(77),
        std::vector<std::uint8_t>(root.public_key().begin(), root.public_key().end()), founder);
    ASSERT_TRUE(done) << done.error().message;
}

// A custom role holding exactly the listed flags.
inline types::Id add_role(engine::testing::TestPc& pc, const types::Id& role,
                          const std::vector<std::string>& flags) {
    std::vector<engine::OpDraft> drafts;
    drafts.push_back(*engine::make_draft(adm_users::kRoleCreatedKind,
                                         records::RoleCreated{role, "Custom", std::nullopt}));
    for (const std::string& key : flags) {
        drafts.push_back(
            *engine::make_draft(adm_users::kRolePermissionSetKind,
                                records::RolePermissionSet{role, key, records::PermFlag{true}}));
    }
    pc.write(std::move(drafts));
    return role;
}

template <class T>
void write_op(engine::testing::TestPc& pc, const engine::OpKind& kind, const T& record,
              std::optional<types::Id> actor = std::nullopt) {
    auto draft = engine::make_draft(kind, record);
    ASSERT_TRUE(draft);
    std::vector<engine::OpDraft> drafts;
    drafts.push_back(std::move(*draft));
    pc.write(std::move(drafts), actor);
}

}  // namespace vilo::core::testing
