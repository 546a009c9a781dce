# Point of sale: ids join area, screen and element with "-" (pos-, ret-, rcpt-, pay-, shift-, cash-, cus-, close-, disc-, count-, z-, att-pos-).

## Line pricing and tender checks
pos-err-empty-bill = The bill is empty — scan an item first.
pos-err-decimal-qty = This unit is sold in whole numbers only.
pos-err-price-changed = The price differs from the price list. Change it with the price button.
pos-err-below-cost-reason = Enter a reason for selling below cost.
pos-err-amount = Enter an amount for each payment.
pos-err-reference = Enter the reference code for card, QR and mobile money payments.
pos-err-provider = Choose the mobile money provider.
pos-err-tendered = The cash handed over is less than the amount.
pos-err-remaining = The payments do not match the amount due.
pos-err-not-credit-customer = This customer cannot buy on credit.
pos-err-store-credit = Not enough store credit.
cus-warn-over-limit = Over the credit limit (warning only).
cus-warn-overdue = Has an overdue balance (warning only).

## Attention list jobs
att-pos-printer-offline = Receipt printer offline

## Bill draft storage and approvals
pos-err-qty = Enter a quantity above zero.
pos-err-bill-not-empty = Finish, hold or cancel the current bill first.
pos-err-needs-override = This needs approval from a manager.

## Bill item cache, line entry, pricing and bill view
pos-warn-below-cost = Below cost
pos-warn-no-stock = Not enough stock
pos-warn-low-stock = Only { $qty } in stock
pos-bill-next = Bill { $number } (next)

## Billing view state and creation
pos-scan-placeholder = Scan barcode or type item name / code (F3)
pos-customer-title = Customer
pos-cancel-title = Cancel this bill?
pos-cancel-text = The bill is cleared and the cancellation is logged.
pos-cancel-ok = Cancel bill

## Scan entry
pos-scan-not-found = Nothing matches

## Billing screen layout
pos-customer-walkin-label = Customer: Walk-in
pos-customer-label = Customer: { $name }
pos-credit-pill = Credit { $amount } left
pos-chip-all = All
pos-bill-empty-title = Bill is empty
pos-bill-empty-text = Scan an item or tap a quick item above.

## Bill line rows and line editing
pos-err-discount = Type a percentage like 5% or an amount like 50.

## Item search and picker
pos-item-placeholder = Search items by name or code

## Recovery of an unsaved bill
pos-recover-title = Unfinished bill
pos-recover-text = Recover the unfinished bill from { $time } — { $count } items, { $total }?
pos-recover-yes = Recover
pos-recover-no = Discard

## Open-shift card
pos-open-title = Open a shift
pos-open-text = Count the cash in the drawer to start selling on this PC.
pos-open-float-label = Opening float
pos-open-count = Count by denomination
pos-open-button = Open shift

## Totals and payment panel
pos-cashier = Cashier: { $name }
pos-items = Items
pos-subtotal = Subtotal
pos-discount-label = Discount
pos-tax = Tax
pos-tax-not-registered = Not registered
pos-total = Total
pos-hold-key = Hold · F6
pos-discount-key = Discount · F9
pos-cancel = Cancel
pos-pay-note = QR and mobile-money payments are recorded with their reference code and matched later in Cash & Banking.

## Payment and sale completion
pos-pay-cash = Cash
pos-pay-cash-key = Cash · F8
pos-pay-card = Card
pos-pay-qr = QR pay
pos-pay-mobile-money = Mobile money
pos-pay-credit = On credit
pos-pay-store-credit = Store credit
pos-pay-split-key = Split payment · F11

## Sale result handling
pos-print-failed = Receipt not printed — reprint with Ctrl+P
pos-sale-done = Receipt { $number } — change { $change }

## Holding a bill
pos-held-toast = Bill held as { $number }

## Billing screen load and quick-button editing
pos-quick-add-title = Add a quick button
pos-quick-general = General

## Reprint of the last receipt
pos-reprint-none = No receipt to reprint yet
pos-reprint-toast = Reprinting { $number }

## Opening a shift from billing
pos-err-float = Enter the opening float (0 or more).

