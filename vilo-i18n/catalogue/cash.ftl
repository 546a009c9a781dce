# Cash and banking: ids join area, screen and element with "-" (csh-, cash-).

## Supplier payment voucher PDF
csh-pay-method-cash = Cash
csh-pay-method-bank_transfer = Bank transfer

## Attention item arguments
csh-att-expense-due = { $template } ({ $period }) is due — record it

## Money accounts and movements
csh-kind-cash_register = Cash register
csh-kind-safe = Safe
csh-kind-petty_cash = Petty cash
csh-kind-bank = Bank account
csh-kind-card = Card payments
csh-kind-digital = Wallet
csh-kind-cheques = Cheques in hand
csh-provider-card-acquirer = Card acquirer

## Money account commands
csh-err-account-name = Give the account a name.
csh-err-register-kind = Registers are created by each PC when it opens its first shift.
csh-err-provider = Choose the wallet's provider.
csh-err-seeded = This account is built in and stays active.
csh-err-opening-after-movements = Money has already moved in this account; the opening balance can no longer change.

## Transfers between money accounts
csh-err-same-account = Choose two different accounts.
csh-err-cheques-account = Cheques in hand changes only when cheques are received, deposited or returned.
csh-err-inactive = That account is no longer in use.
csh-err-currency-mismatch = Both accounts must use the same currency.
csh-err-register-elsewhere = A register's cash can only be moved on its own PC.
csh-err-already-reversed = This transfer was already reversed.
csh-err-reverse-register = This transfer moved register cash in a shift that has closed. Record a new transfer instead.

## Negative-cash guard
csh-confirm-negative-cash = The account would go negative.

## Shift cash reviews
csh-err-shift-open = The shift is still open.
csh-err-note-long = Keep the note under 500 characters.

## Cash overview figures and attention items
csh-att-shift-difference = Cash difference { $amount } at { $shift } close
csh-att-negative-cash = { $account } balance is negative: { $amount }

## Digital payment matching
csh-digital-unmatched = Unmatched
csh-digital-matched = Matched
csh-digital-disputed = Disputed
csh-digital-resolved = Resolved
csh-digital-void = Void
csh-digital-outcome-matched = Found by the provider
csh-digital-outcome-refunded = Refunded to the customer
csh-digital-outcome-written_off = Written off
csh-err-digital-written-off = A QR or mobile payment of this was written off. Cancel the write-off expense first.
csh-att-digital-unmatched-old = { $count ->
    [one] 1 QR or mobile payment is unmatched for over 2 days
   *[other] { $count } QR or mobile payments are unmatched for over 2 days
}
csh-att-digital-disputed = { $count ->
    [one] 1 QR or mobile payment is disputed
   *[other] { $count } QR or mobile payments are disputed
}
csh-att-digital-conflict = Payment { $payment } was written off twice, or after its sale was voided — cancel the extra write-off
csh-err-digital-not-unmatched = This payment is already matched or disputed.
csh-err-digital-not-open = Only an unmatched or matched payment can be disputed.
csh-err-digital-not-disputed = Only a disputed payment can be resolved.
csh-err-digital-void = This payment's sale was voided or its payment cancelled.

## Expenses: record and cancel
csh-err-amount = Enter an amount above zero.
csh-err-expense-description = Enter what the expense was for.
csh-err-future-date = The date cannot be in the future.
csh-err-pay-account = Choose an account that suits the payment method.
csh-err-expense-account = Choose a safe, petty cash or bank account.
csh-err-cheque-number = Enter the cheque's number.
csh-err-cheque-number-used = A cheque with this number was already written from this account and isn't cancelled.
csh-err-cheque-payee = Write who the cheque is to.
csh-err-category = That category no longer exists.
csh-err-template = That template no longer exists.
csh-err-attachment-too-large = The file is larger than 10 MB.
csh-err-attachment = The attachment could not be read.
csh-err-negative-cash = This would leave the account below zero, which the business settings do not allow.
csh-err-already-cancelled = This expense is already cancelled.
csh-err-cheque-cleared = This cheque cleared: the bank paid it, so it can't be cancelled.
csh-err-reason = Give a reason.

