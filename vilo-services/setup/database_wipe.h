// Emptying a database without deleting its file: every view, then every table, dropped in one
// transaction with foreign-key enforcement off around it.
//
// Either every table and view goes, or (on any failure) the transaction is rolled back and all
// of them stay. Enforcement is switched on again in every outcome once it was switched off.
// Names come from the database's own schema and are quoted with embedded quotes doubled. The
// caller runs the wipe as a writer job and migrates the empty database after it.
#pragma once

#include <expected>
#include <string>
#include <string_view>

#include "vilo-services/lib/service_error.h"
#include "vilo-store/connection.h"

namespace vilo::services::setup {

// "name" with every embedded double quote doubled.
std::string quote_identifier(std::string_view name);

std::expected<void, ServiceError> wipe_database(store::Connection& connection);

}  // namespace vilo::services::setup
