// Test support for the engine.

#include "vilo-core/tests/engine_test_support.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>

#include "vilo-core/components/components.h"
#include "vilo-core/engine/engine_startup.h"
#include "vilo-core/engine/lww.h"
#include "vilo-core/engine/rebuild.h"
#include "vilo-types/encoding/codec.h"

VILO_ENCODING_INSTANTIATE(vilo::core::engine::testing::TestItemCreated)
VILO_ENCODING_INSTANTIATE(vilo::core::engine::testing::TestItemUpdated)
VILO_ENCODING_INSTANTIATE(vilo::core::engine::testing::TestNote)
VILO_ENCODING_INSTANTIATE(vilo::core::engine::testing::TestItemLogged)
VILO_ENCODING_INSTANTIATE(vilo::core::engine::testing::TestItemChained)

namespace vilo::core::engine::testing {

namespace {

constexpr const char* kTestV1 = R"sql(
CREATE TABLE test_items (id BLOB PRIMARY KEY, name TEXT, price INTEGER);
CREATE TABLE items_lww (entity_id BLOB NOT NULL, field TEXT NOT NULL, hlc BLOB NOT NULL,
                        PRIMARY KEY (entity_id, field));
CREATE TABLE test_notes (id BLOB PRIMARY KEY, text TEXT NOT NULL, hlc BLOB NOT NULL);
CREATE TABLE test_item_log (n INTEGER PRIMARY KEY AUTOINCREMENT, item_id BLOB NOT NULL,
                            text TEXT NOT NULL, hlc BLOB NOT NULL);
)sql";

std::string item_key(const types::Id& id) {
    return "item:" + id.text();
}

template <class T>
std::expected<T, CoreError> read(const oplog::Envelope& op) {
    return read_op_payload<T>(op);
}

// Writes one field when its clock wins; the column comes from this fixed pair of names.
template <class V>
std::expected<void, CoreError> merge_field(WriteContext& ctx, const types::Id& id,
                                           std::string_view field, const V& value,
                                           const types::Hlc& hlc) {
    store::Connection& c = ctx.connection();
    if (!VILO_TRY(lww_accept(ctx, "items_lww", id, field, hlc))) {
        return {};
    }
    const char* sql = field == "name" ? "UPDATE test_items SET name = ?2 WHERE id = ?1"
                                      : "UPDATE test_items SET price = ?2 WHERE id = ?1";
    VILO_TRY(c.execute(sql, id, value));
    return {};
}

class TestProjection final : public Projection {
  public:
    std::vector<std::string_view> kinds() const override {
        return {kItemCreated.kind,  kItemUpdated.kind, kNoteLogged.kind, kItemBroken.kind,
                kRebuildAsked.kind, kItemLogged.kind,  kDiskFull.kind,   kItemChained.kind};
    }

