// An in-memory database with the document, numbering and neighbouring tables, and small
// builders of documents, for the document and numbering tests.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "vilo-core/adm_company/company_profile.h"
#include "vilo-core/crm/crm_site.h"
#include "vilo-core/cus/cus_schema.h"
#include "vilo-core/doc/doc_schema.h"
#include "vilo-core/doc/document.h"
#include "vilo-core/engine/engine_schema.h"
#include "vilo-core/numbering/number_series.h"
#include "vilo-core/pur/pur_component.h"
#include "vilo-core/sys/devices.h"
#include "vilo-core/tests/engine_test_support.h"
#include "vilo-oplog/oplog_store.h"
#include "vilo-store/connection.h"
#include "vilo-store/migrations.h"
#include "vilo-types/device_id.h"
#include "vilo-types/hlc.h"
#include "vilo-types/id.h"

namespace vilo::core::doc::testing {

// Columns that the sales components add to what these tests read and write.
inline constexpr const char* kNeighbourColumns = R"sql(
ALTER TABLE documents ADD COLUMN root_id BLOB;
ALTER TABLE documents ADD COLUMN site_id BLOB;
ALTER TABLE document_links ADD COLUMN line_map_json TEXT;
)sql";

inline std::vector<store::Migration> doc_test_migrations() {
    std::vector<store::Migration> all;
    auto add = [&](std::vector<store::Migration> steps) {
        for (auto& step : steps) {
            all.push_back(std::move(step));
        }
    };
    add(oplog::oplog_migrations());
    add(engine::core_migrations());
    add(sys::sys_migrations());
    add(adm_company::company_migrations());
    add(numbering::numbering_migrations());
    add(doc_migrations());
    add(cus::cus_migrations());
    add(pur::pur_migrations());
    add(crm::crm_migrations());
    all.push_back(store::Migration{"test_neighbours", 1, std::string(kNeighbourColumns)});
    return all;
}

inline void migrate_doc_db(store::Connection& connection) {
    auto applied = store::run_component_migrations(connection, doc_test_migrations());
    if (!applied) {
        ADD_FAILURE() << applied.error().message();
        std::abort();
    }
}

inline store::Connection open_doc_db() {
    auto connection = store::open_in_memory_store();
    if (!connection) {
        ADD_FAILURE() << connection.error().message();
        std::abort();
    }
    migrate_doc_db(*connection);
    return std::move(*connection);
}

inline types::Id id_of(std::uint64_t n) {
    return types::Id(n);
}

inline types::DeviceId device_of(std::uint8_t fill) {
    types::DeviceId::Bytes bytes{};
    bytes.fill(fill);
    return types::DeviceId(bytes);
}

inline types::Hlc hlc_at(std::uint64_t wall_ms, std::uint32_t counter = 0,
                         std::uint8_t device = 1) {
    return types::Hlc{wall_ms, counter, device_of(device)};
}

inline DocumentHead head_of(std::uint64_t id, std::string doc_type, std::string status,
                            std::int64_t rank) {
    DocumentHead head;
    head.id = id_of(id);
    head.doc_type = std::move(doc_type);
    head.number = "N-" + std::to_string(id);
    head.device_id = device_of(1);
    head.status = std::move(status);
    head.status_rank = rank;
    head.doc_date = 1'700'000'000'000;
    head.currency = "LKR";
    head.total = types::Money(10'000);
    head.subtotal = types::Money(10'000);
    head.created_by = id_of(900);
    return head;
}

inline DocumentLine line_of(std::uint64_t id, std::int64_t line_no,
                            std::optional<std::uint64_t> item, std::int64_t qty,
                            std::int64_t unit_factor = 1000) {
    DocumentLine line;
    line.id = id_of(id);
    line.line_no = line_no;
    if (item) {
        line.item_id = id_of(*item);
    }
    line.description = "line " + std::to_string(line_no);
    line.qty = types::Qty(qty);
    line.unit_factor = unit_factor;
    line.unit_price = types::Money(500);
    line.line_total = types::Money(500);
    return line;
}

inline void add_device(store::Connection& connection, const types::DeviceId& device,
                       const std::string& code, std::uint64_t admitted_ms = 1) {
    auto done = connection.execute(
        "INSERT INTO devices(device_id, code, name, status, admitted_hlc) "
        "VALUES (?1, ?2, ?3, 'active', ?4)",
        device, code, "PC " + code, hlc_at(admitted_ms));
    ASSERT_TRUE(done) << done.error().message;
}

// Every row of a query as text, the columns joined by '|' (NULL as "-", a BLOB as its size).
inline std::vector<std::string> rows_text(store::Connection& connection, const std::string& sql) {
    return engine::testing::rows_of(connection, sql, {"-", true});
}

inline std::int64_t count_of(store::Connection& connection, const std::string& sql) {
    return engine::testing::count(connection, sql);
}

}  // namespace vilo::core::doc::testing
