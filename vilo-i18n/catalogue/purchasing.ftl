# Purchasing: ids join area, screen and element with "-" (pur-).

## Goods received note commands
pur-err-status = That isn't possible in this document's status.
pur-err-no-supplier = Choose a supplier.
pur-err-po-grn-supplier = This GRN was made from a purchase order, so its supplier can't change.
pur-err-reason = Enter a reason.
pur-err-already-billed = This goods received note is already on a supplier bill.
pur-err-grn-returned = Goods from this note have been returned to the supplier; cancel the return first.
pur-err-empty = Add at least one line.
pur-err-qty = Enter a quantity or a free quantity above zero.
pur-err-cost = The price can't be negative.
pur-err-not-stock = Only stock items can be received.
pur-err-unit = That unit isn't set up for this item.
pur-err-batch-required = Enter a batch number for each batch-tracked item
pur-err-batch-expiry-required = Enter an expiry date for each batch
pur-err-batch-expired = This batch has already expired
pur-err-batch-expiry = This batch is already recorded with a different expiry date

## Supplier bill commands
pur-err-grn-lines = Lines copied from goods received notes can't be changed here; cancel the bill and bill the notes again.
pur-err-walkin-bill = Goods from the walk-in supplier can't be billed; choose the supplier first.
pur-err-description = Enter what this line is for.

## Three-way match
pur-3w-price = Billed at { $billed }, received at { $received }
pur-3w-po-price = Billed at { $billed }, ordered at { $ordered }
pur-3w-qty = Billed { $billed }, received { $received }
pur-3w-total = Bill total { $billed }, goods received { $received }
pur-3w-status-ok = Matches the goods received
pur-3w-status-overridden = Issued over a warning by { $user }
pur-3w-held = This bill differs from its goods received by more than your tolerances. Check it, then issue it anyway or correct the lines.
pur-3w-issue-anyway = Issue anyway

## Purchasing attention items
pur-att-reorder = Items to reorder: { $n }
pur-att-bills-due-week = Supplier bills due this week: { $n }
pur-att-bills-overdue = Supplier bills overdue: { $n } ({ $amount })
pur-att-draft-grns = Goods received notes still in draft: { $n }
pur-att-refund-pending = Supplier refunds still to come: { $n }
pur-att-status-conflict = Conflicting changes to { $number }
pur-att-po-late = { $number } from { $supplier } is { $days } days late
pur-att-po-over-received = { $number } received more than ordered

## Purchase order projection
pur-err-po-supplier = Choose an active supplier for this purchase order.
pur-err-po-has-grns = A GRN was made from this purchase order. Close the order instead, or cancel the GRN draft first.
pur-err-po-nothing-left = Everything on this purchase order has been received or is on a draft GRN.

## Purchase order line progress and sends
pur-err-send-status = Only a draft or an ordered purchase order can be sent.

## Purchasing document kinds, statuses and labels
pur-status-draft = Draft
pur-status-posted = Posted
pur-status-due = Due
pur-status-partly-paid = Partly paid
pur-status-paid = Paid
pur-status-overdue = Overdue
pur-status-issued = Issued
pur-status-refunded = Refunded
pur-status-cancelled = Cancelled
pur-status-ordered = Ordered
pur-status-partly-received = Partly received
pur-status-received = Received
pur-status-late = Late
pur-status-closed = Closed
pur-chip-draft = Draft
pur-chip-posted = Posted
pur-chip-cancelled = Cancelled
pur-chip-due = Due
pur-chip-due-week = Due this week
pur-chip-partly-paid = Partly paid
pur-chip-overdue = Overdue
pur-chip-paid = Paid
pur-chip-issued = Issued
pur-chip-refunded = Refunded
pur-chip-refund-pending = Refund pending
pur-draft-number = Draft

## Purchasing documents page
pur-action-new-bill = New bill
pur-bills-pay-selected = Pay selected
pur-action-new-return = New return
pur-bills-none-selected = Tick the open bills to pay.
pur-bills-one-supplier = Choose bills from one supplier to pay them together.

## Purchasing documents list
pur-list-search = Search number, supplier or reference
pur-col-grn = GRN
pur-col-supplier = Supplier
pur-col-items = Lines
pur-col-bill = Bill
pur-col-due = Due
pur-col-open = Still owed
pur-col-debit-note = Debit note
pur-col-reason = Reason
pur-list-empty = No documents match.