    std::expected<ProjectionOutcome, CoreError> apply(WriteContext& ctx,
                                                      const oplog::Envelope& op) const override {
        store::Connection& c = ctx.connection();
        if (op.kind == kItemCreated.kind) {
            const auto item = VILO_TRY(read<TestItemCreated>(op));
            VILO_TRY(c.execute("INSERT OR IGNORE INTO test_items(id) VALUES (?1)", item.id));
            VILO_TRY(merge_field(ctx, item.id, "name", item.name, op.hlc));
            VILO_TRY(merge_field(ctx, item.id, "price", item.price, op.hlc));
            return ProjectionOutcome::release(item_key(item.id));
        }
        if (op.kind == kItemUpdated.kind) {
            const auto update = VILO_TRY(read<TestItemUpdated>(op));
            const auto exists = VILO_TRY(c.query_value<bool>(
                "SELECT EXISTS(SELECT 1 FROM test_items WHERE id = ?1)", update.id));
            if (!exists.value_or(false)) {
                return ProjectionOutcome::wait(item_key(update.id));
            }
            if (update.name) {
                VILO_TRY(merge_field(ctx, update.id, "name", *update.name, op.hlc));
            }
            if (update.price) {
                VILO_TRY(merge_field(ctx, update.id, "price", *update.price, op.hlc));
            }
            return ProjectionOutcome::applied();
        }
        if (op.kind == kItemChained.kind) {
            const auto link = VILO_TRY(read<TestItemChained>(op));
            const auto exists = VILO_TRY(c.query_value<bool>(
                "SELECT EXISTS(SELECT 1 FROM test_items WHERE id = ?1)", link.after));
            if (!exists.value_or(false)) {
                return ProjectionOutcome::wait(item_key(link.after));
            }
            VILO_TRY(
                c.execute("INSERT OR IGNORE INTO test_items(id, name, price) "
                          "VALUES (?1, 'chained', 0)",
                          link.id));
            return ProjectionOutcome::release(item_key(link.id));
        }
        if (op.kind == kItemLogged.kind) {
            const auto entry = VILO_TRY(read<TestItemLogged>(op));
            for (const std::optional<types::Id>& needed :
                 {std::optional<types::Id>(entry.id), entry.also}) {
                if (!needed) {
                    continue;
                }
                const auto exists = VILO_TRY(c.query_value<bool>(
                    "SELECT EXISTS(SELECT 1 FROM test_items WHERE id = ?1)", *needed));
                if (!exists.value_or(false)) {
                    return ProjectionOutcome::wait(item_key(*needed));
                }
            }
            if (entry.text == "fail") {
                return std::unexpected(CoreError::validation("test-err-log"));
            }
            VILO_TRY(c.execute("INSERT INTO test_item_log(item_id, text, hlc) VALUES (?1, ?2, ?3)",
                               entry.id, entry.text, op.hlc));
            return ProjectionOutcome::applied();
        }
        if (op.kind == kDiskFull.kind) {
            return std::unexpected(CoreError(
                store::SqliteError::of(store::DbFailure::Full, "database or disk is full")));
        }
        if (op.kind == kNoteLogged.kind) {
            const auto logged = VILO_TRY(read<TestNote>(op));
            if (switches().poison_notes && logged.text == "poison") {
                return std::unexpected(CoreError::validation("test-err-poison"));
            }
            VILO_TRY(
                c.execute("INSERT OR IGNORE INTO test_notes(id, text, hlc) VALUES (?1, ?2, ?3)",
                          logged.note_id, logged.text, op.hlc));
            return ProjectionOutcome::applied();
        }
        if (op.kind == kRebuildAsked.kind) {
            VILO_TRY(set_rebuild_flag(c));
            return ProjectionOutcome::applied();
        }
        return std::unexpected(CoreError::validation("test-err-broken"));
    }

    std::expected<void, CoreError> reset(WriteContext& ctx) const override {
        ++switches().resets;
        if (switches().fail_reset) {
            return std::unexpected(CoreError::validation("test-err-reset"));
        }
        VILO_TRY(
            ctx.connection().exec("DELETE FROM test_items; DELETE FROM items_lww; "
                                  "DELETE FROM test_notes; DELETE FROM test_item_log;"));
        return {};
    }
};

// A newer program writes notes with payload version 2 and knows the future kind.
void register_test_kinds(ComponentRegistry& registry, bool newer = false) {
    registry.add_migration(store::Migration{"test", 1, std::string(kTestV1)});
    registry.add_lww_table("items_lww");
    for (const OpKind* kind :
         {&kItemCreated, &kItemUpdated, newer ? &kNoteLoggedV2 : &kNoteLogged, &kItemBroken,
          &kRebuildAsked, &kItemLogged, &kDiskFull, &kItemChained}) {
        registry.register_op_kind(*kind);
    }
    if (newer) {
        registry.register_op_kind(kFutureKind);
    }
}

void register_test_component(ComponentRegistry& registry, bool newer = false) {
    register_test_kinds(registry, newer);
    registry.add_projection(std::make_shared<TestProjection>());
    registry.add_derive_hook([](WriteContext&) -> std::expected<void, CoreError> {
        if (switches().fail_derive) {
            return std::unexpected(CoreError::validation("test-err-derive"));
        }
        return {};
    });
    registry.add_commit_check([](WriteContext&) -> std::expected<void, CoreError> {
        if (switches().fail_commit_check) {
            return std::unexpected(CoreError::PeriodClosed{"2024-01"});
        }
        return {};
    });
}

template <class T>
OpDraft draft_of(const OpKind& kind, const T& record) {
    auto draft = make_draft(kind, record);
    if (!draft) {
        ADD_FAILURE() << draft.error().message();
        std::abort();
    }
    return std::move(*draft);
}

}  // namespace

