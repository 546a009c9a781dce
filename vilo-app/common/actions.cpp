#include "vilo-app/common/actions.h"

#include <array>

#include <nlohmann/json.hpp>

namespace vilo::app::common {
namespace {

template <class A>
ActionRecord record() {
    return {A::name, &ui::action_type<A>(), [](const nlohmann::json&) { return ui::action<A>(); }};
}

const std::array<ActionRecord, 40>& records() {
    static const std::array<ActionRecord, 40> all = {
        record<CloseTab>(),         record<Save>(),          record<Dismiss>(),
        record<GoReturns>(),        record<Post>(),          record<NextTab>(),
        record<PrevTab>(),          record<GoHome>(),        record<Lock>(),
        record<NewRecord>(),        record<QtyDown>(),       record<RemoveLine>(),
        record<BillDiscount>(),     record<PayEnter>(),      record<CustomerSearch>(),
        record<SplitPayment>(),     record<ReprintLast>(),   record<QtyUp>(),
        record<TogglePrint>(),      record<PostDoc>(),       record<ExportExcel>(),
        record<DrillBack>(),        record<ShowHelp>(),      record<OpenSelected>(),
        record<AddSearchLine>(),    record<FocusDiscount>(), record<SendDoc>(),
        record<LogActivity>(),      record<NewFollowup>(),   record<NewEnquiry>(),
        record<PublishCatalogue>(), record<ImportOrder>(),   record<ReceiveStock>(),
        record<CashPayment>(),      record<Discount>(),      record<OpenPalette>(),
        record<NewSale>(),          record<FocusSearch>(),   record<NewQuotation>(),
        record<HoldBill>(),
    };
    return all;
}

}  // namespace

std::span<const ActionRecord> action_records() {
    return records();
}

void register_actions() {
    static const bool registered = [] {
        for (const auto& action : records()) {
            ui::register_action(*action.type);
        }
        return true;
    }();
    (void)registered;
}

std::optional<ui::Action> build_action(std::string_view name, const nlohmann::json& input) {
    for (const auto& action : records()) {
        if (action.name == name) {
            return action.build(input);
        }
    }
    return std::nullopt;
}

}  // namespace vilo::app::common
