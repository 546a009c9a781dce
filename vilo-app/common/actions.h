// The program's keyboard commands: 40 named actions ("vilo::" and the type name), each a type
// of its own without data. Views handle them by type; the key-binding table binds keystrokes
// to them within key contexts.
//
// The actions are registered once, in the order below, before any key is bound. An action is
// built from its name whatever input comes with it: the input is ignored.
#pragma once

#include <optional>
#include <span>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "vilo-ui/actions.h"

namespace vilo::app::common {

#define VILO_ACTION(type)                                        \
    struct type {                                                \
        static constexpr std::string_view name = "vilo::" #type; \
    }

VILO_ACTION(CloseTab);
VILO_ACTION(Save);
VILO_ACTION(Dismiss);
VILO_ACTION(GoReturns);
VILO_ACTION(Post);
VILO_ACTION(NextTab);
VILO_ACTION(PrevTab);
VILO_ACTION(GoHome);
VILO_ACTION(Lock);
VILO_ACTION(NewRecord);
VILO_ACTION(QtyDown);
VILO_ACTION(RemoveLine);
VILO_ACTION(BillDiscount);
VILO_ACTION(PayEnter);
VILO_ACTION(CustomerSearch);
VILO_ACTION(SplitPayment);
VILO_ACTION(ReprintLast);
VILO_ACTION(QtyUp);
VILO_ACTION(TogglePrint);
VILO_ACTION(PostDoc);
VILO_ACTION(ExportExcel);
VILO_ACTION(DrillBack);
VILO_ACTION(ShowHelp);
VILO_ACTION(OpenSelected);
VILO_ACTION(AddSearchLine);
VILO_ACTION(FocusDiscount);
VILO_ACTION(SendDoc);
VILO_ACTION(LogActivity);
VILO_ACTION(NewFollowup);
VILO_ACTION(NewEnquiry);
VILO_ACTION(PublishCatalogue);
VILO_ACTION(ImportOrder);
VILO_ACTION(ReceiveStock);
VILO_ACTION(CashPayment);
VILO_ACTION(Discount);
VILO_ACTION(OpenPalette);
VILO_ACTION(NewSale);
VILO_ACTION(FocusSearch);
VILO_ACTION(NewQuotation);
VILO_ACTION(HoldBill);

#undef VILO_ACTION

// What the registry keeps of one action.
struct ActionRecord {
    std::string_view name;
    const ui::ActionType* type;
    // Makes the action from the input that comes with its name; never fails.
    ui::Action (*build)(const nlohmann::json& input);
};

// The 40 records in registration order.
std::span<const ActionRecord> action_records();

// Registers the 40 actions with the toolkit's registry, in order; later calls change nothing.
void register_actions();

// The action of this name built from `input`, or none for a name that is not an action.
std::optional<ui::Action> build_action(std::string_view name, const nlohmann::json& input);

}  // namespace vilo::app::common
