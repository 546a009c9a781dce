// The settings catalogue and the check of one value against it.

#include "vilo-core/adm_settings/setting_catalogue.h"

#include <nlohmann/json.hpp>

#include <array>
#include <limits>
#include <string>

#include "vilo-types/encoding/compact.h"
#include "vilo-types/unicode_space.h"

namespace vilo::core::adm_settings {

namespace {

using Choices = std::span<const std::string_view>;

constexpr std::array<std::string_view, 4> kAccents = {"#0E6B5C", "#1F4E8C", "#7A3B12", "#3D3F8F"};
constexpr std::array<std::string_view, 2> kNegativeStock = {"allow_warn", "block"};
constexpr std::array<std::string_view, 2> kExpiredSale = {"block", "allow"};
constexpr std::array<std::string_view, 2> kUncounted = {"keep", "zero"};
constexpr std::array<std::string_view, 2> kRounding = {"per_line", "per_document"};
constexpr std::array<std::string_view, 2> kPresets = {"generic", "lk"};
constexpr std::array<std::string_view, 2> kBlockWarn = {"block", "warn"};
constexpr std::array<std::string_view, 2> kAgeingBasis = {"due_date", "invoice_date"};
constexpr std::array<std::string_view, 2> kReminderAmount = {"overdue", "balance"};
constexpr std::array<std::string_view, 2> kPaper = {"a4", "a5"};
constexpr std::array<std::string_view, 2> kPriceOn = {"doc_date", "issue_date"};
constexpr std::array<std::string_view, 2> kTotalBasis = {"goods", "all"};
constexpr std::array<std::string_view, 2> kBankCounter = {"in_transit", "owner"};
constexpr std::array<std::string_view, 2> kOpeningEquity = {"capital", "keep"};
constexpr std::array<std::string_view, 2> kOnOff = {"on", "off"};
constexpr std::array<std::string_view, 2> kOffOn = {"off", "on"};
constexpr std::array<std::string_view, 3> kDateFormats = {"dd/mm/yyyy", "mm/dd/yyyy", "yyyy-mm-dd"};
constexpr std::array<std::string_view, 2> kReturnTax = {"add", "none"};
constexpr std::array<std::string_view, 2> kWeekStart = {"monday", "sunday"};
constexpr std::array<std::string_view, 2> kRepAgeing = {"doc_date", "due_date"};

constexpr SettingEntry integer(std::string_view key, std::int64_t min, std::int64_t max) {
    return SettingEntry{key, SettingKind::Integer, min, max, {}};
}
constexpr SettingEntry choice(std::string_view key, Choices choices) {
    return SettingEntry{key, SettingKind::Choice, 0, 0, choices};
}
constexpr SettingEntry flag(std::string_view key) {
    return SettingEntry{key, SettingKind::Flag, 0, 0, {}};
}
constexpr SettingEntry text(std::string_view key, std::int64_t max_chars) {
    return SettingEntry{key, SettingKind::Text, 0, max_chars, {}};
}

constexpr std::int64_t kTenBillion = 10'000'000'000;

constexpr std::array kCatalogue = {
    choice("shl.accent", kAccents),
    integer("shl.autolock_minutes.owner", 0, 240),
    integer("shl.autolock_minutes.manager", 0, 240),
    integer("shl.autolock_minutes.cashier", 0, 240),
    integer("shl.backup_warn_days", 1, 30),
    flag("sync.internet_enabled"),
    text("backup.key_check", 200),
    text("backup.folder", 1000),
    choice("inv.negative_stock", kNegativeStock),
    text("inv.alt_name_langs", 40),
    choice("inv.batch.expired_sale", kExpiredSale),
    flag("inv.batch.require_expiry"),
    text("inv.business_barcode_prefix", 2),
    choice("inv.stocktake.uncounted", kUncounted),
    flag("tax.registered"),
    flag("tax.prices_include_tax"),
    choice("tax.rounding_mode", kRounding),
    text("tax.number", 40),
    choice("tax.preset", kPresets),
    integer("pos.cash_rounding", 0, 10'000),
    flag("pos.print_default"),
    flag("print.logo"),
    text("pos.denominations", 200),
    choice("cus.credit.over_limit_policy", kBlockWarn),
    integer("cus.credit.overdue_days_block", 0, 3650),
    choice("cus.credit.overdue_policy", kBlockWarn),
    choice("cus.ageing.basis", kAgeingBasis),
    choice("cus.reminder.amount", kReminderAmount),
    integer("cus.reminder.gap_days", 0, 365),
    integer("sal.quotation.valid_days", 1, 365),
    integer("sal.min_margin_pct", 0, 100),
    choice("sal.template.quotation", kPaper),
    choice("sal.template.invoice", kPaper),
    choice("sal.template.delivery_note", kPaper),
    flag("sal.delivery.show_prices"),
    flag("sal.order.protect_reserved"),
    choice("sal.price_list.price_on", kPriceOn),
    integer("pur.cost_change_threshold_pct", 0, 1'000'000),
    flag("pur.labels_prompt_on_post"),
    flag("pur.po.count_free"),
    flag("pur.po.print_costs"),
    choice("pur.template.purchase_order", kPaper),
    integer("pur.three_way.price_tolerance_pct", 0, 1'000'000),
    integer("pur.three_way.qty_tolerance_pct", 0, 1'000'000),
    integer("pur.three_way.amount_tolerance", 0, kTenBillion),
    choice("pur.three_way.total_basis", kTotalBasis),
    flag("csh.allow_negative_cash"),
    flag("csh.float_from_safe"),
    choice("acc.bank_entry_counter", kBankCounter),
    choice("acc.opening_equity", kOpeningEquity),
    choice("acc.close_reminder", kOnOff),
    choice("acc.export_requires_close", kOffOn),
    choice("acc.tally_party_ledgers", kOnOff),
    choice("acc.export_date_format", kDateFormats),
    text("acc.xero_tax_rate", 50),
    integer("csh.shift_diff_threshold", 0, kTenBillion),
    choice("pur.return_tax", kReturnTax),
    integer("pur.review_period_days", 0, 365),
    integer("pur.default_lead_time_days", 0, 365),
    choice("rep.week_start", kWeekStart),
    flag("rep.schedule.send_missed"),
    choice("rep.ageing_basis", kRepAgeing),
    integer("rep.target_margin_pct", 0, 100),
    integer("crm.quote_followup_days", 0, 60),
    integer("crm.lapsed_after_days", 1, 3650),
    integer("crm.won_window_days", 0, 365),
    integer("crm.quiet_quote_days", 1, 90),
    flag("crm.marketing.require_opt_in"),
    text("cus.messaging.sender_device", 64),
    flag("cus.merge.copy_contacts"),
    integer("crm.campaign.max_per_minute", 1, 600),
    integer("crm.campaign.failed_alert_days", 1, 90),
    flag("crm.site.retag_issued"),
    flag("crm.site.required"),
    integer("cat.drift_warn_pct", 0, 100),
    integer("cat.party_list_validity_days", 1, 365),
};
static_assert(kCatalogue.size() == 76);

bool accepts(const SettingEntry& entry, const nlohmann::ordered_json& value) {
    switch (entry.kind) {
        case SettingKind::Integer: {
            // A JSON number written with a fraction or an exponent parses as a float, so only
            // integers written as digits reach the bounds.
            std::int64_t n = 0;
            if (value.is_number_unsigned()) {
                const auto u = value.get<std::uint64_t>();
                if (u > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
                    return false;
                }
                n = static_cast<std::int64_t>(u);
            } else if (value.is_number_integer()) {
                n = value.get<std::int64_t>();
            } else {
                return false;
            }
            return n >= entry.min && n <= entry.max;
        }
        case SettingKind::Choice: {
            if (!value.is_string()) {
                return false;
            }
            const auto& got = value.get_ref<const std::string&>();
            for (std::string_view accepted : entry.choices) {
                if (got == accepted) {
                    return true;
                }
            }
            return false;
        }
        case SettingKind::Flag:
            return value.is_boolean();
        case SettingKind::Text: {
            if (!value.is_string()) {
                return false;
            }
            const auto& got = value.get_ref<const std::string&>();
            return types::encoding::is_valid_utf8(got) &&
                   static_cast<std::int64_t>(types::count_code_points(got)) <= entry.max;
        }
    }
    return false;
}

}  // namespace

std::span<const SettingEntry> setting_catalogue() {
    return kCatalogue;
}

const SettingEntry* find_setting(std::string_view key) {
    for (const SettingEntry& entry : kCatalogue) {
        if (entry.key == key) {
            return &entry;
        }
    }
    return nullptr;
}

std::expected<void, engine::CoreError> validate_setting(std::string_view key,
                                                        const nlohmann::ordered_json& value) {
    const SettingEntry* entry = find_setting(key);
    if (entry == nullptr) {
        return std::unexpected(
            engine::CoreError::validation("unknown setting " + std::string(key)));
    }
    if (!accepts(*entry, value)) {
        return std::unexpected(
            engine::CoreError::validation("invalid value for " + std::string(key)));
    }
    return {};
}

}  // namespace vilo::core::adm_settings