## Bill operation task
pos-err-no-shift = Open a shift on this PC first.

## Held bill jobs
pos-att-resumed-twice = Held bill { $number } was resumed on two PCs

## Tender dialog state and rules
pay-ref-placeholder = Reference
pay-provider-placeholder = Provider

## Tender dialog layout
pay-title = Payment
pay-due-label = Total due
pay-add = Add another method
pay-store-credit = Store credit available: { $amount }
pay-remaining = Remaining
pay-print = Print receipt
pay-complete = Complete (Enter)
pay-credit-limit = Credit limit { $amount }
pay-credit-balance = Balance { $amount }
pay-credit-available = Available { $amount }
pay-credit-over = Over the credit limit — needs a manager

## Receipts list screen
pos-rc-empty = No receipts for this day.
pos-col-receipt = Receipt
pos-col-payment = Payment
pos-pay-split = Split
pos-rc-reprint = Reprint
pos-rc-export = Export
pos-rc-open = Open receipt
pos-rc-prev = ‹
pos-rc-next = ›
pos-rc-today = Today

## Receipt detail view
pos-col-item = Item
pos-col-qty = Qty
pos-col-unit = Unit
pos-col-price = Price
pos-col-disc = Disc.
pos-col-total = Total
rcpt-void = Void receipt
rcpt-back = Back
rcpt-reprint = Reprint (copy)
rcpt-return = Return items
rcpt-date = Date
rcpt-device = PC
pos-col-cashier = Cashier
pos-col-customer = Customer
rcpt-printed = Printed { $count } times
pos-rounding = Rounding
pay-change-label = Change
rcpt-payments = Payments
rcpt-links = Linked documents
rcpt-history = History
rcpt-status-issued = Issued
rcpt-status-voided = Voided
rcpt-status-draft = Draft
rcpt-kind-pos-return = Return
rcpt-kind-pos-void = Void
rcpt-kind-returned = Return
rcpt-kind-refund = Refund

## Receipt void and reprint
pos-reason-required = Enter a reason.
pos-reason-placeholder = Reason
rcpt-void-title = Void this receipt
rcpt-voided = Receipt voided — reversal { $number }
pos-err-already-voided = This receipt is already voided.
pos-err-void-closed-shift = A receipt can only be voided on the PC that issued it while its shift is still open.
pos-err-void-returned = Items from this receipt were already returned; use Returns instead of Void.

## Customer picker search and quick create
cus-pick-new = New customer
cus-pick-name = Name
cus-pick-phone = Phone
cus-pick-save = Save customer
cus-pick-err-name = Enter the customer's name.

## POS overview
pos-recent-empty = No receipts yet today
pos-kpi-sales = Sales today
pos-kpi-sales-note = { $count } bills
pos-kpi-avg = Average bill
pos-kpi-avg-note = { $amount } last { $weekday }
pos-kpi-cash = Cash in drawer
pos-kpi-cash-note = Expected at close
pos-kpi-cash-none = No open shift
pos-kpi-digital = Card and digital today
pos-kpi-digital-note = Card, QR and mobile money
pos-overview-title = Point of sale
pos-overview-subtitle = Today at the counter
pos-qa-sale = New sale (F2)
pos-qa-held = Held bills
pos-qa-returns = Return or refund
pos-qa-close = Close shift
pos-recent-title = Latest receipts

## Bill discount dialog
pos-discount-line = Discount on this line
pos-discount-bill = Discount on the bill
disc-mode-pct = Percent
disc-mode-amount = Amount
disc-remove = Remove discount
pos-discount-apply = Apply

## Held bills rows
pos-col-time = Time
pos-col-amount = Amount
pos-col-items = Items
pos-col-held = Bill
pos-col-device = Device
pos-col-age = On hold

## Customer picker
pos-customer-placeholder = Search by phone or name
pos-customer-walkin = Walk-in customer

## Held bills screen
pos-held-empty = No bills on hold.
pos-held-age-min = { $minutes } min
pos-held-age = { $hours } h { $minutes } min
pos-held-discard-title = Discard held bill
pos-held-discard = Discard
pos-held-resume = Resume bill

