// The embedded catalogue as a whole: every file parses, no id is defined twice, ids have the
// catalogue's shape, every id the program looks up or emits as a literal exists, and every
// family of ids made from a fixed list of codes is complete and holds nothing else.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include <gtest/gtest.h>

#include "vilo-i18n/catalogue.h"
#include "vilo-i18n/fluent.h"
#include "vilo-i18n/localizer.h"

namespace vilo::i18n {
namespace {

TEST(Catalogue, EveryFileParsesInCatalogueOrder) {
    const std::vector<std::string_view> names = {
        "shell.ftl",      "inventory.ftl", "pos.ftl",  "customers.ftl",  "sales.ftl",
        "purchasing.ftl", "admin.ftl",     "cash.ftl", "accounting.ftl", "reports.ftl",
    };
    const auto files = catalogue_files();
    ASSERT_EQ(files.size(), names.size());
    for (std::size_t i = 0; i < files.size(); ++i) {
        SCOPED_TRACE(files[i].name);
        EXPECT_EQ(files[i].name, names[i]);
        const auto parsed = fluent::parse_resource(files[i].text);
        ASSERT_TRUE(parsed.has_value()) << fluent::describe(parsed.error());
        EXPECT_FALSE(parsed->empty());
    }
}

TEST(Catalogue, IdsAreUniqueShortAndOfTheCatalogueCharacters) {
    const auto localizer = build_localizer();
    const auto& ids = localizer.message_ids();
    ASSERT_FALSE(ids.empty());
    const std::regex shape("[a-z][a-z0-9_]*(-[a-z0-9_]+)+");
    std::set<std::string> seen;
    for (const auto& id : ids) {
        EXPECT_TRUE(seen.insert(id).second) << id << " is defined twice";
        EXPECT_LE(id.size(), 36u) << id;
        EXPECT_TRUE(std::regex_match(id, shape)) << id;
    }
}

TEST(Catalogue, ShellBeginsWithTheProgramNameAndEveryOtherFileWithItsComment) {
    const auto files = catalogue_files();
    EXPECT_TRUE(files[0].text.starts_with("app-name = Vilo\n"));
    for (const auto& file : files.subspan(1)) {
        EXPECT_TRUE(file.text.starts_with("# ")) << file.name;
        EXPECT_NE(file.text.find("\n## "), std::string_view::npos)
            << file.name << " has no section";
    }
}

std::vector<std::string> matches(const std::string& source, const std::regex& pattern) {
    std::vector<std::string> found;
    for (std::sregex_iterator it(source.begin(), source.end(), pattern), end; it != end; ++it) {
        for (std::size_t group = 1; group < it->size(); ++group) {
            if ((*it)[group].matched) {
                found.push_back((*it)[group].str());
                break;
            }
        }
    }
    return found;
}

// The ids a source text passes to a lookup as a literal.
std::vector<std::string> literal_lookups(const std::string& source) {
    static const std::regex lookup(
        R"re(\b(?:ui_text|ui_text_args)\(\s*"([^"]+)"|\blocalize_message\([^,()]*,\s*"([^"]+)")re");
    return matches(source, lookup);
}

// The message keys a source text carries as literals for a screen to show later: attention
// items ("att-<area>-<what>", "<area>-att-<what>") and error texts ("<area>-err-<what>").
std::vector<std::string> emitted_keys(const std::string& source) {
    static const std::regex key(
        R"re("((?:[a-z]+-)?att-[a-z0-9_-]*[a-z0-9_]|[a-z]+-err-[a-z0-9_-]*[a-z0-9_])")re");
    return matches(source, key);
}

TEST(Catalogue, FindsTheLiteralIdsOfLookupsAndEmittedKeys) {
    const std::string source = R"(
        label->setText(ui_text("form-save"));
        ui_text_args( "list-count", {{"count", n}});
        const auto text = localize_message(localizer, "kpi-bills", args);
        ui_text(key);  // not a literal
        return std::unexpected(CoreError::validation("adm-err-role-unknown"));
        return std::unexpected(CoreError::validation("name is required"));
        CountProbe(&count, "att-sys-fork", "vilo://adm/devices", 0);
        const std::string key = "adm-err-update-" + kind;  // a prefix, not a key
        Item{"pos-att-resumed-twice", "crm-lost-price", "vilo://pos/held"};
    )";
    EXPECT_EQ(literal_lookups(source),
              (std::vector<std::string>{"form-save", "list-count", "kpi-bills"}));
    EXPECT_EQ(emitted_keys(source),
              (std::vector<std::string>{"adm-err-role-unknown", "att-sys-fork",
                                        "pos-att-resumed-twice"}));
}

// Every C++ source below the given folders of the repository, build folders, tests and
// benchmarks left out: tests look up missing ids on purpose.
std::vector<std::pair<std::string, std::string>> sources_of(
    std::initializer_list<std::string_view> folders) {
    std::vector<std::pair<std::string, std::string>> sources;
    for (const auto folder : folders) {
        const auto root = std::filesystem::path(VILO_SOURCE_ROOT) / folder;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
            const auto path = entry.path().string();
            const auto ext = entry.path().extension();
            if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h") ||
                path.find("/tests/") != std::string::npos ||
                path.find("/bench/") != std::string::npos ||
                path.find("/build") != std::string::npos || path.find("/.") != std::string::npos) {
                continue;
            }
            std::ifstream in(entry.path());
            std::stringstream text;
            text << in.rdbuf();
            sources.emplace_back(path, text.str());
        }
    }
    return sources;
}

