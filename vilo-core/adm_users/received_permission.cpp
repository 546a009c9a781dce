// Judging received operations against the author's role.

#include "vilo-core/adm_users/received_permission.h"

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "vilo-core/adm_settings/setting_set.h"
#include "vilo-core/adm_users/user_events.h"
#include "vilo-core/adm_users/user_record.h"
#include "vilo-core/perm/permission_check.h"
#include "vilo-core/records/admin_records.h"
#include "vilo-core/records/customer_updated.h"
#include "vilo-core/records/document_converted.h"
#include "vilo-core/records/supplier_bill.h"
#include "vilo-core/sys/business_identity.h"
#include "vilo-types/try.h"

namespace vilo::core::adm_users {

namespace {

using engine::CoreError;

constexpr std::string_view kManage = "adm.user.manage";
constexpr std::string_view kCreditEdit = "cus.customer.credit_edit";
constexpr std::string_view kThreeWayOverride = "pur.three_way.override";

template <class T>
std::expected<T, CoreError> read_as(types::encoding::Result<T> read) {
    if (!read) {
        return std::unexpected(CoreError(std::move(read).error()));
    }
    return std::move(*read);
}

std::expected<void, CoreError> record_mismatch(store::Connection& c, const oplog::Envelope& op,
                                               const types::Id& user, std::string_view permission) {
    VILO_TRY(c.execute(
        "INSERT OR IGNORE INTO permission_mismatches(device_id, seq, user_id, permission, hlc) "
        "VALUES (?1, ?2, ?3, ?4, ?5)",
        op.device_id, op.seq, user, permission, op.hlc));
    return {};
}

// The first of `required` that the user's role does not grant; the first of all for a user
// this PC does not know.
std::expected<std::optional<std::string_view>, CoreError> first_lacking(
    store::Connection& c, const std::optional<types::Id>& user,
    const std::vector<std::string_view>& required) {
    const auto role = user ? VILO_TRY(read_user_role_id(c, *user)) : std::nullopt;
    if (!role) {
        return required.front();
    }
    for (const std::string_view permission : required) {
        if (!VILO_TRY(perm::role_permission_value(c, *role, permission))) {
            return permission;
        }
    }
    return std::nullopt;
}

// What the operation needed, in the order it is tested; empty for nothing.
std::expected<std::vector<std::string_view>, CoreError> required_permissions(
    const oplog::Envelope& op, const engine::OpKind& kind) {
    const std::string_view name = op.kind;
    std::vector<std::string_view> required;
    if (name == records::kUserPinChangedKind || name == records::kUserPasswordSetKind ||
        name == records::kRootEscrowSetKind) {
        if (op.actor_user_id && *op.actor_user_id == VILO_TRY(user_of_op(op))) {
            return required;
        }
        required.push_back(kManage);
    } else if (!kind.permission) {
        return required;
    } else if (name == records::kSettingSetKind) {
        const auto set = VILO_TRY(engine::read_op_payload<records::SettingSet>(op));
        required.push_back(adm_settings::setting_permission(set.key));
    } else if (name == records::kDocumentConvertedKind) {
        const auto converted = VILO_TRY(engine::read_op_payload<records::DocumentConverted>(op));
        required.push_back(records::conversion_permission(converted.target_type));
    } else {
        required.push_back(*kind.permission);
    }
    if (name == records::kCustomerUpdatedKind) {
        const auto updated =
            VILO_TRY(read_as(records::read_customer_updated(op.schema_ver, op.payload)));
        if (updated.fields.changes_credit()) {
            required.insert(required.begin(), kCreditEdit);
        }
    }
    return required;
}

// A user who created itself: only the founding PC may make the first owner that way.
std::expected<bool, CoreError> self_created_elsewhere(store::Connection& c,
                                                      const oplog::Envelope& op) {
    if (op.kind != records::kUserCreatedKind || !op.actor_user_id) {
        return false;
    }
    const UserCreated created = VILO_TRY(read_user_created(op.schema_ver, op.payload));
    if (created.user_id != *op.actor_user_id) {
        return false;
    }
    const auto business = VILO_TRY(sys::load_business_identity(c));
    return !business || business->founding_device != op.device_id;
}

// The user who approved an overridden three-way check must hold the override.
std::expected<void, CoreError> check_three_way_approver(store::Connection& c,
                                                        const oplog::Envelope& op) {
    const auto bill = VILO_TRY(read_as(records::read_bill_issued(op.schema_ver, op.payload)));
    const auto* overridden = std::get_if<records::three_way_outcome::Overridden>(&bill.three_way);
    if (overridden == nullptr) {
        return {};
    }
    const auto lacking = VILO_TRY(first_lacking(c, overridden->user_id, {kThreeWayOverride}));
    if (lacking) {
        VILO_TRY(record_mismatch(c, op, overridden->user_id, *lacking));
    }
    return {};
}

}  // namespace

std::expected<void, CoreError> check_received_permission(engine::WriteContext& ctx,
                                                         const oplog::Envelope& op,
                                                         const engine::OpKind& kind) {
    if (std::string_view(op.kind).starts_with("sys.")) {
        return {};
    }
    store::Connection& c = ctx.connection();
    const std::vector<std::string_view> required = VILO_TRY(required_permissions(op, kind));
    if (required.empty()) {
        return {};
    }
    const types::Id author = op.actor_user_id.value_or(types::Id{});
    if (VILO_TRY(self_created_elsewhere(c, op))) {
        return record_mismatch(c, op, author, kManage);
    }
    if (const auto lacking = VILO_TRY(first_lacking(c, op.actor_user_id, required))) {
        return record_mismatch(c, op, author, *lacking);
    }
    if (op.kind == records::kBillIssuedKind) {
        return check_three_way_approver(c, op);
    }
    return {};
}

}  // namespace vilo::core::adm_users