## Expense templates
csh-weekday-0 = Monday
csh-weekday-1 = Tuesday
csh-weekday-2 = Wednesday
csh-weekday-3 = Thursday
csh-weekday-4 = Friday
csh-weekday-5 = Saturday
csh-weekday-6 = Sunday
csh-att-expense-duplicate = { $template } recorded twice for { $period }
csh-err-template-name = Enter a name.
csh-err-schedule = Choose a day of the month (1–31) or of the week.

## Issued cheques
csh-issued-status-issued = Issued
csh-issued-status-presented = Presented
csh-issued-status-cleared = Cleared
csh-issued-status-cancelled = Cancelled
csh-err-cheque-not-issued = Only a cheque still marked issued can be marked presented.
csh-err-cheque-not-outstanding = Only a cheque that is out and not cleared can be marked cleared.
csh-err-cheque-cancelled = This cheque is already cancelled.

## Received cheques: deposit, clearing and bounce
csh-cheque-status-in_hand = In hand
csh-cheque-status-deposited = Deposited
csh-cheque-status-cleared = Cleared
csh-cheque-status-bounced = Bounced
csh-cheque-status-void = Void
csh-chq-filter-to_deposit = To deposit
csh-chq-filter-deposited = In the bank
csh-chq-filter-bounced = Returned
csh-chq-filter-all = All
csh-err-deposit-empty = Choose the cheques to deposit.
csh-err-deposit-account = Deposit cheques into one of your bank accounts.
csh-err-cheque-not-in-hand = Only cheques still in hand can be deposited. Refresh the list and choose again.
csh-err-currency = Accounts use the business currency.
csh-err-cheque-not-due = A cheque is dated after the deposit day. Deposit it anyway?
csh-err-cheque-not-deposited = Only a deposited cheque that hasn't cleared can be marked cleared.
csh-err-cheque-bounced = This cheque is already marked returned.
csh-err-cheque-void = This cheque's payment was cancelled.
csh-err-recharge-without-charge = Enter the bank's charge to recharge it to the customer.
csh-err-recharge-no-customer = This cheque has no customer to recharge.
csh-err-charge-not-deposited = Only a cheque that went into the bank carries a bank charge.

## Cheque attention items
csh-att-cheques-due = { $count ->
    [one] 1 cheque is due to deposit
   *[other] { $count } cheques are due to deposit
}
csh-att-cheques-tomorrow = { $count ->
    [one] 1 post-dated cheque is due for deposit tomorrow
   *[other] { $count } post-dated cheques are due for deposit tomorrow
}
csh-att-cheque-bounced = Cheque from { $drawer } returned — { $amount }
csh-att-cheque-conflict = Cheque { $cheque } has conflicting updates — review

## Supplier payments: credit allocation and reversal
csh-err-payment-reversed = This payment was reversed.
csh-err-over-credit = That is more than the payment's unallocated credit.

## Cheque status settlement
cash-kind-cheque-deposit-out = Cheques deposited to the bank
cash-kind-cheque-deposit-in = Cheques deposited
cash-kind-cheque-returned = Cheques returned
cash-kind-cheque-received = Cheques received
cash-kind-cheque-cancelled = Cheques cancelled

## Cheque and bank-entry projections
cash-kind-bank-deposit = Bank deposits
cash-kind-bank-withdrawal = Bank withdrawals
cash-kind-bank-charge = Bank charges
cash-kind-bank-interest = Interest
csh-bank-entry-kind-deposit = Deposit
csh-bank-entry-kind-withdrawal = Withdrawal
csh-bank-entry-kind-charge = Bank charge
csh-bank-entry-kind-interest = Interest

## Cash overview
csh-recent-empty = No money has moved yet.
csh-overview-title = Cash & Banking
csh-kpi-cash = Cash in hand
csh-kpi-bank = Bank balance (book)
csh-kpi-bank-note = { $n ->
    [one] 1 account
   *[other] { $n } accounts
}
csh-kpi-transfers = Transfers this month
csh-kpi-transfers-note = Worth { $amount }
csh-kpi-expenses = Expenses this month
csh-kpi-expenses-note = { $n ->
    [one] 1 entry
   *[other] { $n } entries
}
csh-kpi-cash-note-safe = Safe
csh-kpi-cash-note-one = Current register
csh-kpi-cash-note = { $n ->
    [one] 1 register + safe
   *[other] { $n } registers + safe
}
csh-kpi-cash-note-registers = { $n } registers
csh-recent-title = Recent money movements
csh-action-expense = Record expense
csh-action-transfer = Transfer money
csh-action-day-end = Day-end summary
csh-action-supplier-payment = Supplier payment

