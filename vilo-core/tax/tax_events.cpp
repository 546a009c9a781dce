// The tax commands, operations and projection.

#include "vilo-core/tax/tax_events.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <utility>
#include <variant>

#include "vilo-core/engine/engine_write.h"
#include "vilo-core/perm/permission_check.h"
#include "vilo-core/tax/tax_schema.h"
#include "vilo-types/encoding/codec.h"
#include "vilo-types/try.h"
#include "vilo-types/unicode_space.h"

namespace vilo::core::tax {

namespace {

using engine::CoreError;

constexpr std::string_view kTaxEditPermission = "adm.tax.edit";

CoreError rate_range_error() {
    return CoreError::validation("a tax rate is between 0% and 100%");
}

// Compared as an unsigned number, so a negative rate is out of range too.
bool rate_in_range(std::int64_t rate) {
    return static_cast<std::uint64_t>(rate) <=
           static_cast<std::uint64_t>(types::Rate::kHundredPercent);
}

// One operation written by the actor under "adm.tax.edit".
template <class Record>
std::expected<void, CoreError> write_tax_op(engine::Engine& engine, store::Connection& connection,
                                            const perm::Actor& actor, const engine::OpKind& kind,
                                            const Record& record) {
    VILO_TRY(engine::engine_write(
        engine, connection, actor.user_id,
        [&](engine::WriteContext& ctx) -> engine::CommandResult<std::monostate> {
            VILO_TRY(require_tax_edit(ctx, actor));
            engine::Drafts drafts;
            drafts.push_back(VILO_TRY(engine::make_draft(kind, record)));
            return std::pair{std::monostate{}, std::move(drafts)};
        }));
    return {};
}

std::expected<void, CoreError> apply_rate(store::Connection& connection,
                                          const records::TaxRate& rate, const types::Hlc& hlc) {
    if (!rate_in_range(rate.rate.raw())) {
        return std::unexpected(rate_range_error());
    }
    VILO_TRY(connection.execute(
        "INSERT INTO tax_rates(id, name, rate, kind, active, hlc) VALUES (?1, ?2, ?3, ?4, ?5, ?6)\n"
        "    ON CONFLICT(id) DO UPDATE SET name = excluded.name, rate = excluded.rate,\n"
        "    kind = excluded.kind, active = excluded.active, hlc = excluded.hlc\n"
        "    WHERE tax_rates.hlc IS NULL OR excluded.hlc > tax_rates.hlc",
        rate.rate_id, rate.name, rate.rate, tax_kind_column(rate.kind), rate.active, hlc));
    return {};
}

std::expected<void, CoreError> apply_class(store::Connection& connection,
                                           const records::TaxClass& tax_class,
                                           const types::Hlc& hlc) {
    const std::string rate_ids_json = VILO_TRY(types::encoding::to_json_text(tax_class.rate_ids));
    VILO_TRY(connection.execute(
        "INSERT INTO tax_classes(id, name, rate_ids_json, sort, hlc) VALUES (?1, ?2, ?3, ?4, ?5)\n"
        "    ON CONFLICT(id) DO UPDATE SET name = excluded.name,\n"
        "    rate_ids_json = excluded.rate_ids_json, hlc = excluded.hlc\n"
        "    WHERE tax_classes.hlc IS NULL OR excluded.hlc > tax_classes.hlc",
        tax_class.class_id, tax_class.name, rate_ids_json, kOperationClassSort, hlc));
    return {};
}

}  // namespace

std::expected<void, CoreError> require_tax_edit(engine::WriteContext& ctx,
                                                const perm::Actor& actor) {
    if (!VILO_TRY(perm::check_permission(ctx.connection(), actor, kTaxEditPermission))) {
        return std::unexpected(CoreError::forbidden(std::string(kTaxEditPermission)));
    }
    return {};
}

const engine::OpKind kTaxRateUpsertedOp{kTaxEditPermission, records::kTaxRateUpsertedKind, 1, true,
                                        &engine::describe_record<records::TaxRate>};
const engine::OpKind kTaxClassUpsertedOp{kTaxEditPermission, records::kTaxClassUpsertedKind, 1,
                                         true, &engine::describe_record<records::TaxClass>};

std::expected<types::Id, CoreError> upsert_tax_rate(engine::Engine& engine,
                                                    store::Connection& connection,
                                                    const perm::Actor& actor,
                                                    const TaxRateInput& input) {
    const std::string_view name = types::trim_unicode_space(input.name);
    if (name.empty()) {
        return std::unexpected(CoreError::validation("enter a name for the tax rate"));
    }
    if (!rate_in_range(input.rate)) {
        return std::unexpected(rate_range_error());
    }
    const types::Id id = input.id.value_or(types::new_id());
    const std::int64_t rate = input.kind == TaxKind::Standard ? input.rate : 0;
    VILO_TRY(write_tax_op(
        engine, connection, actor, kTaxRateUpsertedOp,
        records::TaxRate{id, std::string(name), types::Rate(rate), input.kind, input.active}));
    return id;
}

std::expected<void, CoreError> upsert_tax_class(engine::Engine& engine,
                                                store::Connection& connection,
                                                const perm::Actor& actor, const types::Id& class_id,
                                                std::string_view name,
                                                std::span<const types::Id> rate_ids) {
    const std::string_view trimmed = types::trim_unicode_space(name);
    if (trimmed.empty()) {
        return std::unexpected(CoreError::validation("enter a name for the tax class"));
    }
    return write_tax_op(
        engine, connection, actor, kTaxClassUpsertedOp,
        records::TaxClass{class_id, std::string(trimmed),
                          std::vector<types::Id>(rate_ids.begin(), rate_ids.end())});
}

std::vector<std::string_view> TaxProjection::kinds() const {
    return {records::kTaxRateUpsertedKind, records::kTaxClassUpsertedKind};
}

std::expected<engine::ProjectionOutcome, CoreError> TaxProjection::apply(
    engine::WriteContext& ctx, const oplog::Envelope& op) const {
    if (op.kind == records::kTaxRateUpsertedKind) {
        const auto rate = VILO_TRY(engine::read_op_payload<records::TaxRate>(op));
        VILO_TRY(apply_rate(ctx.connection(), rate, op.hlc));
    } else {
        const auto tax_class = VILO_TRY(engine::read_op_payload<records::TaxClass>(op));
        VILO_TRY(apply_class(ctx.connection(), tax_class, op.hlc));
    }
    return engine::ProjectionOutcome::applied();
}

std::expected<void, CoreError> TaxProjection::reset(engine::WriteContext& ctx) const {
    store::Connection& connection = ctx.connection();
    VILO_TRY(connection.exec("DELETE FROM tax_rates"));
    VILO_TRY(connection.execute("DELETE FROM tax_classes WHERE id NOT IN (?1, ?2, ?3)",
                                kBuiltInClasses[0].id, kBuiltInClasses[1].id,
                                kBuiltInClasses[2].id));
    VILO_TRY(connection.exec("UPDATE tax_classes SET rate_ids_json = '[]', hlc = NULL"));
    // A built-in class keeps no name from an operation: one that a later rebuild leaves out
    // (its PC revoked) must not survive it, or PCs would differ.
    for (const BuiltInClass& builtin : kBuiltInClasses) {
        VILO_TRY(connection.execute("UPDATE tax_classes SET name = ?2 WHERE id = ?1", builtin.id,
                                    builtin.name));
    }
    VILO_TRY(seed_tax_classes(connection));
    return {};
}

void register_tax_component(engine::ComponentRegistry& registry) {
    registry.add_migrations(tax_migrations());
    registry.register_op_kind(kTaxRateUpsertedOp);
    registry.register_op_kind(kTaxClassUpsertedOp);
    registry.add_projection(std::make_shared<TaxProjection>());
}

}  // namespace vilo::core::tax
