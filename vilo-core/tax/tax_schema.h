// The tax component's tables: `tax_rates` and `tax_classes`, with the three built-in classes.
//
// Migration steps "tax" 1 (the tables), 2 (the built-in classes) and 3 (the `hlc` columns:
// the clock of the operation that last wrote a row, NULL for a row no operation wrote). A
// rate counts millionths of the whole (1,000,000 is 100 %); a class lists its rates in the
// order they apply, as a compact JSON array of Id texts. The built-in classes have the same
// Ids on every PC, so that presets applied on two PCs fill the same rows. The component name
// and its versions belong to the database format.
#pragma once

#include <array>
#include <expected>
#include <string_view>
#include <vector>

#include "vilo-store/connection.h"
#include "vilo-store/migrations.h"
#include "vilo-store/store_error.h"
#include "vilo-types/id.h"

namespace vilo::core::tax {

inline constexpr std::string_view kTaxComponent = "tax";

struct BuiltInClass {
    types::Id id;
    std::string_view name;
    int sort;
};

// "Standard" (2001), "Zero rated" (2002), "Exempt" (2003), at list positions 1 to 3.
inline constexpr std::array<BuiltInClass, 3> kBuiltInClasses = {
    BuiltInClass{types::Id(2001), "Standard", 1},
    BuiltInClass{types::Id(2002), "Zero rated", 2},
    BuiltInClass{types::Id(2003), "Exempt", 3},
};

// The list position of every class an operation creates.
inline constexpr int kOperationClassSort = 100;

std::vector<store::Migration> tax_migrations();

// Inserts each built-in class that is missing, without rates; existing rows stay as they are.
std::expected<void, store::SqliteError> seed_tax_classes(store::Connection& connection);

}  // namespace vilo::core::tax
