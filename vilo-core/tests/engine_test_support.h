// Test support for the engine: a small "test" component and engines over in-memory stores.
//
// The test component has a projection over two tables: `test_items` (created by
// "test.item.created", which releases "item:<id>"; its fields merged last-writer-wins by
// "test.item.updated", which waits for the item) and `test_notes` (audited
// "test.note.logged"). "test.item.broken" always fails in its projection, "test.rebuild"
// asks for a rebuild. Switches let a test make the projection's reset fail or a derive
// hook or commit check refuse.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "vilo-core/engine/component_registry.h"
#include "vilo-core/engine/engine.h"
#include "vilo-core/engine/engine_write.h"
#include "vilo-core/engine/op_kind.h"
#include "vilo-core/engine/remote_apply.h"
#include "vilo-core/engine/write_context.h"
#include "vilo-oplog/envelope.h"
#include "vilo-store/connection.h"
#include "vilo-types/clock.h"
#include "vilo-types/encoding/record.h"
#include "vilo-types/id.h"

namespace vilo::core::engine::testing {

struct TestItemCreated {
    types::Id id;
    std::string name;
    std::int64_t price = 0;
    VILO_RECORD(TestItemCreated, id, name, price)
};

struct TestItemUpdated {
    types::Id id;
    std::optional<std::string> name;
    std::optional<std::int64_t> price;
    VILO_RECORD(TestItemUpdated, id, name, price)
};

struct TestNote {
    types::Id note_id;
    std::string text;
    std::string pin_hash;
    VILO_RECORD(TestNote, note_id, text, pin_hash)
};

// Waits for item `id`, then for item `also` when given; appended to `test_item_log` in the
// order of application. The text "fail" fails the apply once both items exist.
struct TestItemLogged {
    types::Id id;
    std::optional<types::Id> also;
    std::string text;
    VILO_RECORD(TestItemLogged, id, also, text)
};

// Item `id`, made only once item `after` exists: a chain of these waits link by link.
struct TestItemChained {
    types::Id id;
    types::Id after;
    VILO_RECORD(TestItemChained, id, after)
};

extern const OpKind kItemCreated;
extern const OpKind kItemChained;
extern const OpKind kItemLogged;
// Its apply fails as the database would when the disk is full.
extern const OpKind kDiskFull;
extern const OpKind kItemUpdated;
extern const OpKind kNoteLogged;
extern const OpKind kItemBroken;
extern const OpKind kRebuildAsked;
// "test.note.logged" written with payload version 2 (test_registry knows only 1).
extern const OpKind kNoteLoggedV2;
// A kind that test_registry does not register.
extern const OpKind kFutureKind;

// Switches the test component reads (per process; tests reset them).
struct TestSwitches {
    std::atomic<bool> fail_reset{false};
    std::atomic<bool> fail_derive{false};
    std::atomic<bool> fail_commit_check{false};
    // The admission hook's verdict while set (tests that register it).
    std::atomic<int> admission{0};
    // A note with this text fails to apply while set.
    std::atomic<bool> poison_notes{false};
    std::atomic<int> resets{0};

    // Clears every fault switch (the reset count keeps counting).
    void clear() {
        fail_reset = false;
        fail_derive = false;
        fail_commit_check = false;
        admission = 0;
        poison_notes = false;
    }
};
TestSwitches& switches();

// A fixture whose tests start and end with every fault switch cleared, so a switch one test
// sets never leaks into another.
class CleanSwitches : public ::testing::Test {
  protected:
    void SetUp() override { switches().clear(); }
    void TearDown() override { switches().clear(); }
};

// A new registry (the engine's own steps) with the test component: migration "test" 1,
// its kinds and projection, a derive hook and a commit check driven by the switches.
std::shared_ptr<const ComponentRegistry> test_registry();

// The same with extra registration done by `more` after the test component.
std::shared_ptr<const ComponentRegistry> test_registry_with(
    const std::function<void(ComponentRegistry&)>& more);

// The test component of a newer program: "test.note.logged" written with payload version 2,
// and "test.future" known.
std::shared_ptr<const ComponentRegistry> test_registry_newer();

// The test component's migration and kinds without its projection and hooks: a PC whose
// operations are never applied locally (for making operations another PC refuses).
std::shared_ptr<const ComponentRegistry> test_registry_kinds_only();

// A device key from a one-byte seed pattern.
oplog::SigningKey test_key(std::uint8_t seed_byte);

// One PC: an in-memory connection, its engine, migrated, with a fake clock.
struct TestPc {
    std::shared_ptr<types::FakeClock> clock;
    std::unique_ptr<Engine> engine;
    store::Connection connection;

    // Fails the test when the command or the write fails.
    std::vector<oplog::Envelope> write(std::vector<OpDraft> drafts,
                                       std::optional<types::Id> actor = std::nullopt);
    // Applies a batch received from other PCs; fails the test when the batch fails.
    ApplyReport receive(const std::vector<oplog::Envelope>& batch);
    // A context over this PC's connection, as a write of its engine would give, for calling
    // projections and commands directly inside a transaction the test opened.
    WriteContext context(std::optional<types::Id> actor = std::nullopt) {
        return engine->context(connection, std::move(actor), clock->now_ms());
    }
};

// The program's own registry (every component), built once.
const ComponentRegistry& program_registry();

// A context over `connection` for tests without an engine: the program's registry (or the
// one given, which must outlive the context), a fixed device id and the time 1000.
WriteContext test_context(store::Connection& connection,
                          const ComponentRegistry& registry = program_registry(),
                          std::optional<types::Id> actor = std::nullopt);

TestPc make_pc(std::uint8_t seed_byte, std::uint64_t now_ms,
               std::shared_ptr<const ComponentRegistry> registry = test_registry());

// Drafts.
OpDraft created(const types::Id& id, const std::string& name, std::int64_t price);
OpDraft updated(const types::Id& id, std::optional<std::string> name,
                std::optional<std::int64_t> price);
OpDraft note(const types::Id& id, const std::string& text, const std::string& pin_hash = "1234");
OpDraft logged(const types::Id& id, std::optional<types::Id> also, const std::string& text);
OpDraft chained(const types::Id& id, const types::Id& after);
OpDraft broken();
OpDraft raw_draft(const OpKind& kind, std::vector<std::uint8_t> payload);

// A fixed id from a number.
types::Id tid(std::uint64_t n);

// Whole-table snapshots, ordered by key, as text rows.
// NULL is written `null_text`; a BLOB as its hexadecimal digits, or as "blob<size>".
struct RowText {
    std::string null_text = "NULL";
    bool blob_as_size = false;
};
std::vector<std::string> rows_of(store::Connection& connection, const std::string& select_sql,
                                 const RowText& style = {});
std::vector<std::string> items(store::Connection& connection);
std::vector<std::string> notes(store::Connection& connection);
std::vector<std::string> item_log(store::Connection& connection);
std::vector<std::string> audit_rows(store::Connection& connection);
std::vector<std::string> oplog_rows(store::Connection& connection);
std::int64_t count(store::Connection& connection, const std::string& sql);

}  // namespace vilo::core::engine::testing
