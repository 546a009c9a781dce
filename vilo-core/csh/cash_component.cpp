// The cash operations' registration, in the order of the database format.

#include "vilo-core/csh/cash_component.h"

#include "vilo-core/csh/cash_overview.h"
#include "vilo-core/csh/cheque_layouts.h"
#include "vilo-core/csh/digital_matching.h"
#include "vilo-core/csh/money_account_commands.h"
#include "vilo-core/csh/register_sessions.h"
#include "vilo-core/csh/transfer.h"

namespace vilo::core::csh {

void register_cash_operations(engine::ComponentRegistry& registry) {
    register_account_kinds(registry);
    register_cheque_layout_kind(registry);
    register_digital_kinds(registry);
    register_transfer_kinds(registry);
    register_session_kinds(registry);
    register_cash_attention(registry);
}

}  // namespace vilo::core::csh
