// The identifier-and-text payload layout that ten event kinds of several areas share.
//
// Each of these kinds carries exactly an Id followed by one text; the compact bytes are the
// same for all of them (the Id varint, then the text's length and bytes) and only the JSON
// member names differ. One template holds the layout; each kind's record is an alias that
// names its members.
#pragma once

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <tuple>

#include "vilo-types/encoding/record.h"
#include "vilo-types/id.h"

namespace vilo::core::records {

// A name given to the layout as a template argument.
template <std::size_t N>
struct FieldName {
    char text[N]{};
    constexpr FieldName(const char (&s)[N]) { std::copy_n(s, N, text); }
    constexpr std::string_view view() const { return {text, N - 1}; }
};

template <FieldName RecordName, FieldName IdName, FieldName TextName>
struct IdText {
    types::Id id;
    std::string text;

    static constexpr std::string_view vilo_record_name = RecordName.view();
    static constexpr auto vilo_fields() {
        return std::tuple{types::encoding::field(IdName.view(), &IdText::id),
                          types::encoding::field(TextName.view(), &IdText::text)};
    }
    friend bool operator==(const IdText&, const IdText&) = default;
};

// sys.session.signed_out: `reason` is "lock", "switch", "auto_lock" or "exit".
using SessionSignedOut = IdText<"SessionSignedOut", "user_id", "reason">;
using UserPinChanged = IdText<"UserPinChanged", "user_id", "pin_hash">;
using UserPinReset = IdText<"UserPinReset", "user_id", "pin_hash">;
using UserDeactivated = IdText<"UserDeactivated", "user_id", "reason">;
using CustomerDeactivated = IdText<"CustomerDeactivated", "id", "reason">;
using CustomerReactivated = IdText<"CustomerReactivated", "id", "reason">;
using CatalogueDeleted = IdText<"CatalogueDeleted", "id", "reason">;
using TransferReversed = IdText<"TransferReversed", "doc_id", "reason">;
using SupplierPaymentReversed = IdText<"SupplierPaymentReversed", "doc_id", "reason">;
using BrandCreated = IdText<"BrandCreated", "id", "name">;

inline constexpr std::string_view kSessionSignedOutKind = "sys.session.signed_out";
inline constexpr std::string_view kUserPinChangedKind = "adm.user.pin_changed";
inline constexpr std::string_view kUserPinResetKind = "adm.user.pin_reset";
inline constexpr std::string_view kUserDeactivatedKind = "adm.user.deactivated";
inline constexpr std::string_view kCustomerDeactivatedKind = "cus.customer.deactivated";
inline constexpr std::string_view kCustomerReactivatedKind = "cus.customer.reactivated";
inline constexpr std::string_view kCatalogueDeletedKind = "cat.catalogue.deleted";
inline constexpr std::string_view kTransferReversedKind = "csh.transfer.reversed";
inline constexpr std::string_view kSupplierPaymentReversedKind = "csh.supplier_payment.reversed";
inline constexpr std::string_view kBrandCreatedKind = "inv.brand.created";

}  // namespace vilo::core::records
