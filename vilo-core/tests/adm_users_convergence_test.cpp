// User and role operations converge: PCs that receive them in any order, with duplicates and
// with the creations arriving last, end with identical rows, and a rebuild gives them again.

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "adm_users_test_support.h"
#include "sys_test_support.h"
#include "vilo-core/engine/rebuild.h"
#include "vilo-oplog/oplog_store.h"

namespace vilo::core::adm_users {
namespace {

using engine::OpDraft;
using engine::testing::count;
using engine::testing::rows_of;
using engine::testing::TestPc;
using engine::testing::tid;
using Snapshot = std::vector<std::vector<std::string>>;

constexpr std::uint64_t kStart = 1'700'000'000'000;

Snapshot snapshot(store::Connection& c) {
    return {
        rows_of(c, "SELECT * FROM users ORDER BY id"),
        rows_of(c, "SELECT * FROM users_lww ORDER BY entity_id, field"),
        rows_of(c, "SELECT * FROM root_escrows ORDER BY user_id"),
        rows_of(c, "SELECT * FROM roles ORDER BY id"),
        rows_of(c, "SELECT * FROM role_permissions ORDER BY role_id, permission_key"),
        rows_of(c, "SELECT * FROM roles_lww ORDER BY entity_id, field"),
        rows_of(c, "SELECT * FROM pending_apply ORDER BY 1, 2, 3"),
    };
}

template <class T>
OpDraft draft(const engine::OpKind& kind, const T& record) {
    return *engine::make_draft(kind, record);
}

records::RootEscrow escrow_of(std::uint8_t fill) {
    records::RootEscrow escrow;
    escrow.salt.fill(fill);
    escrow.nonce.fill(fill);
    escrow.m_kib = 65536;
    escrow.t = 3;
    escrow.p = 1;
    escrow.ciphertext.assign(48, fill);
    return escrow;
}

std::vector<oplog::Envelope> chain_of(TestPc& pc) {
    return oplog::ops_after_seq(pc.connection, pc.engine->device_id(), 0, 1000).value();
}

class UsersConvergence : public ::testing::TestWithParam<unsigned> {
  protected:
    // Three PCs make their changes without hearing of each other: one creates the users and a
    // custom role, the other two change them concurrently.
    static void SetUpTestSuite() {
        TestPc a = testing::make_shop_pc(61, kStart);
        TestPc b = testing::make_shop_pc(62, kStart + 500);
        TestPc c = testing::make_shop_pc(63, kStart + 200);
        TestPc founder = testing::make_shop_pc(60, kStart - 1000);
        sys::testing::form_business(founder, {&a, &b, &c});
        const types::Id u1 = tid(1), u2 = tid(2), u3 = tid(3), u4 = tid(4), role = tid(50);
        for (const auto& user : {testing::NewUser{u1, perm::owner_role_id, "Olive", "1357"},
                                 testing::NewUser{u2, perm::cashier_role_id, "Cara", "9753"},
                                 testing::NewUser{u3, perm::cashier_role_id, "Carl", "2468"},
                                 testing::NewUser{u4, perm::manager_role_id, "Mona", "8642"}}) {
            testing::add_user(a, user);
        }
        a.write(
            {draft(kRoleCreatedKind, records::RoleCreated{role, "Senior", std::nullopt}),
             draft(kRolePermissionSetKind,
                   records::RolePermissionSet{role, "pos.sale.void", records::PermFlag{true}})});

        records::UserFields b_fields;
        b_fields.display_name = "Olive B";
        b_fields.language = "si";
        b_fields.auto_lock_min = std::optional<std::uint16_t>{};
        records::UserPrefs b_prefs;
        b_prefs.theme = "dark";
        b_prefs.touch_layout = true;
        b.write({draft(kUserUpdatedKind, records::UserUpdated{u1, b_fields}),
                 draft(kUserRoleAssignedKind, records::UserRoleAssigned{u3, perm::manager_role_id}),
                 draft(kUserPinResetKind, records::UserPinReset{u2, "$argon2id$reset"}),
                 draft(kUserPasswordSetKind, records::UserPasswordSet{u2, "$argon2id$pw"}),
                 draft(kUserDeactivatedKind, records::UserDeactivated{u4, "left"}),
                 draft(kUserPrefsSetKind, records::UserPrefsSet{u1, b_prefs}),
                 draft(kUserRootEscrowSetKind, records::RootEscrowSet{u1, escrow_of(1)}),
                 draft(kRoleRenamedKind, records::RoleRenamed{role, "Lead"}),
                 draft(kRolePermissionSetKind,
                       records::RolePermissionSet{role, "pos.sale.void", records::PermFlag{false}}),
                 draft(kRoleDeactivatedKind, records::RoleDeactivated{role})});

        records::UserFields c_fields;
        c_fields.display_name = "Olive C";
        c_fields.initials = "OC";
        records::UserPrefs c_prefs;
        c_prefs.language = "ta";
        c_prefs.font_scale = 130;
        c.write({draft(kUserUpdatedKind, records::UserUpdated{u1, c_fields}),
                 draft(kUserPrefsSetKind, records::UserPrefsSet{u1, c_prefs}),
                 draft(kUserReactivatedKind, records::UserReactivated{u4}),
                 draft(kUserPinChangedKind, records::UserPinChanged{u2, "$argon2id$own"}),
                 draft(kUserRootEscrowSetKind, records::RootEscrowSet{u1, escrow_of(2)}),
                 draft(kUserRootEscrowSetKind, records::RootEscrowSet{u3, escrow_of(3)}),
                 draft(kRoleRenamedKind, records::RoleRenamed{role, "Chief"})});
        c.clock->advance(1000);
        c.write({draft(kUserPasswordSetKind, records::UserPasswordSet{u2, std::nullopt})});

        ops_ = new std::vector<oplog::Envelope>;
        creations_ = new std::vector<oplog::Envelope>;
        founding_ = new std::vector<oplog::Envelope>(chain_of(founder));
        for (TestPc* pc : {&b, &c}) {
            const auto chain = chain_of(*pc);
            ops_->insert(ops_->end(), chain.begin(), chain.end());
        }
        *creations_ = chain_of(a);
    }
    static void TearDownTestSuite() {
        delete ops_;
        delete creations_;
        delete founding_;
    }

