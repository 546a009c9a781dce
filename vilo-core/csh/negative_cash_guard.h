// The rule that keeps money commands from taking a cash account below zero.
//
// Every command that pays money out of an account (a transfer on the account it leaves, its
// reversal on the account it entered, an expense and a supplier payment on the paying account)
// asks once, after its own field checks and before it takes a document number. Only registers,
// safes and petty cash are guarded; the balance is read inside the command's transaction, so
// no other write changes it between the check and the command's own movements. Going below
// zero takes two calls: the first answers "csh-confirm-negative-cash", and the screen repeats
// the command with `confirm_negative` set once the user agreed, unless the business setting
// "csh.allow_negative_cash" is stored as false ("csh-err-negative-cash", which no
// confirmation passes). A balance left exactly at zero passes.
#pragma once

#include <expected>

#include "vilo-core/engine/core_error.h"
#include "vilo-core/money/money_accounts.h"
#include "vilo-store/connection.h"
#include "vilo-types/money.h"

namespace vilo::core::csh {

std::expected<void, engine::CoreError> negative_cash_guard(store::Connection& connection,
                                                           const money::MoneyAccount& account,
                                                           types::Money outgoing,
                                                           bool confirm_negative);

}  // namespace vilo::core::csh
