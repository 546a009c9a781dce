// The component registry: the engine's own steps, registration rules and lookups.

#include "vilo-core/engine/component_registry.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "vilo-core/components/components.h"
#include "vilo-core/engine/engine_startup.h"
#include "vilo-core/engine/rebuild.h"
#include "vilo-core/tests/engine_test_support.h"

namespace vilo::core::engine {
namespace {

std::vector<std::string> steps(const ComponentRegistry& registry) {
    std::vector<std::string> out;
    for (const auto& migration : registry.migrations()) {
        out.push_back(migration.component + " " + std::to_string(migration.version));
    }
    return out;
}

class NamedProjection final : public Projection {
  public:
    NamedProjection(std::string name, std::vector<std::string_view> kinds,
                    std::vector<std::string>& resets)
        : name_(std::move(name)), kinds_(std::move(kinds)), resets_(resets) {}
    std::vector<std::string_view> kinds() const override { return kinds_; }
    std::expected<ProjectionOutcome, CoreError> apply(WriteContext&,
                                                      const oplog::Envelope&) const override {
        return ProjectionOutcome::applied();
    }
    std::expected<void, CoreError> reset(WriteContext&) const override {
        resets_.push_back(name_);
        return {};
    }

  private:
    std::string name_;
    std::vector<std::string_view> kinds_;
    std::vector<std::string>& resets_;
};

TEST(ComponentRegistry, ANewRegistryHoldsOnlyTheEngineItself) {
    const ComponentRegistry registry;
    EXPECT_EQ(steps(registry),
              (std::vector<std::string>{"oplog 1", "oplog 2", "oplog 3", "core 1"}));
    EXPECT_EQ(registry.device_local_tables(), (std::vector<std::string>{"local_settings"}));
    EXPECT_TRUE(registry.projections().empty());
    EXPECT_FALSE(registry.admission_hook());
    auto unknown = registry.describe_payload("pos.sale.completed", 1, {});
    ASSERT_FALSE(unknown);
    EXPECT_EQ(unknown.error(), CoreError::not_found("op kind pos.sale.completed"));
}

TEST(ComponentRegistry, TheProgramRegistryEndsWithTheSyncTables) {
    const ComponentRegistry registry = components::register_sync_component();
    const auto list = steps(registry);
    ASSERT_GE(list.size(), 6u);
    EXPECT_EQ(std::vector<std::string>(list.begin(), list.begin() + 4),
              (std::vector<std::string>{"oplog 1", "oplog 2", "oplog 3", "core 1"}));
    EXPECT_EQ(std::vector<std::string>(list.end() - 2, list.end()),
              (std::vector<std::string>{"sync 1", "sync 2"}));
    EXPECT_EQ(registry.device_local_tables().front(), "local_settings");
    EXPECT_EQ(registry.device_local_tables().back(), "sync_peers");
    // A kind that only records a fact: registered, without a projection.
    EXPECT_NE(registry.op_kind("sys.clock.backdate_detected"), nullptr);
    EXPECT_EQ(registry.projection_for("sys.clock.backdate_detected"), nullptr);

    // Its migrations run on an empty database.
    auto registry_ptr = std::make_shared<const ComponentRegistry>(registry);
    auto connection = store::open_in_memory_store();
    ASSERT_TRUE(connection);
    Engine engine(registry_ptr, std::make_shared<types::FakeClock>(1000), testing::test_key(1));
    auto migrated = migrate_engine(engine, *connection);
    ASSERT_TRUE(migrated) << migrated.error().message();
    EXPECT_EQ(testing::count(*connection, "SELECT COUNT(*) FROM sync_manual_peers"), 0);
}

TEST(ComponentRegistry, EveryProjectionIsResetInRegistrationOrder) {
    std::vector<std::string> resets;
    ComponentRegistry registry;
    auto first = std::make_shared<NamedProjection>(
        "first", std::vector<std::string_view>{"a.kind", "b.kind"}, resets);
    auto second =
        std::make_shared<NamedProjection>("second", std::vector<std::string_view>{}, resets);
    registry.add_projection(first);
    registry.add_projection(second);
    EXPECT_EQ(registry.projection_for("a.kind"), first.get());
    EXPECT_EQ(registry.projection_for("b.kind"), first.get());
    EXPECT_EQ(registry.projection_for("c.kind"), nullptr);

    registry.add_migration(store::Migration{"x", 1, std::string("CREATE TABLE x (a);")});
    auto shared = std::make_shared<const ComponentRegistry>(std::move(registry));
    auto connection = store::open_in_memory_store();
    ASSERT_TRUE(connection);
    Engine engine(shared, std::make_shared<types::FakeClock>(1000), testing::test_key(1));
    ASSERT_TRUE(migrate_engine(engine, *connection));
    ASSERT_TRUE(rebuild_projections(engine, *connection));
    EXPECT_EQ(resets, (std::vector<std::string>{"first", "second"}));
}

// A registration made twice is a programming error: the program stops at start-up instead
// of quietly keeping one of the two.
TEST(ComponentRegistryDeathTest, RepeatedRegistrationsStopTheProgram) {
    static const OpKind kOnce{std::nullopt, "a.kind", 1, true, nullptr};
    std::vector<std::string> resets;
    const std::vector<std::pair<std::string, std::function<void(ComponentRegistry&)>>> cases = {
        {"kind", [](ComponentRegistry& r) { r.register_op_kind(kOnce); }},
        {"projection kind",
         [&](ComponentRegistry& r) {
             r.add_projection(std::make_shared<NamedProjection>(
                 "p", std::vector<std::string_view>{"a.kind"}, resets));
         }},
        {"migration step",
         [](ComponentRegistry& r) {
             r.add_migration(store::Migration{"x", 1, std::string()});
         }},
        {"side table", [](ComponentRegistry& r) { r.add_lww_table("items_lww"); }},
        {"device-local table", [](ComponentRegistry& r) { r.add_device_local_table("drafts"); }},
        {"admission hook",
         [](ComponentRegistry& r) {
             r.set_admission_hook(
                 [](WriteContext&, const oplog::Envelope&) -> std::expected<Admission, CoreError> {
                     return Admission::Apply;
                 });
         }},
    };
    for (const auto& [what, add] : cases) {
        ComponentRegistry registry;
        add(registry);
        EXPECT_DEATH(add(registry), "component registry") << what;
    }
    // A side table name that is not one.
    ComponentRegistry registry;
    EXPECT_DEATH(registry.add_lww_table("items; DROP TABLE x"), "not a side table name");
    EXPECT_DEATH(registry.add_lww_table("items"), "not a side table name");
}

TEST(ComponentRegistry, ExtensionsAreOnePerTypeAndAbsentUntilUsed) {
    struct Names {
        std::vector<std::string> names;
    };
    ComponentRegistry registry;
    EXPECT_EQ(registry.find_extension<Names>(), nullptr);
    registry.extension<Names>().names.push_back("a");
    registry.extension<Names>().names.push_back("b");
    const ComponentRegistry& frozen = registry;
    ASSERT_NE(frozen.find_extension<Names>(), nullptr);
    EXPECT_EQ(frozen.find_extension<Names>()->names, (std::vector<std::string>{"a", "b"}));
}

TEST(ComponentRegistry, HooksRunInRegistrationOrder) {
    std::vector<std::string> calls;
    auto registry = testing::test_registry_with([&](ComponentRegistry& r) {
        r.add_derive_hook([&](WriteContext&) -> std::expected<void, CoreError> {
            calls.push_back("journal");
            return {};
        });
        r.add_derive_hook([&](WriteContext&) -> std::expected<void, CoreError> {
            calls.push_back("summaries");
            return {};
        });
        r.add_commit_check([&](WriteContext& ctx) -> std::expected<void, CoreError> {
            const auto& actor = ctx.actor();
            calls.push_back("check " + (actor ? actor->text() : std::string("none")));
            return {};
        });
    });
    testing::TestPc pc = testing::make_pc(1, 1000, registry);
    calls.clear();
    pc.write({testing::note(testing::tid(1), "x")}, testing::tid(5));
    EXPECT_EQ(calls, (std::vector<std::string>{"journal", "summaries",
                                               "check " + testing::tid(5).text()}));
}

TEST(PayloadReader, VersionZeroAndTruncatedBytesAreEncodingErrors) {
    testing::TestPc pc = testing::make_pc(1, 1000);
    const oplog::Envelope op =
        pc.write({testing::note(testing::tid(1), "a long enough text")}).at(0);
    auto read = read_op_payload<testing::TestNote>(op);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->text, "a long enough text");

    oplog::Envelope v0 = op;
    v0.schema_ver = 0;
    EXPECT_EQ(read_op_payload<testing::TestNote>(v0).error(),
              CoreError::encoding("test.note.logged: no reader for v0"));

    oplog::Envelope truncated = op;
    truncated.payload.resize(truncated.payload.size() / 2);
    auto short_read = read_op_payload<testing::TestNote>(truncated);
    ASSERT_FALSE(short_read);
    ASSERT_TRUE(short_read.error().is<CoreError::Encoding>());
    EXPECT_TRUE(short_read.error().get_if<CoreError::Encoding>()->message.starts_with(
        "test.note.logged: "));
}

}  // namespace
}  // namespace vilo::core::engine