    // A PC that holds the business's founding and the admission of every PC that writes.
    static TestPc receiver(std::uint8_t key) {
        TestPc pc = testing::make_shop_pc(key, kStart + 5000);
        EXPECT_EQ(pc.receive(*founding_).rejected, 0u);
        return pc;
    }

    static std::vector<oplog::Envelope>* ops_;
    static std::vector<oplog::Envelope>* creations_;
    static std::vector<oplog::Envelope>* founding_;
};

std::vector<oplog::Envelope>* UsersConvergence::ops_ = nullptr;
std::vector<oplog::Envelope>* UsersConvergence::creations_ = nullptr;
std::vector<oplog::Envelope>* UsersConvergence::founding_ = nullptr;

// The chains of the PCs in `ops` interleaved at random, each in its own order (a PC asks for
// what follows the end of an author's chain it holds, never beyond a gap), about one in three
// operations sent again later, in batches of 1 to 5.
void send_shuffled(TestPc& to, const std::vector<oplog::Envelope>& ops, std::mt19937& rng) {
    std::vector<std::vector<oplog::Envelope>> chains;
    for (const oplog::Envelope& op : ops) {
        auto chain = std::find_if(chains.begin(), chains.end(), [&](const auto& c) {
            return c.front().device_id == op.device_id;
        });
        if (chain == chains.end()) {
            chains.push_back({op});
        } else {
            chain->push_back(op);
        }
    }
    std::vector<std::size_t> next(chains.size(), 0);
    std::vector<oplog::Envelope> order;
    for (std::size_t left = ops.size(); left > 0;) {
        const std::size_t pick = rng() % chains.size();
        if (next[pick] == chains[pick].size()) {
            continue;
        }
        order.push_back(chains[pick][next[pick]++]);
        --left;
        if (rng() % 3 == 0) {
            order.push_back(order[rng() % order.size()]);
        }
    }
    for (std::size_t at = 0; at < order.size();) {
        const std::size_t size = std::min<std::size_t>(order.size() - at, 1 + rng() % 5);
        const auto report =
            to.receive(std::vector<oplog::Envelope>(order.begin() + at, order.begin() + at + size));
        EXPECT_EQ(report.rejected, 0u);
        EXPECT_EQ(report.gaps.size(), 0u);
        at += size;
    }
}

TEST_P(UsersConvergence, AnyOrderOfArrivalGivesTheSameRows) {
    std::mt19937 rng(GetParam());
    TestPc in_order = receiver(70);
    std::vector<oplog::Envelope> all = *creations_;
    all.insert(all.end(), ops_->begin(), ops_->end());
    const auto report = in_order.receive(all);
    EXPECT_EQ(report.rejected, 0u);
    const Snapshot expected = snapshot(in_order.connection);
    EXPECT_TRUE(expected.back().empty()) << "nothing left waiting";
    EXPECT_EQ(rows_of(in_order.connection,
                      "SELECT display_name, initials, language, auto_lock_min, theme, "
                      "font_scale, touch_layout FROM users WHERE username = 'Olive'"),
              (std::vector<std::string>{"Olive B|OC|si|NULL|dark|130|1"}));
    EXPECT_EQ(rows_of(in_order.connection,
                      "SELECT pin_hash, pin_must_change, password_hash FROM users WHERE "
                      "username = 'Cara'"),
              (std::vector<std::string>{"$argon2id$reset|1|NULL"}));
    EXPECT_EQ(rows_of(in_order.connection, "SELECT name, active FROM roles WHERE preset IS NULL"),
              (std::vector<std::string>{"Lead|0"}));

    // Shuffled with duplicates, then with every creation arriving last.
    TestPc shuffled = receiver(71);
    send_shuffled(shuffled, all, rng);
    EXPECT_EQ(snapshot(shuffled.connection), expected);

    TestPc late = receiver(72);
    send_shuffled(late, *ops_, rng);
    EXPECT_GT(count(late.connection, "SELECT COUNT(*) FROM pending_apply"), 0);
    send_shuffled(late, *creations_, rng);
    EXPECT_EQ(snapshot(late.connection), expected);

    ASSERT_TRUE(engine::rebuild_projections(*late.engine, late.connection));
    EXPECT_EQ(snapshot(late.connection), expected);
}

INSTANTIATE_TEST_SUITE_P(Seeds, UsersConvergence, ::testing::Values(1u, 7u, 42u, 2024u));

}  // namespace
}  // namespace vilo::core::adm_users