TEST(Catalogue, EveryIdTheSourcesLookUpExists) {
    const auto localizer = build_localizer();
    for (const auto& [path, text] : sources_of({""})) {
        for (const auto& id : literal_lookups(text)) {
            EXPECT_TRUE(bundle_has_message(localizer, id)) << path << " looks up " << id;
        }
    }
}

// The core and the services hand attention items and validation errors to screens as message
// keys; a key the catalogue lacks would show as itself.
TEST(Catalogue, EveryKeyTheCoreAndServicesEmitExists) {
    const auto localizer = build_localizer();
    for (const auto& [path, text] : sources_of({"vilo-core", "vilo-services"})) {
        for (const auto& id : emitted_keys(text)) {
            EXPECT_TRUE(bundle_has_message(localizer, id)) << path << " emits " << id;
        }
    }
}

// How a family writes a stored code into its ids.
enum class Spelling {
    AsStored,  // "adm-series-pos_receipt"
    Dashed,    // every "_" written "-": "inv-type-non-stock"
    Dotted,    // every "." and "_" written "-": "rep-title-sales-by-period"
};

// Ids made of a prefix, a code and a suffix, over a fixed list of codes. A closed family owns its
// prefix: every id that starts with it is one of the family's.
struct CodeFamily {
    std::string_view prefix;
    Spelling spelling;
    std::vector<std::string_view> codes;
    bool closed = true;
    std::string_view suffix = {};
};

std::string family_id(const CodeFamily& family, std::string_view code) {
    std::string id(family.prefix);
    for (const char c : code) {
        const bool dash = (c == '_' && family.spelling != Spelling::AsStored) ||
                          (c == '.' && family.spelling == Spelling::Dotted);
        id += dash ? '-' : c;
    }
    return id + std::string(family.suffix);
}

const std::vector<std::string_view> kReportIds = {
    "sales.daily_summary",
    "sales.by_period",
    "sales.by_item",
    "sales.by_customer",
    "sales.quotation_conversion",
    "profit.by_item",
    "stock.valuation",
    "stock.dead",
    "stock.low",
    "stock.movement_summary",
    "stock.expiry",
    "parties.ageing",
    "purchases.by_supplier",
    "crm.pipeline_summary",
    "crm.lost_reasons",
    "crm.activity_summary",
    "crm.customer_lifecycle",
    "crm.source_performance",
    "crm.campaign_results",
    "crm.sales_by_site",
    "staff.cashier_performance",
    "staff.audit_exceptions",
    "tax.summary",
};

const std::vector<std::string_view> kWorkspaces = {
    "pos",  "sales",      "purchasing", "inventory", "customers",
    "cash", "accounting", "reports",    "admin",
};