## POS side-screen tabs
pos-screen-pending = This screen is on its way.

## Receipts filter chips and void reason
pos-rc-chip-all = All
pos-rc-chip-cash = Cash
pos-rc-chip-card = Card
pos-rc-chip-qr = QR pay
pos-rc-chip-mobile-money = Mobile money
pos-rc-chip-credit = On credit

## Returns list screen
ret-empty = No returns in the last 30 days.
ret-col-return = Return
ret-col-date = Date
ret-col-reason = Reason
ret-col-refund = Refund
ret-reason-void = Receipt voided
ret-new = New return

## Return wizard state and steps
ret-no-receipt = No receipt
ret-reason-wrong-item = Wrong item
ret-reason-damaged = Damaged
ret-reason-not-needed = Not needed
ret-reason-wrong-size = Wrong size
ret-reason-other = Other
ret-refund-add = Split the refund
ret-err-not-found = No receipt with that number.
pos-err-over-return = That is more than can still be returned from this receipt.
ret-err-nothing = Enter how many come back.
ret-err-refund-total = The refunds must add up to { $amount }.
ret-done = Return { $number } recorded
ret-drawer-hint = Cash expected in the drawer: { $amount }
ret-err-max = At most { $max } can come back.

## Return wizard tasks and store jobs
pos-err-refund-method = A refund can go back by a method only up to what the receipt was paid with by it; the on-account part goes back on account.
pos-err-refund-total = The refunds must add up to the return amount.
pos-err-store-credit-walkin = Store credit needs a named customer, not Walk-in.

## Return wizard view
ret-find = Find receipt
ret-cancel = Cancel
ret-back = Back
ret-next = Next
ret-confirm = Confirm & print slip
ret-title = Return items
ret-step-1 = 1 · Receipt
ret-step-2 = 2 · Items
ret-step-3 = 3 · Refund
ret-step-4 = 4 · Confirm
ret-receipt-hint = Scan the receipt's barcode or type its number.
ret-receipt-placeholder = Receipt number
ret-from-receipt = From receipt { $number }
ret-col-max = Can return
ret-col-disposition = Goes to
ret-restock = Back to stock
ret-write-off = Write off
ret-value = Return value { $amount }

## Shift screen state and tasks
pos-cat-petty-expense = Petty expense
pos-cat-owner-withdrawal = Owner withdrawal
pos-cat-float-top-up = Float top-up
pos-cat-bank-deposit = Bank deposit
pos-cat-other = Other
pos-no-sale-done = Drawer opened
cash-done = Cash movement recorded

## Shift screen view and shift list
shift-col-session = Session
shift-col-opened = Opened
shift-col-closed = Closed
shift-col-expected = Expected cash
shift-col-counted = Counted
shift-col-diff = Difference
shift-open = Open
shift-empty = No shifts yet.
pos-no-sale = Open drawer (no sale)
cash-dir-in = Cash in
cash-dir-out = Cash out
pos-shift-open = Open shift
pos-shift-close-current = Close current shift
z-print = Print
shift-current = Shift { $number } open since { $time }
z-title = Z-report
z-sent = Z-report sent to the printer
shift-close-title = Close shift
shift-open-title = Open shift
shift-opened = Shift opened

## Close shift and cash count dialog
close-reason-placeholder = Why is the cash different? (required)
count-by-notes = Count notes and coins
count-total-only = Enter the total only
count-total = Total { $amount }
close-expected = Expected cash
close-counted = Counted
close-diff = Difference
close-print = Print Z-report
pos-shift-close = Close shift

## Cash move dialog
cash-note = Note
cash-title = Cash in / out
cash-err = Enter an amount above zero and choose a category.
cash-save = Save

## POS and customer attention items
pos-att-over-return = Receipt { $number } was returned more than sold
pos-att-held-old = Bills on hold for more than 2 hours: { $count }
pos-att-unmatched-digital = QR and mobile money payments not yet matched: { $count }

## Shift attention items
pos-att-shift-open = Shift { $number } is open on this PC — { $hours } hours so far
pos-att-shift-long = Shift { $number } opened by { $cashier } has been open for { $hours } hours — close it