## Supplier bill editor: state and layout
pur-bill-supplier-ref = Supplier's invoice number
pur-date-placeholder = YYYY-MM-DD
pur-bill-cancel-title = Cancel this supplier bill?
pur-bill-cancel = Cancel bill
pur-bill-record-payment = Record payment
pur-bill-add-grns = Add GRNs
pur-bill-add-line = Add line
pur-bill-issue = Issue
pur-bill-grns-add = Add to bill
pur-bill-new = New supplier bill
pur-bill-due-hint = Due (terms { $n } days)
pur-bill-open = Still owed { $amount }
pur-bill-payments = Payments

## Bill lines, goods-received pick list and three-way display
pur-bill-no-tax = No tax
pur-col-description = Description
pur-col-tax-class = Tax
pur-bill-empty = Add GRNs or a line.
pur-bill-grns-title = Goods received, not yet billed
pur-bill-grns-none = Nothing left to bill from this supplier.

## Supplier bill editor: validation and taking over goods received notes
pur-err-date = Type the date as YYYY-MM-DD.

## Supplier bill editor: saving and issuing
pur-bill-issued = Bill issued.
pur-bill-saved = Bill saved.

## Goods received note editor: state and layout
pur-grn-scan = Scan or type an item code (5* for five)
pur-grn-supplier-ref = Supplier invoice or delivery note
pur-grn-cancel-title = Cancel this goods received note?
pur-grn-cancel-ok = Cancel GRN
pur-receiving-title = Receive stock
pur-grn-choose-supplier = Choose supplier
pur-grn-total = Total { $amount }
pur-grn-subtotal = Subtotal { $amount }
pur-grn-tax = Tax { $amount }
pur-grn-back = Back
pur-grn-cancel = Cancel GRN
pur-grn-print-labels = Print labels
pur-grn-create-bill = Create bill
pur-grn-return-items = Return items
pur-grn-save = Save draft
pur-grn-post = Post

## Goods received note lines and totals
pur-grn-empty = Scan items to add them.
pur-col-unit = Unit
pur-col-qty = Qty
pur-col-free = Free
pur-col-unit-price = Unit price
pur-col-discount = Disc.
pur-col-line-total = Line total
pur-col-unit-cost = Unit cost

## Scanning items into a goods received note
pur-err-scan = Scan or type an item code; for a quantity type it first, like 5*.
pur-err-not-found = No item has that code.

## Goods received note editor: saving the draft and the save before posting
pur-grn-saved = Draft saved.

## Posting a goods received note
pur-grn-posted = Goods received note posted.

## Queueing shelf labels from a goods received note
pur-labels-queued = { $count ->
    [one] { $count } label queued.
   *[other] { $count } labels queued.
}

## Supplier return editor: return lines, quantities and totals
pur-ret-at-most = At most { $qty } can still go back.

## Supplier return editor: saving, issuing, refunding and cancelling
pur-ret-issued = Debit note issued.
pur-ret-saved = Return saved.
pur-err-amount = Enter an amount above zero.
pur-ret-refunded = Refund recorded.
pur-ret-cancel-title = Cancel this supplier return?
pur-err-mixed-suppliers = All the goods received notes must be from the same supplier.
pur-err-walkin = The walk-in supplier can't be changed that way.
pur-err-return-qty = That is more than can still be returned from this line.
pur-err-overpaid-bill = That is more than the bill still owes.
pur-err-has-payments = Payments or refunds are recorded against it.

## Supplier return editor: screen layout and keys
pur-ret-reason-text = Details (optional)
pur-reason-damaged = Damaged
pur-reason-wrong-item = Wrong item
pur-reason-excess = Excess delivered
pur-reason-expired = Expired
pur-reason-quality = Quality problem
pur-reason-other = Other
pur-ret-no-grn = Choose the goods received note
pur-ret-settle-reduce = Reduce what we owe
pur-ret-settle-refund = Refund received
pur-ret-bill-account = The account
pur-ret-record-refund = Record refund
pur-ret-cancel = Cancel return
pur-ret-taxed = Before tax { $value } · Tax { $tax } · Total { $amount }
pur-ret-grns-none = No posted goods received notes from this supplier.
pur-ret-new = New supplier return
pur-ret-refund-title = Refund received
pur-ret-received = Received
pur-ret-returned = Returned
pur-ret-return-qty = Return
pur-ret-empty = Choose a goods received note, or scan the items going back.

## Supplier payment dialog: allocation, checks and posting
pur-pay-err = Check the amount and the allocations.
pur-pay-posted = Payment { $number } posted.