const std::vector<CodeFamily>& code_families() {
    using enum Spelling;
    static const std::vector<CodeFamily> families = {
        // Shell
        {"ws-", AsStored, kWorkspaces, false},
        {"ws-", AsStored, kWorkspaces, false, "-desc"},
        {"theme-", AsStored, {"light", "dark", "system"}},
        {"lang-", AsStored, {"en"}},
        // Inventory
        {"inv-type-", Dashed, {"stock", "non_stock", "service", "variant_parent"}},
        {"inv-tab-", AsStored, {"details", "units", "prices", "stock", "history"}},
        {"inv-chip-", AsStored, {"all", "low", "out", "inactive", "negative", "duplicates"}},
        {"inv-mv-",
         Dashed,
         {"sale", "sale_return", "receipt", "supplier_return", "adjustment", "stock_take",
          "transfer_in", "transfer_out", "opening"},
         false},
        {"inv-mv-chip-",
         Dashed,
         {"all", "sale", "received", "return", "adjustment", "stock_take", "supplier_return",
          "opening"}},
        {"inv-reason-",
         Dashed,
         {"damaged", "expired", "lost_theft", "found", "sample", "own_use", "other"}},
        {"inv-range-", AsStored, {"today", "7d", "30d", "all"}},
        {"inv-pc-method-", Dashed, {"pct_up", "pct_down", "amount_up", "amount_down"}},
        {"inv-pc-round-",
         Dashed,
         {"none", "nearest_1", "nearest_5", "nearest_10", "nearest_50", "nearest_100", "end_99"}},
        // Point of sale
        {"pos-pay-",
         Dashed,
         {"cash", "card", "qr", "mobile_money", "credit", "store_credit", "split"},
         false},
        {"pos-rc-chip-", Dashed, {"all", "cash", "card", "qr", "mobile_money", "credit"}},
        {"pos-cat-",
         Dashed,
         {"petty_expense", "owner_withdrawal", "float_top_up", "bank_deposit", "other"}},
        {"cash-dir-", AsStored, {"in", "out"}},
        {"ret-reason-",
         Dashed,
         {"void", "wrong_item", "damaged", "not_needed", "wrong_size", "other"}},
        {"ret-step-", AsStored, {"1", "2", "3", "4"}},
        {"rcpt-status-", AsStored, {"issued", "voided", "draft"}},
        {"rcpt-kind-", Dashed, {"pos_return", "pos_void", "returned", "refund"}},
        // Customers and CRM
        {"cus-pay-",
         Dashed,
         {"cash", "card", "bank_transfer", "cheque", "qr", "mobile_money"},
         false},
        {"cus-entry-",
         Dashed,
         {"pos_credit", "credit_applied", "pos_return", "payment", "opening", "payment_cancelled",
          "refund", "invoice", "invoice_cancelled", "credit_note", "credit_note_cancelled",
          "cheque_bounced", "cheque_charge"}},
        {"cus-doc-", Dashed, {"pos_receipt", "pos_return", "customer_payment", "customer_refund"}},
        {"cus-rem-status-", AsStored, {"queued", "failed", "sent", "cancelled"}},
        {"cus-chip-", Dashed, {"all", "credit", "over_limit", "overdue", "inactive", "duplicates"}},
        {"cus-tab-", AsStored, {"details", "credit", "ledger", "history", "relationship"}},
        {"crm-stage-", AsStored, {"new", "contacted", "quoted", "won", "lost", "cancelled"}},
        {"crm-life-", AsStored, {"prospect", "active", "lapsed", "inactive"}},
        {"crm-src-",
         Dashed,
         {"walk_in", "referral", "phone", "whatsapp", "social_media", "website", "site_visit",
          "other"}},
        {"crm-act-kind-",
         Dashed,
         {"call", "visit", "whatsapp", "email", "meeting", "note", "item_request"}},
        {"crm-act-outcome-",
         Dashed,
         {"reached", "no_answer", "left_message", "interested", "not_interested", "other"}},
        {"crm-act-dir-", AsStored, {"in", "out", "none"}},
        {"crm-lost-", Dashed, {"price", "stock", "competitor", "no_decision", "timing", "other"}},
        {"crm-enq-tab-", AsStored, {"details", "activity", "documents"}},
        {"crm-enq-chip-", AsStored, {"mine", "all", "open", "won", "lost"}},
        {"crm-rel-", AsStored, {"all", "activities", "documents", "payments", "messages"}, false},
        {"crm-consent-status-", Dashed, {"opted_in", "opted_out", "unknown"}},
        {"crm-consent-source-", AsStored, {"verbal", "written", "form", "reply", "import"}},
        {"crm-seg-col-",
         AsStored,
         {"code", "name", "phone", "email", "lifecycle", "last-purchase", "balance"}},
        // Sales
        {"sal-status-",
         Dashed,
         {"draft",
          "sent",
          "accepted",
          "expired",
          "revised",
          "lost",
          "converted",
          "cancelled",
          "due",
          "partly_paid",
          "paid",
          "overdue",
          "credited",
          "issued",
          "applied",
          "partly_applied",
          "refunded",
          "delivered",
          "invoiced",
          "confirmed",
          "waiting",
          "partly_delivered",
          "partly_invoiced",
          "closed"}},
        {"sal-chip-",
         AsStored,
         {"all", "draft", "sent", "accepted", "expired", "lost", "quiet", "catalogue", "unpaid",
          "overdue", "paid"}},
        {"sal-cn-reason-", AsStored, {"returned", "damaged", "excess", "price", "other"}},
        {"sal-cn-settle-", AsStored, {"refund", "apply", "keep"}},
        {"sal-lost-reason-", AsStored, {"price", "stock", "competitor", "other"}},
        // Purchasing
        {"pur-status-",
         Dashed,
         {"draft", "posted", "due", "partly_paid", "paid", "overdue", "issued", "refunded",
          "cancelled", "ordered", "partly_received", "received", "late", "closed"}},
        {"pur-chip-",
         Dashed,
         {"all", "draft", "posted", "cancelled", "due", "due_week", "partly_paid", "overdue",
          "paid", "issued", "refunded", "refund_pending", "owed"}},
        {"pur-reason-", Dashed, {"damaged", "wrong_item", "excess", "expired", "quality", "other"}},
        {"pur-sup-tab-", AsStored, {"details", "items", "documents", "balance"}},
        // Administration
        {"adm-series-", AsStored, {"pos_receipt",
                                   "pos_return",
                                   "pos_shift",
                                   "pos_held_bill",
                                   "quotation",
                                   "sales_order",
                                   "delivery_note",
                                   "invoice",
                                   "credit_note",
                                   "customer_payment",
                                   "customer_refund",
                                   "purchase_order",
                                   "grn",
                                   "supplier_bill",
                                   "debit_note",
                                   "supplier_payment",
                                   "supplier_refund",
                                   "expense",
                                   "stock_adjustment",
                                   "stock_take",
                                   "barcode_internal",
                                   "money_transfer",
                                   "bank_entry",
                                   "manual_journal",
                                   "cash_in_out",
                                   "enquiry",
                                   "catalogue",
                                   "item_code",
                                   "customer",
                                   "supplier"}},
        {"adm-area-",
         AsStored,
         {"shl", "inv", "pos", "cus", "sal", "pur", "csh", "acc", "rep", "adm", "crm", "cat"}},
        {"adm-company-tab-", AsStored, {"details", "locale", "numbering", "printouts"}},
        {"adm-hw-kind-",
         AsStored,
         {"receipt_printer", "a4_printer", "label_printer", "cash_drawer", "scanner"}},
        {"adm-hw-conn-",
         AsStored,
         {"usb", "lan", "serial", "os_printer", "printer_kick", "keyboard_wedge"}},
        {"adm-hw-scanner-", AsStored, {"yes", "no"}, false},
        {"adm-err-hardware-", AsStored, {"unknown", "address", "no-printer", "offline"}, false},
        {"adm-err-update-", AsStored, {"format", "signature", "hash", "platform"}, false},
        {"adm-backup-kind-", AsStored, {"folder", "usb", "synced"}},
        {"adm-msg-sec-", AsStored, {"starttls", "tls", "none"}},
        {"adm-audit-chip-",
         AsStored,
         {"all", "voids", "prices", "discounts", "signins", "devices", "backups"}},
        {"adm-rate-kind-", AsStored, {"standard", "zero", "exempt"}},
        {"adm-tpl-paper-",
         AsStored,
         {"a4", "58mm", "80mm", "a5", "38x25", "50x30", "a4-3x8", "a4-shelf-2x8"}},
        {"adm-tpl-",
         AsStored,
         {"receipt-58", "receipt-80", "invoice-a4", "invoice-a5", "quotation-a4", "quotation-a5",
          "purchase-order-a4", "purchase-order-a5", "payment-receipt-a5", "labels-38x25",
          "labels-50x30", "labels-a4-3x8", "labels-a4-shelf-2x8"},
         false},
        // Cash and banking
        {"csh-kind-",
         AsStored,
         {"cash_register", "safe", "petty_cash", "bank", "card", "digital", "cheques"}},
        {"csh-provider-", Dashed, {"qr", "mobile_money", "card_acquirer"}},
        {"csh-pay-method-", AsStored, {"cash", "bank_transfer"}},
        {"csh-cheque-status-", AsStored, {"in_hand", "deposited", "cleared", "bounced", "void"}},
        {"csh-chq-filter-", AsStored, {"to_deposit", "deposited", "bounced", "all"}},
        {"csh-bank-entry-kind-", AsStored, {"deposit", "withdrawal", "charge", "interest"}},
        {"csh-weekday-", AsStored, {"0", "1", "2", "3", "4", "5", "6"}},
        // Accounting
        {"acc-type-", AsStored, {"asset", "liability", "equity", "income", "expense"}},
        {"acc-doc-",
         Dashed,
         {"pos_receipt", "pos_return", "invoice", "credit_note", "grn", "supplier_bill",
          "debit_note", "expense"}},
        {"acc-event-",
         AsStored,
         {"opening", "opening_capital", "cash_in", "cash_out", "bank_entry", "shift_difference",
          "money_transfer"}},
        {"acc-x-target-", AsStored, {"bundle", "tally", "qbo", "xero", "generic_csv"}},
        {"acc-x-granularity-", AsStored, {"per_document", "daily_summary", "pos_daily"}},
        {"acc-x-month-", AsStored, {"open", "reopened", "closed"}},
        // Reports
        {"rep-group-", AsStored, {"sales", "profit", "stock", "parties", "staff", "tax"}},
        // Not closed: a menu shortcut titles a report of its own ("rep-title-sales-by-day").
        {"rep-title-", Dotted, kReportIds, false},
        {"rep-desc-", Dotted, kReportIds, false},
        {"rep-preset-",
         AsStored,
         {"today", "yesterday", "week", "month", "last-month", "year", "custom"}},
        {"rep-filter-",
         AsStored,
         {"all", "device", "cashier", "granularity", "group", "category", "customer", "price_list",
          "salesperson", "days", "supplier", "item", "ahead", "type", "owner", "source", "user",
          "kind", "campaign"}},
        {"rep-opt-granularity-", AsStored, {"day", "week", "month"}},
        {"rep-opt-group-",
         AsStored,
         {"item", "category", "brand", "supplier", "month", "source", "owner"}},
        {"rep-opt-days-", AsStored, {"30", "60", "90", "180"}},
        {"rep-opt-ahead-", AsStored, {"30", "60", "90"}},
        {"rep-opt-type-",
         AsStored,
         {"both", "debtors", "creditors", "voids", "price_overrides", "discounts_over_limit",
          "no_sale"}},
        {"rep-opt-source-",
         AsStored,
         {"all", "walk_in", "referral", "phone", "whatsapp", "social_media", "website",
          "site_visit", "other"}},
        {"rep-opt-kind-",
         AsStored,
         {"all", "call", "visit", "whatsapp", "email", "meeting", "note"}},
        // Badges: ageing types, daily-summary sources, lifecycles, campaign channels, lost
        // reasons, customer sources and the audit exceptions' own keys.
        {"rep-pill-",
         AsStored,
         {"debtor",
          "creditor",
          "sale",
          "account",
          "prospect",
          "active",
          "lapsed",
          "sms",
          "whatsapp",
          "email",
          "price",
          "stock",
          "competitor",
          "no_decision",
          "timing",
          "other",
          "walk_in",
          "referral",
          "phone",
          "social_media",
          "website",
          "site_visit",
          "none",
          "voids",
          "price-overrides",
          "discounts-over-limit",
          "no-sale"}},
    };
    return families;
}

