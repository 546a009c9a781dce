// The tables of permissions and roles, and the seed of the catalogue.
//
// The component "perm" owns `permissions`, `roles`, `role_permissions` and
// `roles_lww`. Its migration steps, applied once each in order, create the
// tables (1), seed the catalogue and the three preset roles with their default
// grants (2), create `roles_lww` (3), and ask for a projection rebuild when
// received grants wait for a permission key that the catalogue now knows (4).
//
// The preset roles have the fixed ids 1, 2 and 3 on every PC, so the seeded
// grants of all PCs name the same roles. Every seeded grant carries a clock of
// 44 zero bytes, so any grant later written by an operation wins the merge.
#pragma once

#include <cstdint>
#include <expected>
#include <string>
#include <string_view>
#include <vector>

#include "vilo-store/migrations.h"
#include "vilo-store/store_error.h"
#include "vilo-store/transaction.h"
#include "vilo-types/id.h"

namespace vilo::core::perm {

inline constexpr std::string_view kPermComponent = "perm";

inline constexpr types::Id owner_role_id{1};
inline constexpr types::Id manager_role_id{2};
inline constexpr types::Id cashier_role_id{3};

// The entity key "perm:<key>" that a grant of a permission this program does not know yet
// waits on.
inline constexpr std::string_view kPermEntityPrefix = "perm:";
std::string perm_entity_key(std::string_view permission_key);

// Migration step 2: the three preset roles, then every catalogue line as a
// permission row and one grant per preset role. Stops the program if the
// built-in catalogue text does not read (it always does).
std::expected<void, store::SqliteError> seed_permissions(store::Transaction& transaction);

// Migration step 4: sets the rebuild flag when an operation parked on
// "perm:<key>" waits for a key that is in the catalogue now.
std::expected<void, store::SqliteError> flag_rebuild_for_parked_grants(
    store::Transaction& transaction);

// The four steps of "perm", in order.
std::vector<store::Migration> perm_migrations();

}  // namespace vilo::core::perm
