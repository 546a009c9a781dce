// The company update: checks, command and the company projection.

#include "vilo-core/adm_company/company_update.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>

#include "vilo-core/adm_company/company_profile.h"
#include "vilo-core/adm_settings/setting_set.h"
#include "vilo-core/engine/engine_write.h"
#include "vilo-core/engine/lww.h"
#include "vilo-core/perm/permission_check.h"
#include "vilo-types/currency.h"
#include "vilo-types/try.h"
#include "vilo-types/unicode_space.h"

namespace vilo::core::adm_company {

namespace {

using engine::CoreError;

constexpr std::string_view kCompanyEditPermission = "adm.company.edit";
constexpr std::string_view kCompanySideTable = "company_lww";
// The company row's entity id in `company_lww`: the bytes of the text "company".
constexpr std::array<std::uint8_t, 7> kCompanyEntity = {'c', 'o', 'm', 'p', 'a', 'n', 'y'};

bool is_upper_letters(std::string_view text, std::size_t count) {
    if (text.size() != count) {
        return false;
    }
    for (char c : text) {
        if (c < 'A' || c > 'Z') {
            return false;
        }
    }
    return true;
}

bool is_png_or_jpeg(std::span<const std::uint8_t> image) {
    static constexpr std::array<std::uint8_t, 4> kPng = {0x89, 0x50, 0x4E, 0x47};
    static constexpr std::array<std::uint8_t, 3> kJpeg = {0xFF, 0xD8, 0xFF};
    auto starts_with = [&](std::span<const std::uint8_t> prefix) {
        return image.size() >= prefix.size() &&
               std::equal(prefix.begin(), prefix.end(), image.begin());
    };
    return starts_with(kPng) || starts_with(kJpeg);
}

// Writes one field when it wins against the clock stored for it. `column` is one of the
// company's column names below, never a received text.
template <class V>
std::expected<void, CoreError> merge_field(engine::WriteContext& ctx, const types::Hlc& hlc,
                                           std::string_view column, const V& value) {
    if (!VILO_TRY(engine::lww_accept(ctx, kCompanySideTable, kCompanyEntity, column, hlc))) {
        return {};
    }
    VILO_TRY(ctx.connection().execute(
        "UPDATE company SET " + std::string(column) + " = ?1 WHERE id = 1", value));
    return {};
}

template <class V>
std::expected<void, CoreError> merge_if_present(engine::WriteContext& ctx, const types::Hlc& hlc,
                                                std::string_view column,
                                                const std::optional<V>& value) {
    if (!value) {
        return {};
    }
    if constexpr (std::is_same_v<V, std::uint8_t>) {
        return merge_field(ctx, hlc, column, static_cast<std::int64_t>(*value));
    } else {
        return merge_field(ctx, hlc, column, *value);
    }
}

std::expected<void, CoreError> apply_company_update(engine::WriteContext& ctx,
                                                    const records::CompanyFields& f,
                                                    const types::Hlc& hlc) {
    VILO_TRY(merge_if_present(ctx, hlc, "name", f.name));
    VILO_TRY(merge_if_present(ctx, hlc, "legal_name", f.legal_name));
    VILO_TRY(merge_if_present(ctx, hlc, "address_lines", f.address_lines));
    VILO_TRY(merge_if_present(ctx, hlc, "phones", f.phones));
    VILO_TRY(merge_if_present(ctx, hlc, "email", f.email));
    VILO_TRY(merge_if_present(ctx, hlc, "tax_ids_json", f.tax_ids_json));
    VILO_TRY(merge_if_present(ctx, hlc, "country", f.country));
    VILO_TRY(merge_if_present(ctx, hlc, "currency", f.currency));
    VILO_TRY(merge_if_present(ctx, hlc, "locale", f.locale));
    VILO_TRY(merge_if_present(ctx, hlc, "time_zone", f.time_zone));
    VILO_TRY(merge_if_present(ctx, hlc, "receipt_footer", f.receipt_footer));
    VILO_TRY(merge_if_present(ctx, hlc, "fy_start_month", f.fy_start_month));
    VILO_TRY(merge_if_present(ctx, hlc, "fy_start_day", f.fy_start_day));
    // Present and empty clears the logo (NULL).
    VILO_TRY(merge_if_present(ctx, hlc, "logo_blob", f.logo));
    return {};
}

}  // namespace

const engine::OpKind kCompanyUpdatedOp{
    kCompanyEditPermission, records::kCompanyUpdatedKind, 2, true,
    &engine::describe_versioned_record<records::CompanyUpdated, records::CompanyUpdatedV1,
                                       &records::upgrade_company_updated>};

std::expected<void, CoreError> validate_company_update(store::Connection& connection,
                                                       const records::CompanyFields& fields) {
    if (fields.name && types::is_unicode_blank(*fields.name)) {
        return std::unexpected(CoreError::validation("business name cannot be empty"));
    }
    if (fields.currency) {
        VILO_TRY(types::parse_currency_code(*fields.currency));
        const CompanyProfile profile = VILO_TRY(load_company_profile(connection));
        if (profile.currency_locked && *fields.currency != profile.currency) {
            return std::unexpected(CoreError::validation("adm-err-currency-locked"));
        }
    }
    if (fields.country && !is_upper_letters(*fields.country, 2)) {
        return std::unexpected(CoreError::validation("country must be a 2-letter ISO code"));
    }
    if (fields.logo && *fields.logo) {
        const std::vector<std::uint8_t>& image = **fields.logo;
        if (image.size() > kMaxLogoBytes || !is_png_or_jpeg(image)) {
            return std::unexpected(CoreError::validation("adm-err-logo"));
        }
    }
    if (fields.fy_start_month && (*fields.fy_start_month < 1 || *fields.fy_start_month > 12)) {
        return std::unexpected(CoreError::validation("financial year month must be 1-12"));
    }
    if (fields.fy_start_day && (*fields.fy_start_day < 1 || *fields.fy_start_day > 31)) {
        return std::unexpected(CoreError::validation("financial year day must be 1-31"));
    }
    return {};
}

std::expected<engine::OpDraft, CoreError> encode_company_update(
    const records::CompanyUpdated& update) {
    return engine::make_draft(kCompanyUpdatedOp, update);
}

std::expected<void, CoreError> update_company(engine::Engine& engine, store::Connection& connection,
                                              const perm::Actor& actor,
                                              const records::CompanyUpdated& update) {
    VILO_TRY(engine::engine_write(
        engine, connection, actor.user_id,
        [&](engine::WriteContext& ctx) -> engine::CommandResult<std::monostate> {
            if (!VILO_TRY(
                    perm::check_permission(ctx.connection(), actor, kCompanyEditPermission))) {
                return std::unexpected(CoreError::forbidden(std::string(kCompanyEditPermission)));
            }
            VILO_TRY(validate_company_update(ctx.connection(), update.fields));
            engine::Drafts drafts;
            drafts.push_back(VILO_TRY(encode_company_update(update)));
            return std::pair{std::monostate{}, std::move(drafts)};
        }));
    return {};
}

std::vector<std::string_view> CompanyProjection::kinds() const {
    return {records::kCompanyUpdatedKind, records::kSettingSetKind};
}

std::expected<engine::ProjectionOutcome, CoreError> CompanyProjection::apply(
    engine::WriteContext& ctx, const oplog::Envelope& op) const {
    if (op.kind == records::kCompanyUpdatedKind) {
        const records::CompanyUpdated update =
            VILO_TRY(records::read_company_updated(op.schema_ver, op.payload));
        VILO_TRY(apply_company_update(ctx, update.fields, op.hlc));
    } else {
        const auto setting = VILO_TRY(engine::read_op_payload<records::SettingSet>(op));
        VILO_TRY(adm_settings::apply_setting_set(ctx.connection(), setting, op.hlc));
    }
    return engine::ProjectionOutcome::applied();
}

std::expected<void, CoreError> CompanyProjection::reset(engine::WriteContext& ctx) const {
    VILO_TRY(
        ctx.connection().exec("DELETE FROM company; INSERT INTO company(id) VALUES (1); "
                              "DELETE FROM company_lww; DELETE FROM settings;"));
    return {};
}

}  // namespace vilo::core::adm_company