TEST(Catalogue, EveryCodeFamilyIsCompleteAndHoldsNothingElse) {
    const auto localizer = build_localizer();
    const auto& ids = localizer.message_ids();
    for (const auto& family : code_families()) {
        SCOPED_TRACE(std::string(family.prefix) + "<code>" + std::string(family.suffix));
        std::set<std::string> members;
        for (const auto code : family.codes) {
            const auto id = family_id(family, code);
            EXPECT_TRUE(bundle_has_message(localizer, id)) << id << " is missing";
            members.insert(id);
        }
        if (!family.closed) {
            continue;
        }
        for (const auto& id : ids) {
            if (id.starts_with(family.prefix) && id.ends_with(family.suffix)) {
                EXPECT_TRUE(members.contains(id)) << id << " is not one of the family's codes";
            }
        }
    }
}

TEST(Catalogue, SpellsCodesIntoIdsAsTheirFamilySays) {
    EXPECT_EQ(family_id({"adm-series-", Spelling::AsStored, {}}, "pos_receipt"),
              "adm-series-pos_receipt");
    EXPECT_EQ(family_id({"inv-type-", Spelling::Dashed, {}}, "non_stock"), "inv-type-non-stock");
    EXPECT_EQ(family_id({"rep-title-", Spelling::Dotted, {}}, "sales.by_period"),
              "rep-title-sales-by-period");
    EXPECT_EQ(family_id({"ws-", Spelling::AsStored, {}, false, "-desc"}, "pos"), "ws-pos-desc");
}

}  // namespace
}  // namespace vilo::i18n