const OpKind kItemCreated{std::nullopt, "test.item.created", 1, false,
                          &describe_record<TestItemCreated>};
const OpKind kItemChained{std::nullopt, "test.item.chained", 1, false,
                          &describe_record<TestItemChained>};
const OpKind kItemLogged{std::nullopt, "test.item.logged", 1, false,
                         &describe_record<TestItemLogged>};
const OpKind kDiskFull{std::nullopt, "test.disk_full", 1, false, nullptr};
const OpKind kItemUpdated{"test.item.edit", "test.item.updated", 1, false,
                          &describe_record<TestItemUpdated>};
const OpKind kNoteLogged{std::nullopt, "test.note.logged", 1, true, &describe_record<TestNote>};
const OpKind kNoteLoggedV2{std::nullopt, "test.note.logged", 2, true, &describe_record<TestNote>};
const OpKind kItemBroken{std::nullopt, "test.item.broken", 1, true, nullptr};
const OpKind kRebuildAsked{std::nullopt, "test.rebuild", 1, false, nullptr};
const OpKind kFutureKind{std::nullopt, "test.future", 1, true, &describe_record<TestNote>};

const ComponentRegistry& program_registry() {
    static const ComponentRegistry registry = components::build_component_registry();
    return registry;
}

WriteContext test_context(store::Connection& connection, const ComponentRegistry& registry,
                          std::optional<types::Id> actor) {
    static const types::DeviceId device(types::DeviceId::Bytes{0x7E});
    return WriteContext(registry, device, connection, std::move(actor), 1000);
}

TestSwitches& switches() {
    static TestSwitches instance;
    return instance;
}

std::shared_ptr<const ComponentRegistry> test_registry() {
    return test_registry_with([](ComponentRegistry&) {});
}

std::shared_ptr<const ComponentRegistry> test_registry_newer() {
    auto registry = std::make_shared<ComponentRegistry>();
    register_test_component(*registry, true);
    return registry;
}

std::shared_ptr<const ComponentRegistry> test_registry_kinds_only() {
    auto registry = std::make_shared<ComponentRegistry>();
    register_test_kinds(*registry);
    return registry;
}

std::shared_ptr<const ComponentRegistry> test_registry_with(
    const std::function<void(ComponentRegistry&)>& more) {
    auto registry = std::make_shared<ComponentRegistry>();
    register_test_component(*registry);
    more(*registry);
    return registry;
}

oplog::SigningKey test_key(std::uint8_t seed_byte) {
    std::array<std::uint8_t, oplog::kSeedBytes> seed{};
    seed.fill(seed_byte);
    return oplog::signing_key_from_seed(seed);
}

std::vector<oplog::Envelope> TestPc::write(std::vector<OpDraft> drafts,
                                           std::optional<types::Id> actor) {
    auto written = engine_write(*engine, connection, actor,
                                [&](WriteContext&) -> CommandResult<std::monostate> {
                                    return std::pair{std::monostate{}, std::move(drafts)};
                                });
    if (!written) {
        ADD_FAILURE() << "write failed: " << written.error().message();
        return {};
    }
    return std::move(written->envelopes);
}

ApplyReport TestPc::receive(const std::vector<oplog::Envelope>& batch) {
    auto report = apply_remote_ops(*engine, connection, batch);
    if (!report) {
        ADD_FAILURE() << "batch failed: " << report.error().message();
        return {};
    }
    return *report;
}