## Supplier payments screen
csh-pay-empty = No supplier payments yet.
csh-col-payment = Payment
csh-col-supplier = Supplier
csh-col-method = Method
csh-col-bills = Bills settled
csh-col-amount = Amount
csh-pay-reversed = Reversed
csh-col-status = Status
csh-pay-reverse-reason = Why reverse this payment?
csh-pay-reverse = Reverse payment
csh-pay-title = Supplier payments
csh-pay-new = New payment
csh-pay-voucher = Print voucher
csh-pay-allocate = Allocate credit
csh-pay-paid-from = Paid from
csh-pay-reference = Reference

## Allocate-credit dialog
csh-pay-alloc-title = Allocate credit to open bills
csh-pay-credit = Kept as supplier credit: { $amount }
csh-pay-no-bills = This supplier has no open bills.
csh-pay-close = Close
csh-pay-alloc-post = Allocate

## Cheques screen
csh-chq-empty = No cheques here.
csh-chq-col-dated = Dated
csh-chq-col-from = From
csh-chq-col-cheque = Cheque
csh-chq-title = Cheques received
csh-chq-deposit = Deposit cheques
csh-chq-deposit-into = Deposited into
csh-chq-no-bank = Add a bank account under Money accounts to deposit cheques.
csh-chq-slip = Deposit slip number
csh-chq-picked = { $count ->
    [one] 1 cheque
   *[other] { $count } cheques
}
csh-chq-deposit-anyway = Deposit anyway
csh-chq-deposit-post = Deposit
csh-chq-bounce = Returned by bank
csh-chq-cleared = Mark cleared
csh-chq-note = For

## Cheque bounce and deposit dialogs
csh-chq-bounce-reason = Why did the bank return it?

## Day-end screen
csh-day-title = Day-end summary
csh-day-opening = Opening
csh-day-in = In
csh-day-out = Out
csh-day-closing = Closing
csh-day-empty = No money moved on this day.
csh-day-total = Total
csh-day-shifts = Register sessions closed
csh-day-transfers = Transfers: { $n }
csh-day-unmatched = Unmatched QR and mobile money payments: { $n }

## Day-end printing
csh-day-print-a4 = Print A4
csh-day-print-thermal = Print on receipt printer
csh-day-printed = Sent to the receipt printer.

## Transfer dialog
csh-tr-title = Transfer money
csh-tr-from = From
csh-tr-to = To
csh-tr-amount = Amount
csh-tr-date = Date (YYYY-MM-DD)
csh-tr-slip = Slip reference
csh-tr-note = Note
csh-tr-negative = This leaves { $account } at { $amount }. Post anyway?
csh-tr-post-anyway = Post anyway
csh-tr-post = Post transfer
csh-err-pick-accounts = Choose the account to move money from and to.

## Recurring expense templates list
csh-tpl-title = Recurring expenses
csh-tpl-new = New template
csh-tpl-back = Back to expenses
csh-tpl-empty = No recurring expenses yet. Add rent, salaries or bills you pay every month or week.
csh-tpl-monthly = Monthly, day { $day }
csh-tpl-weekly = Weekly, { $weekday }
csh-tpl-yes = Yes
csh-tpl-no = No
csh-col-name = Name
csh-col-schedule = Schedule
csh-col-next-due = Next due
csh-col-active = Active

## Recurring expense template form
csh-tplf-title = Recurring expense
csh-tplf-name = Name
csh-tplf-kind-monthly = Monthly
csh-tplf-kind-weekly = Weekly
csh-tplf-day = Day of the month (1–31)
csh-save = Save
csh-cancel = Cancel