## Supplier payment dialog: screen layout
pur-pay-drawer = Drawer (this PC)
pur-pay-clearing = Bank & cheques (to match)
pur-pay-title = Pay supplier
pur-pay-cash = Cash
pur-pay-bank = Bank transfer
pur-pay-from = From
pur-pay-allocate = Allocate
pur-pay-credit = Kept as supplier credit: { $amount }
pur-pay-anyway = Pay anyway
pur-pay-post = Post payment
pur-pay-reference = Reference (bank slip, cheque…)
pur-pay-date = Date (YYYY-MM-DD)

## Suppliers list and suppliers section
pur-sup-empty = No suppliers yet. Add your first supplier.
pur-col-phone = Phone
pur-col-terms = Terms
pur-col-owed = We owe
pur-terms-cash = Cash
pur-terms-days = { $n ->
    [one] { $n } day
   *[other] { $n } days
}
pur-chip-all = All
pur-chip-owed = We owe

## Supplier record: loading, saving and opening balance
pur-ledger-opening = Opening balance
pur-err-name = Enter the supplier's name.
pur-err-terms = Payment terms are 0 to 365 days.

## Supplier record screen
pur-field-name = Name
pur-field-phone = Phone
pur-field-email = Email
pur-field-terms = Payment terms (days)
pur-field-tax-id = Tax ID
pur-field-notes = Notes
pur-field-line1 = Address line 1
pur-field-line2 = Address line 2
pur-field-city = City
pur-field-region = Region
pur-field-country = Country
pur-sup-opening-amount = Amount we owed
pur-sup-tab-details = Details
pur-sup-tab-items = Items
pur-sup-tab-documents = Documents
pur-sup-tab-balance = Balance
pur-col-supplier-ref = Supplier ref
pur-sup-items-empty = Nothing bought from this supplier yet.
pur-col-item = Item
pur-col-supplier-code = Supplier code
pur-col-last-cost = Last cost
pur-col-last-qty = Last qty
pur-col-last-purchase = Last purchase
pur-sup-docs-empty = No documents yet.
pur-col-document = Document
pur-col-date = Date
pur-col-type = Type
pur-col-status = Status
pur-col-total = Total
pur-sup-ledger-empty = No entries yet.
pur-col-debit = Debit
pur-col-credit = Credit
pur-col-balance = Balance
pur-sup-saved = Supplier saved.
pur-sup-opening-saved = Opening balance recorded.
pur-sup-new = New supplier
pur-sup-owed = We owe { $amount }
pur-sup-opening = Opening balance…
pur-sup-opening-save = Record
pur-sup-dup-title = A party with this name or phone already exists.
pur-sup-dup-create = Create anyway

## Supplier picker
pur-sup-search = Search name, code or phone
pur-sup-pick-save = Save and use
pur-sup-add = Add supplier

## Price prompt after goods received
pur-price-title = Costs changed — update retail prices?
pur-price-old-cost = Old cost
pur-price-new-cost = New cost
pur-price-retail = Retail
pur-price-old-margin = Old margin
pur-price-new-margin = New margin
pur-price-new-retail = New retail
pur-price-no-permission = You can't change prices; the GRN posts with the current prices.
pur-price-queue-labels = Queue shelf labels for changed prices
pur-price-skip = Skip
pur-price-accept-all = Accept all
pur-price-ok = Post

## Reorder suggestions screen
pur-reorder-empty = Nothing is below its minimum.
pur-col-in-stock = In stock
pur-col-minimum = Minimum
pur-col-suggested = Suggested
pur-col-preferred-supplier = Preferred supplier
pur-reorder-create = Create purchase orders
pur-reorder-v2 = Purchase orders come in a later version.

## Purchasing overview
pur-recent-empty = Nothing received or billed yet.
pur-col-amount = Amount
pur-type-grn = Goods received note
pur-type-bill = Supplier bill
pur-type-debit-note = Debit note
pur-type-refund = Supplier refund
pur-type-payment = Supplier payment
pur-kpi-purchases-note = { $count ->
    [one] 1 supplier bill
   *[other] { $count } supplier bills
}
pur-kpi-purchases = Purchases this month
pur-kpi-grns-note = Posted goods received notes
pur-kpi-grns = Goods received this month
pur-kpi-owed-note = { $count ->
    [0] Nothing due this week
    [one] 1 bill due this week
   *[other] { $count } bills due this week
}
pur-kpi-owed = Owed to suppliers
pur-kpi-reorder-note = At or below their minimum
pur-kpi-reorder = Items to reorder
pur-action-receive = Receive stock (F7)
pur-action-reorder = Reorder suggestions
pur-action-bills = Supplier bills
pur-loading = Loading…
pur-overview-title = Purchasing overview
pur-recent-title = Recent purchasing