TestPc make_pc(std::uint8_t seed_byte, std::uint64_t now_ms,
               std::shared_ptr<const ComponentRegistry> registry) {
    auto connection = store::open_in_memory_store();
    if (!connection) {
        ADD_FAILURE() << connection.error().message();
        std::abort();
    }
    auto clock = std::make_shared<types::FakeClock>(now_ms);
    auto engine = std::make_unique<Engine>(std::move(registry), clock, test_key(seed_byte));
    TestPc pc{clock, std::move(engine), std::move(*connection)};
    if (auto migrated = migrate_engine(*pc.engine, pc.connection); !migrated) {
        ADD_FAILURE() << migrated.error().message();
        std::abort();
    }
    return pc;
}

OpDraft created(const types::Id& id, const std::string& name, std::int64_t price) {
    return draft_of(kItemCreated, TestItemCreated{id, name, price});
}

OpDraft updated(const types::Id& id, std::optional<std::string> name,
                std::optional<std::int64_t> price) {
    return draft_of(kItemUpdated, TestItemUpdated{id, std::move(name), price});
}

OpDraft note(const types::Id& id, const std::string& text, const std::string& pin_hash) {
    return draft_of(kNoteLogged, TestNote{id, text, pin_hash});
}

OpDraft logged(const types::Id& id, std::optional<types::Id> also, const std::string& text) {
    return draft_of(kItemLogged, TestItemLogged{id, also, text});
}

OpDraft chained(const types::Id& id, const types::Id& after) {
    return draft_of(kItemChained, TestItemChained{id, after});
}

OpDraft broken() {
    return OpDraft{&kItemBroken, {}};
}

OpDraft raw_draft(const OpKind& kind, std::vector<std::uint8_t> payload) {
    return OpDraft{&kind, std::move(payload)};
}

types::Id tid(std::uint64_t n) {
    return types::Id(types::Uint128(0x0190'0000'0000ULL) << 80 | n);
}

std::vector<std::string> rows_of(store::Connection& connection, const std::string& select_sql,
                                 const RowText& style) {
    std::vector<std::string> rows;
    auto statement = connection.prepare(select_sql);
    if (!statement) {
        ADD_FAILURE() << select_sql << ": " << statement.error().message;
        return rows;
    }
    auto read = statement->for_each_row([&](const store::Statement& row) {
        std::string text;
        for (int i = 0; i < row.column_count(); ++i) {
            if (i > 0) {
                text += '|';
            }
            switch (row.column_type(i)) {
                case store::SqlType::Null:
                    text += style.null_text;
                    break;
                case store::SqlType::Blob:
                    text += style.blob_as_size
                                ? "blob" + std::to_string(row.column_blob_view(i).size())
                                : types::hex_encode(row.column_blob_view(i));
                    break;
                default:
                    text += row.column_text(i);
            }
        }
        rows.push_back(std::move(text));
    });
    if (!read) {
        ADD_FAILURE() << read.error().message;
    }
    return rows;
}

std::vector<std::string> items(store::Connection& c) {
    return rows_of(c, "SELECT id, name, price FROM test_items ORDER BY id");
}

std::vector<std::string> notes(store::Connection& c) {
    return rows_of(c, "SELECT id, text, hlc FROM test_notes ORDER BY id");
}

std::vector<std::string> item_log(store::Connection& c) {
    return rows_of(c, "SELECT item_id, text, hlc FROM test_item_log ORDER BY n");
}

std::vector<std::string> audit_rows(store::Connection& c) {
    return rows_of(c,
                   "SELECT device_id, seq, hlc, user_id, action, entity, summary, details_json "
                   "FROM audit_log ORDER BY device_id, seq");
}

std::vector<std::string> oplog_rows(store::Connection& c) {
    return rows_of(c,
                   "SELECT device_id, seq, hlc, kind, status FROM oplog ORDER BY device_id, seq");
}

std::int64_t count(store::Connection& c, const std::string& sql) {
    auto value = c.query_value<std::int64_t>(sql);
    if (!value || !*value) {
        ADD_FAILURE() << sql;
        return -1;
    }
    return **value;
}

}  // namespace vilo::core::engine::testing
