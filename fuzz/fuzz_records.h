// The records the encoding fuzz targets exercise, and the checks every decoded value must pass.
//
// An input's first byte picks the record (inputs whose byte is past the list are skipped);
// new records are appended at the end so the seeds of the corpus keep their meaning.
#pragma once

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <tuple>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "vilo-core/records/bill_line_in.h"
#include "vilo-core/records/catalogue_price.h"
#include "vilo-core/records/catalogue_publication.h"
#include "vilo-core/records/debit_note.h"
#include "vilo-core/records/doc_cancelled.h"
#include "vilo-core/records/export_month.h"
#include "vilo-core/records/goods_received.h"
#include "vilo-core/records/id_text.h"
#include "vilo-core/records/number_format_set.h"
#include "vilo-core/records/pos_sale.h"
#include "vilo-core/records/price_list.h"
#include "vilo-core/records/sales_document_small.h"
#include "vilo-core/records/session_payloads.h"
#include "vilo-core/records/stock_adjustment.h"
#include "vilo-core/records/stock_movement.h"
#include "vilo-core/records/supplier_bill.h"
#include "vilo-core/records/update_payloads.h"
#include "vilo-core/records/admin_records.h"
#include "vilo-core/records/backup_history.h"
#include "vilo-core/records/batch_records.h"
#include "vilo-core/records/held_line.h"
#include "vilo-core/records/identity_records.h"
#include "vilo-core/records/item_request.h"
#include "vilo-core/records/line_map_entry.h"
#include "vilo-core/records/lost_reason.h"
#include "vilo-core/records/pos_return_line.h"
#include "vilo-core/records/sales_doc.h"
#include "vilo-core/records/sales_doc_extra.h"
#include "vilo-core/records/sales_line_in.h"
#include "vilo-core/records/tax_records.h"
#include "vilo-core/records/user_records.h"
#include "vilo-core/records/role_records.h"
#include "vilo-core/records/user_created.h"
#include "vilo-core/records/accountant_export.h"
#include "vilo-core/records/address.h"
#include "vilo-core/records/bill_line_snap.h"
#include "vilo-core/records/catalogue_records.h"
#include "vilo-core/records/crm_campaign.h"
#include "vilo-core/records/purchase_lines.h"
#include "vilo-core/records/quotation_payloads.h"
#include "vilo-core/records/report_schedule.h"
#include "vilo-core/records/segment_filter.h"
#include "vilo-core/records/supplier_return.h"
#include "vilo-core/records/tax_breakdown.h"
#include "vilo-types/encoding/codec.h"

