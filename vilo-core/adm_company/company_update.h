// Changing the company profile: the operation `adm.company.updated`, its checks, the command
// behind the company profile screen and the setup wizard, and the projection that applies the
// company and business-setting operations.
//
// An update carries only the fields that change. Applying it merges each field on its own,
// last writer wins through `company_lww` (the company row's entity id is the text "company"),
// so two PCs changing different fields at once both keep their change, and the same field
// ends with the value of the later clock on every PC. Text columns are never set back to
// NULL; only the logo can be cleared. The payload layout is at version 2 (version 1 had no
// logo): a version-1 payload reads in the old layout, else in the current one, each only when
// it uses every byte; a version-2 payload may carry bytes after its last field, which are
// ignored.
#pragma once

#include <expected>
#include <string_view>
#include <vector>

#include "vilo-core/engine/core_error.h"
#include "vilo-core/engine/engine.h"
#include "vilo-core/engine/op_kind.h"
#include "vilo-core/engine/projection.h"
#include "vilo-core/perm/actor.h"
#include "vilo-core/records/admin_records.h"
#include "vilo-store/connection.h"

namespace vilo::core::adm_company {

// Permission "adm.company.edit", schema 2, audited.
extern const engine::OpKind kCompanyUpdatedOp;

// The largest logo accepted, in bytes (2 MiB).
inline constexpr std::size_t kMaxLogoBytes = 2'097'152;

// The checks of an update, in this order, the first failure returned (`Validation` texts
// unless said): a present name must not be blank ("business name cannot be empty"; it is
// stored as given); a present currency must be three letters A-Z (`Types` invalid currency)
// and, while the currency is locked, the stored one ("adm-err-currency-locked"); a country
// two letters A-Z ("country must be a 2-letter ISO code"); a new logo a PNG or JPEG of at
// most `kMaxLogoBytes` ("adm-err-logo"; clearing always passes); the financial year's month
// 1-12 ("financial year month must be 1-12") and day 1-31 ("financial year day must be
// 1-31"), not checked against each other.
std::expected<void, engine::CoreError> validate_company_update(
    store::Connection& connection, const records::CompanyFields& fields);

std::expected<engine::OpDraft, engine::CoreError> encode_company_update(
    const records::CompanyUpdated& update);

// One engine write: "adm.company.edit" (`Forbidden`), the checks above, then the operation
// carrying the update unchanged.
std::expected<void, engine::CoreError> update_company(engine::Engine& engine,
                                                      store::Connection& connection,
                                                      const perm::Actor& actor,
                                                      const records::CompanyUpdated& update);

// Applies "adm.company.updated" field by field and every other kind it is handed as
// "adm.setting.set". Its reset puts the company row back to its column defaults and empties
// `company_lww` and `settings`.
class CompanyProjection final : public engine::Projection {
  public:
    std::vector<std::string_view> kinds() const override;
    std::expected<engine::ProjectionOutcome, engine::CoreError> apply(
        engine::WriteContext& ctx, const oplog::Envelope& op) const override;
    std::expected<void, engine::CoreError> reset(engine::WriteContext& ctx) const override;
};

}  // namespace vilo::core::adm_company