## Register sessions list
csh-ses-needs-review = Needs review
csh-ses-empty = No register sessions yet.
csh-col-session = Session
csh-col-cashier = Cashier
csh-col-opened = Opened
csh-col-closed = Closed
csh-col-expected = Expected cash
csh-col-counted = Counted
csh-col-difference = Difference
csh-col-reviewed = Reviewed

## Register session review
csh-ses-note = Review note
csh-ses-reviewed = Reviewed
csh-close = Close

## Expense form
csh-expf-add-category = Add
csh-expf-attach = Attach photo or PDF

## Recording an expense
csh-err-date = Type the date as YYYY-MM-DD, for example 2026-10-15.

## Expense attachments
csh-err-attachment-missing = This file is not on this PC yet and no other PC has it now.
csh-err-attachment-corrupt = The file from the other PC was damaged. Try again later.

## Expenses list
csh-col-number = Number
csh-col-category = Category
csh-col-paid-from = Paid from
csh-expf-saved = Expense { $number } recorded

## Expense form view
csh-expf-title = Record expense
csh-loading = Loading…
csh-expf-amount = Amount paid
csh-expf-payee = Payee
csh-expf-date = Date (YYYY-MM-DD)
csh-expf-description = Description
csh-expf-category = Category
csh-expf-new-category = New category
csh-expf-paid-from = Paid from
csh-expf-no-tax = No tax
csh-expf-tax = Tax
csh-expf-negative = { $account } would go negative.
csh-expf-anyway = Record anyway
csh-err-category-name = Enter a category name that is not already used.
csh-err-attachment-type = Attach a photo (PNG or JPEG) or a PDF.

## Expenses list view
csh-exp-new = Record expense
csh-exp-templates = Templates
csh-exp-period-this = This month
csh-exp-period-last = Last month
csh-exp-period-all = All
csh-exp-due-record = Record
csh-exp-cancel-reason = Why cancel this expense?
csh-exp-cancel = Cancel expense
csh-exp-due = { $template } ({ $period }) is due
csh-exp-template-filter = Showing the expenses of one template.
csh-exp-uncategorised-filter = Showing expenses with no category.
csh-exp-uncategorised = Uncategorised
csh-exp-empty = No expenses yet.
csh-exp-cancelled = Cancelled
csh-exp-period = Period

## Money accounts screen state, loading and tables
csh-acc-empty = No accounts yet.
csh-col-account = Account
csh-col-type = Type
csh-col-pc = PC
csh-col-balance = Balance
csh-col-last = Last movement
csh-acc-mov-empty = No movements yet.
csh-col-date = Date
csh-col-description = Description
csh-col-in = In
csh-col-out = Out
cash-kind-opening = Opening balance
cash-kind-sale = Sales
cash-kind-refund = Refunds
cash-kind-cash-in = Cash in
cash-kind-cash-out = Cash out
cash-kind-over-short = Cash difference
cash-kind-float = Float counted
cash-kind-float-source = Drawer float
cash-kind-transfer-in = Transfer in
cash-kind-transfer-out = Transfer out
cash-kind-transfer-in-reversed = Transfer in reversed
cash-kind-transfer-out-reversed = Transfer out reversed
cash-kind-customer-payment = Customer payments
cash-kind-customer-payment-cancelled = Customer payments cancelled
cash-kind-customer-refund = Customer refunds
cash-kind-supplier-payment = Supplier payments
cash-kind-supplier-refund = Supplier refunds
cash-kind-expense = Expenses

## Money accounts screen layout, actions and reversal
csh-acc-reverse-anyway = Reverse anyway
csh-acc-add = Add account
csh-acc-opening = Set opening balance
csh-acc-edit = Edit
csh-acc-reverse = Reverse transfer
csh-acc-reverse-reason = Why reverse this transfer?

## Opening balance dialog
csh-open-title = Opening balance
csh-open-amount = Amount
csh-open-date = Date (YYYY-MM-DD)

## Money account form
csh-accform-add = Add account
csh-accform-edit = Edit account
csh-accform-name = Name
csh-accform-bank = Bank
csh-accform-branch = Branch
csh-accform-number = Account number
csh-provider-mobile-money = Mobile money
csh-provider-qr = QR provider
csh-accform-in-use = In use
csh-accform-not-in-use = No longer in use
