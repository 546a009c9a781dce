// Short lists read with one query each, through row readers over the statement's typed columns.
//
// Every reader reads its columns by position with the checked getters: text, integer, blob,
// optional blob and id (a 16-byte big-endian BLOB), with no conversion between storage
// classes. The first failing step or getter ends the whole read with the core error `Sqlite`
// (for an id of the wrong length its text is the value error's, "invalid id: 15 bytes"), and
// no partial list is ever returned. The queries are fixed texts; rows come in their order.
#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "vilo-core/engine/core_error.h"
#include "vilo-core/perm/actor.h"
#include "vilo-oplog/oplog_store.h"
#include "vilo-store/connection.h"
#include "vilo-types/id.h"

namespace vilo::services {

using core::engine::CoreError;
using Bytes = std::vector<std::uint8_t>;

template <class T>
using ListResult = std::expected<std::vector<T>, CoreError>;

// Names of the schema objects of one type ("table", "view"), SQLite's own left out.
ListResult<std::string> schema_object_names(store::Connection& connection, std::string_view type);
// The device ids of the database as stored (not checked for length).
ListResult<Bytes> database_device_ids(store::Connection& connection);
// Table names in name order, for the diagnostics report.
ListResult<std::string> diagnostics_table_names(store::Connection& connection);
// How many operations each author has in the log: its id as upper-case hexadecimal text.
ListResult<oplog::AuthorOpCount> operations_per_device(store::Connection& connection);
// The lines of "PRAGMA integrity_check".
ListResult<std::string> integrity_rows(store::Connection& connection);

struct OpeningCustomer {
    Bytes id;
    std::string name;
    friend bool operator==(const OpeningCustomer&, const OpeningCustomer&) = default;
};
struct OpeningSupplier {
    Bytes id;
    std::string name;
    std::int64_t opening_total = 0;
    std::int64_t opening_bills = 0;
    friend bool operator==(const OpeningSupplier&, const OpeningSupplier&) = default;
};
// Active customers and suppliers of the opening-balances wizard, the walk-in party left out.
ListResult<OpeningCustomer> opening_customers(store::Connection& connection,
                                              const types::Id& walk_in_customer);
ListResult<OpeningSupplier> opening_suppliers(store::Connection& connection,
                                              const types::Id& walk_in_supplier);

struct CategoryRow {
    types::Id id;
    std::optional<types::Id> parent_id;
    std::string name;
    friend bool operator==(const CategoryRow&, const CategoryRow&) = default;
};
struct NamedRow {
    types::Id id;
    std::string name;
    friend bool operator==(const NamedRow&, const NamedRow&) = default;
};
ListResult<CategoryRow> list_active_categories(store::Connection& connection);
ListResult<NamedRow> list_active_price_lists(store::Connection& connection);
ListResult<NamedRow> list_active_brands(store::Connection& connection);

struct PickEntry {
    // The id's text form, the device code for "devices", empty for an id of the wrong length.
    std::string key;
    std::string label;
    friend bool operator==(const PickEntry&, const PickEntry&) = default;
};
// The choices of one report filter source. Needs "rep.view" (and "crm.campaign.send" for
// "campaigns"): `Forbidden` with the missing key. An unknown source is `NotFound`.
ListResult<PickEntry> report_pick_list(store::Connection& connection,
                                       const core::perm::Actor& actor, std::string_view source);

// Distinct tags of live customers, ascending.
ListResult<std::string> customer_tags(store::Connection& connection);

}  // namespace vilo::services