namespace vilo::fuzz {

namespace records = core::records;
namespace enc = types::encoding;

using Records = std::tuple<records::SessionSignedIn, records::SessionSignedOut,
                           records::SessionPinFailed, records::SessionLockedOut,
                           records::RootEscrow, records::RootEscrowSet, records::UserPinChanged,
                           records::BrandCreated, records::UpdateShared,
                           records::DeviceVersionChange, records::DiagnosticsSent,
                           records::NumberFormatSet, records::ExportMonth,
                           std::vector<records::ExportMonth>, records::CataloguePrice,
                           records::BillLineIn, records::Publication, records::PublicationV1,
                           records::PublicationWithdrawn, records::PublicationSent,
                           records::PriceListCreated, records::PriceListCreatedV1,
                           records::PriceListUpdated, records::PriceListDeactivated,
                           records::PriceListItemSet, records::PriceListDatesSet,
                           records::PriceListCategoryRuleSet, records::QuotationDecision,
                           records::delivery_note::Extra, records::SaleCompleted,
                           records::SaleCompletedV1, records::StockAdjusted,
                           records::OpeningStockSet, records::ClassTax, records::DocCancelled,
                           records::GrnCancelled, records::StockMovement,
                           records::DebitNoteDrafted, records::DebitNoteDraftedV1,
                           records::DebitNoteUpdated, records::DebitNoteUpdatedV1,
                           records::DebitNoteIssued, records::DebitNoteIssuedV1,
                           records::GrnDrafted, records::GrnUpdated, records::GrnPosted,
                           records::GrnBatchesSet, records::BillDrafted, records::BillUpdated,
                           records::BillIssued, records::BillIssuedV1,
                           records::ThreeWayOutcome, std::vector<records::HeldLine>,
                           std::optional<records::LineDiscount>,
                           std::vector<records::SalesLineIn>,
                           std::vector<records::PricedSalesLine>,
                           std::optional<records::OneOff>,
                           records::SettingSet, records::CompanyUpdated,
                           records::CompanyUpdatedV1, records::SetupCompleted,
                           records::ItemRequestCreated, records::ItemRequestClosed,
                           records::UserUpdated, records::UserRoleAssigned,
                           records::UserPasswordSet, records::UserReactivated,
                           records::UserPrefsSet, records::TaxRate, records::TaxClass,
                           records::BackupCompleted, records::BackupFailed,
                           records::RestorePerformed, records::RestoreRefused,
                           records::BusinessCreated, records::DeviceAdmitted,
                           records::DeviceRevoked, records::DeviceRetired,
                           records::DeviceWipeRequested, records::DeviceRenamed,
                           records::LostReason, records::EnquiryLostPayload,
                           records::BatchCreated, records::BatchMove, records::BatchMoved,
                           records::PosReturnLine, std::vector<records::PosReturnLine>,
                           records::SegmentFilter, records::CampaignPublication,
                           records::CampaignCreated, records::CampaignUpdated,
                           records::CampaignStarted, records::CampaignMessageStatus,
                           records::CampaignRef, records::ReportSchedule, records::ScheduleRan,
                           records::AccountantExport, records::AccountantExportV1,
                           records::QuotationSent, records::QuotationRevised,
                           records::QuotationLost, records::sales_doc::Extra,
                           records::Selection, records::Show, records::PubTexts,
                           std::vector<records::Skipped>, std::vector<records::PubUnit>,
                           records::Address, records::TaxBreakdown, records::ReturnLineIn,
                           records::ReturnHeader, records::PoLineIn, records::GrnLineIn,
                           records::BillLineSnap, records::UserCreated,
                           records::UserCreatedV1, records::RoleCreated,
                           records::RolePermissionSet, records::RoleRenamed,
                           records::RoleDeactivated, std::vector<records::LineMapEntry>>;

inline constexpr std::size_t kRecordCount = std::tuple_size_v<Records>;

// A layout that replaced an older one, with the function that carries an old value over.
template <class T, class V1>
struct Versioned {
    using Current = T;
    using Old = V1;
    T (*upgrade)(V1);
};

// Every current layout of the records above whose version-1 layout differs. (A user's creation
// is left out: its upgrade belongs to the users module, which the fuzz build does not compile.)
inline constexpr std::tuple kVersioned{
    Versioned<records::Publication, records::PublicationV1>{&records::upgrade_publication},
    Versioned<records::PriceListCreated, records::PriceListCreatedV1>{
        &records::upgrade_price_list_created},
    Versioned<records::SaleCompleted, records::SaleCompletedV1>{
        &records::upgrade_sale_completed},
    Versioned<records::DebitNoteDrafted, records::DebitNoteDraftedV1>{
        &records::upgrade_debit_note},
    Versioned<records::DebitNoteUpdated, records::DebitNoteUpdatedV1>{
        &records::upgrade_debit_note},
    Versioned<records::DebitNoteIssued, records::DebitNoteIssuedV1>{
        &records::upgrade_debit_note},
    Versioned<records::BillIssued, records::BillIssuedV1>{&records::upgrade_bill_issued},
    Versioned<records::CompanyUpdated, records::CompanyUpdatedV1>{
        &records::upgrade_company_updated},
    Versioned<records::AccountantExport, records::AccountantExportV1>{
        &records::upgrade_export},
};

// Calls f(versioned) for each entry of kVersioned whose current or old layout is T.
template <class T, class F>
void with_versions_of(F&& f) {
    std::apply(
        [&](const auto&... v) {
            (
                [&] {
                    using V = std::remove_cvref_t<decltype(v)>;
                    if constexpr (std::is_same_v<T, typename V::Current> ||
                                  std::is_same_v<T, typename V::Old>) {
                        f(v);
                    }
                }(),
                ...);
        },
        kVersioned);
}

// Calls f.template operator()<T>() for the record with this index.
template <class F>
void with_record(std::size_t index, F&& f) {
    [&]<std::size_t... I>(std::index_sequence<I...>) {
        (void)((index == I ? (f.template operator()<std::tuple_element_t<I, Records>>(), true)
                           : false) ||
               ...);
    }(std::make_index_sequence<kRecordCount>{});
}

[[noreturn]] inline void fail(const char* what) {
    std::fprintf(stderr, "encoding invariant broken: %s\n", what);
    std::abort();
}

// Whether two different values of T can have the same JSON form: a three-state change (an
// optional of an optional) writes null both when it is unchanged and when it is cleared, and
// only the compact form tells them apart.
template <class T>
struct JsonLossy : std::false_type {};
template <class T>
struct JsonLossy<std::optional<std::optional<T>>> : std::true_type {};
template <class T>
struct JsonLossy<std::optional<T>> : JsonLossy<T> {};
template <class T>
struct JsonLossy<std::vector<T>> : JsonLossy<T> {};
template <class A, class B>
struct JsonLossy<std::pair<A, B>>
    : std::bool_constant<JsonLossy<A>::value || JsonLossy<B>::value> {};
template <class... Ts>
struct JsonLossy<std::variant<Ts...>> : std::bool_constant<(JsonLossy<Ts>::value || ...)> {};
template <enc::Record T>
struct JsonLossy<T>
    : std::bool_constant<[]<std::size_t... I>(std::index_sequence<I...>) {
          using Fields = decltype(T::vilo_fields());
          return (false || ... || JsonLossy<typename std::tuple_element_t<I, Fields>::Type>::value);
      }(std::make_index_sequence<std::tuple_size_v<decltype(T::vilo_fields())>>{})> {};

// A value that was read must write in every form, and every form must read back the same
// value (for a value whose JSON form is lossy, a value with the same JSON form); the compact
// bytes of equal values are equal.
template <class T>
void check_value(const T& value) {
    auto bytes = enc::encode_payload(value);
    if (!bytes) fail("a decoded value does not encode");
    auto again = enc::decode_payload_exact<T>(*bytes);
    if (!again || !(*again == value)) fail("compact round trip");
    auto bytes_again = enc::encode_payload(*again);
    if (!bytes_again || *bytes_again != *bytes) fail("compact bytes not stable");

    auto text = enc::to_json_text(value);
    if (!text) fail("a decoded value does not write as JSON text");
    auto from_text = enc::from_json_text<T>(*text);
    if (!from_text) fail("JSON text round trip");
    if constexpr (JsonLossy<T>::value) {
        if (enc::to_json_text(*from_text) != text) fail("JSON text round trip");
    } else if (!(*from_text == value)) {
        fail("JSON text round trip");
    }

    auto tree = enc::to_json_value(value);
    if (!tree) fail("a decoded value does not write as a JSON tree");
    if (tree->dump() != *text) fail("JSON text differs from the tree");
    auto from_tree = enc::from_json_value<T>(*tree);
    if (!from_tree || !(*from_tree == *from_text)) fail("JSON tree round trip");
}

}  // namespace vilo::fuzz
