// A PC with the real component registry and users made through `adm.user.created`, for the
// sign-in, approval and role tests.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine_test_support.h"
#include "vilo-core/adm_users/user_events.h"
#include "vilo-core/components/components.h"
#include "vilo-crypto/argon2id.h"

namespace vilo::core::testing {

// Cheap costs: the tests check behaviour, not hashing strength.
inline std::string quick_hash(const std::string& secret) {
    auto hash = crypto::argon2id_hash_encoded(secret, crypto::Argon2Params{8, 1, 1});
    EXPECT_TRUE(hash);
    return hash.value_or("");
}

inline std::shared_ptr<const engine::ComponentRegistry> program_registry() {
    return std::make_shared<const engine::ComponentRegistry>(
        components::build_component_registry());
}

inline engine::testing::TestPc make_shop_pc(std::uint8_t seed, std::uint64_t now_ms) {
    return engine::testing::make_pc(seed, now_ms, program_registry());
}

struct NewUser {
    types::Id id;
    types::Id role;
    std::string name;
    std::string pin;
    std::optional<std::string> password;
    std::optional<std::uint16_t> auto_lock_min;
};

inline adm_users::UserCreated user_created(const NewUser& u) {
    return adm_users::UserCreated{
        u.id,
        u.name,
        u.name,
        u.name.substr(0, 1),
        u.role,
        quick_hash(u.pin),
        u.password ? std::optional(quick_hash(*u.password)) : std::nullopt,
        false,
        "en",
        u.auto_lock_min};
}

inline void add_user(engine::testing::TestPc& pc, const NewUser& u) {
    auto draft = engine::make_draft(adm_users::kUserCreatedKind, user_created(u));
    ASSERT_TRUE(draft);
    std::vector<engine::OpDraft> drafts;
    drafts.push_back(std::move(*draft));
    pc.write(std::move(drafts));
}

}  // namespace vilo::core::testing
