// The accountant external map and the opening confirmation operation.

#include "vilo-core/acc/external_map.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <variant>

#include "vilo-core/acc/ledger_attention.h"
#include "vilo-core/acc/opening_balances.h"
#include "vilo-types/try.h"

namespace vilo::core::acc {

namespace {

using engine::CoreError;

constexpr std::string_view kAccV10 = R"sql(
-- The names the accountant's software knows this business's accounts and parties by, per
-- accounting program; the later clock value wins the whole row.
CREATE TABLE acc_external_map (
    target TEXT NOT NULL,
    subject_kind TEXT NOT NULL CHECK (subject_kind IN ('account', 'party')),
    subject_id BLOB NOT NULL,
    external_name TEXT NOT NULL,
    external_group TEXT,
    updated_hlc BLOB NOT NULL,
    PRIMARY KEY (target, subject_id)
);
)sql";

std::string_view target_column(records::ExternalMapTarget target) {
    switch (target) {
        case records::ExternalMapTarget::Qbo:
            return "qbo";
        case records::ExternalMapTarget::Xero:
            return "xero";
        case records::ExternalMapTarget::Tally:
            break;
    }
    return "tally";
}

}  // namespace

const engine::OpKind kExternalMapSetOp{"acc.export.map_edit", records::kExternalMapSetKind, 1, true,
                                       &engine::describe_record<records::ExternalMapSet>};
const engine::OpKind kOpeningConfirmedOp{"acc.opening.edit", records::kOpeningConfirmedKind, 1,
                                         true, &engine::describe_record<records::OpeningConfirmed>};

std::vector<store::Migration> acc_migrations() {
    return {store::Migration{std::string(kAccComponent), 10, std::string(kAccV10)}};
}

std::vector<std::string_view> ExternalMapProjection::kinds() const {
    return {records::kExternalMapSetKind};
}

std::expected<engine::ProjectionOutcome, CoreError> ExternalMapProjection::apply(
    engine::WriteContext& ctx, const oplog::Envelope& op) const {
    const auto mapping = VILO_TRY(engine::read_op_payload<records::ExternalMapSet>(op));
    const bool party = std::holds_alternative<records::map_subject::Party>(mapping.subject);
    const types::Id subject_id = std::visit([](const auto& s) { return s.id; }, mapping.subject);
    VILO_TRY(ctx.connection().execute(
        "INSERT INTO acc_external_map(target, subject_kind, subject_id, external_name,\n"
        "    external_group, updated_hlc) VALUES (?1, ?2, ?3, ?4, ?5, ?6)\n"
        "    ON CONFLICT(target, subject_id) DO UPDATE SET subject_kind = excluded.subject_kind,\n"
        "    external_name = excluded.external_name, external_group = excluded.external_group,\n"
        "    updated_hlc = excluded.updated_hlc\n"
        "    WHERE acc_external_map.updated_hlc < excluded.updated_hlc",
        target_column(mapping.target), party ? "party" : "account", subject_id,
        mapping.external_name, mapping.external_group, op.hlc));
    return engine::ProjectionOutcome::applied();
}

std::expected<void, CoreError> ExternalMapProjection::reset(engine::WriteContext& ctx) const {
    VILO_TRY(ctx.connection().exec("DELETE FROM acc_external_map"));
    return {};
}

std::expected<engine::OpDraft, CoreError> encode_opening_confirmed(
    const records::OpeningConfirmed& record) {
    return engine::make_draft(kOpeningConfirmedOp, record);
}

void register_acc_component(engine::ComponentRegistry& registry) {
    registry.add_migrations(acc_migrations());
    registry.register_op_kind(kExternalMapSetOp);
    registry.add_projection(std::make_shared<ExternalMapProjection>());
    register_opening_balance_attention(registry);
    register_ledger_attention(registry);
}

}  // namespace vilo::core::acc
