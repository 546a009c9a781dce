# Accounting: ids join area, screen and element with "-" (acc-).

## Error-to-text mapping
acc-err-unbalanced = Debits and credits must be equal.

## Attention item collection and two ledger checks
acc-att-inactive-balance = Inactive account { $code } holds { $amount }

## Posting map
acc-err-map-key = This posting role is not known.
acc-err-map-type = This role needs an account of another type.

## Account maintenance
acc-att-code-clash = Two accounts were given code { $code }. Change one of them.
acc-err-code = Account codes are 4 digits and cannot start with 0 or 9, for example 6150.
acc-err-code-type = The first digit of the code gives the type: 1 assets, 2 liabilities, 3 equity, 4 income, 5 to 8 expenses.
acc-err-code-taken = Another account already uses this code.
acc-err-account-name = Enter the account's name.
acc-err-parent = A sub-account goes under a top-level account of the same type. Money account groups and Suspense cannot have sub-accounts.
acc-err-account-system = System accounts keep their code, type and parent, and cannot be deactivated.
acc-err-money-sub = This account follows its money account. Change it in Cash & banking.
acc-err-account-balance = Only an account with a zero balance can be deactivated.
acc-err-account-children = Deactivate or move its sub-accounts first.
acc-err-account-mapped = The posting map still uses this account. Map those roles to another account first.
acc-err-account-inactive = This account is inactive.
acc-err-reason = Enter a reason.

## Opening balances
acc-att-opening-missing = Opening balances not confirmed
acc-att-opening-done = Opening balances confirmed on { $date }

## Accounting periods
acc-err-period-closed = Period { $period } is closed. Reopen it to change it.
acc-err-period-not-ended = A month can be closed once it has ended.
acc-err-period-not-closed = This month is not closed.
acc-period-open = Open
acc-period-closed = Closed
acc-period-issues = { $count } posting issues in this month

## Profit and loss from the journal
acc-pnl-earlier = Cancelled, voided or reversed from earlier periods
acc-pnl-earlier-note = { $count } documents from before this period were cancelled, voided or reversed in it, changing net profit by { $amount }. The sales reports leave them out of both periods, so this period can differ from them.

## Manual journals
acc-err-journal-lines = A journal needs at least two lines, each a debit or a credit above zero.
acc-err-control-account = Customers, suppliers, stock and money change through their own documents, not manual journals.
acc-err-reversal-date = The reversal date must be on or after the journal's date, and not after today.
acc-err-already-reversed = This journal has already been reversed.

## Accountant exports and external account map
acc-export-format-xlsx = Excel
acc-export-format-csv = CSV (zip)
acc-x-target-bundle = Excel or CSV bundle
acc-x-target-tally = TallyPrime
acc-x-target-qbo = QuickBooks Online
acc-x-target-xero = Xero
acc-x-target-generic_csv = Generic CSV
acc-x-granularity-per_document = One voucher per document
acc-x-granularity-daily_summary = One voucher per day per event
acc-x-granularity-pos_daily = Daily summary for POS, one voucher per document for the rest
acc-x-month-open = Open
acc-x-month-reopened = Reopened
acc-x-month-closed = Closed

## Accounting attention items
acc-att-suspense = Suspense account holds { $amount }
acc-att-bs-off = Balance sheet out of balance by { $amount }
acc-att-posting-issues = { $count } entries could not be posted
acc-att-late-in-closed = { $number } is dated in closed period { $period }
acc-att-late-in-closed-many = { $count } entries are dated in closed period { $period }
acc-att-period-changed = { $period } changed after it was closed ({ $count } accounts). Review it and close it again.
acc-att-opening-gap = { $amount } was entered after the opening balances were confirmed. Confirm them again.
acc-att-close-reminder = { $period } is not closed yet

## Accounting overview
acc-col-date = Date
acc-col-document = Document
acc-col-amount = Amount
acc-col-party = Customer or supplier
acc-recent-empty = Nothing has been recorded yet.
acc-doc-pos-receipt = Receipt
acc-doc-pos-return = Return
acc-doc-invoice = Invoice
acc-doc-credit-note = Credit note
acc-doc-grn = Goods received
acc-doc-supplier-bill = Supplier bill
acc-doc-debit-note = Debit note
acc-doc-expense = Expense
acc-event-opening = Opening balance
acc-event-opening_capital = Opening capital
acc-event-cash_in = Cash in
acc-event-cash_out = Cash out
acc-event-bank_entry = Bank entry
acc-event-shift_difference = Cash over / short
acc-event-money_transfer = Money transfer
acc-overview-title = Accounting overview
acc-loading = Loading…
acc-overview-subtitle = Every sale, purchase and payment is posted automatically
acc-kpi-gross-note = { $margin }% margin
acc-kpi-gross-none = No sales this month
acc-kpi-gross = Gross profit
acc-kpi-net-note = After expenses
acc-kpi-net = Net profit
acc-kpi-tax-none = Not registered
acc-kpi-tax-note = Collected less paid this month
acc-kpi-tax = Tax payable
acc-kpi-unposted-note = Automatic posting arrives in v2
acc-kpi-unposted = Unposted entries
acc-recent-title = Recent documents
acc-recent-note = Detailed journal available in v2
acc-action-pnl = Profit & loss
acc-action-tax = Tax report
acc-action-opening = Opening balances

## Chart of accounts screen
acc-col-code = Code
acc-col-account = Account
acc-col-type = Type
acc-col-system = Kind
acc-chart-empty = No accounts yet.
acc-type-asset = Asset
acc-type-liability = Liability
acc-type-equity = Equity
acc-type-income = Income
acc-type-expense = Expense
acc-chart-system = System
acc-chart-subtitle = The accounts every sale, purchase and payment is sorted into

## Tax summary screen
acc-tax-subtitle = Tax collected on sales and paid on purchases, month by month
acc-tax-empty-title = This business is not registered for tax
acc-tax-empty-text = Turn on tax registration in Administration › Tax & fiscal to start producing returns.
acc-tax-col-period = Period
acc-tax-col-taxable = Taxable sales
acc-tax-col-collected = Tax collected
acc-tax-col-paid = Tax paid
acc-tax-col-payable = Payable
acc-tax-no-rates = No taxed sales or purchases this month.

## Profit and loss screen
acc-pnl-this-month = This month
acc-pnl-last-month = Last month
acc-pnl-this-year = This year
acc-pnl-custom = Custom
acc-pnl-cmp-none = Nothing
acc-pnl-cmp-prev = Previous period
acc-pnl-cmp-year = Same period last year
acc-pnl-exp-uncategorised = Uncategorised
acc-pnl-exp-supplier = Supplier charges
acc-pnl-exp-petty = Petty cash from the register
acc-pnl-exp-stock = Stock adjustments
acc-pnl-exp-over-short = Cash over / short
acc-pnl-subtitle = Sales, cost of goods sold and expenses for the period
acc-pnl-from = From (YYYY-MM-DD)
acc-pnl-to = To (YYYY-MM-DD)
acc-pnl-apply = Show
acc-pnl-compare = Compare with
acc-pnl-sales = Sales
acc-pnl-cogs = Cost of goods sold
acc-pnl-gross = Gross profit
acc-pnl-expenses = Expenses
acc-pnl-net = Net profit
acc-pnl-print = Print
acc-pnl-export = Export
acc-err-date = Enter dates as YYYY-MM-DD, for example 2026-10-01.
acc-err-range = The start date must be on or before the end date.
acc-err-file = The file could not be written.

## Opening balances load and save
acc-err-supplier-opening = This supplier already has an opening bill for a different amount. Change it in Purchasing.

## Opening balances wizard
acc-open-step-date = Date
acc-open-step-cash = Cash & bank
acc-open-step-stock = Stock
acc-open-step-receivables = Receivables
acc-open-step-payables = Payables
acc-open-step-other = Other
acc-open-step-review = Review
acc-open-subtitle = What the business owned and owed on its first day, with capital as the balancing figure
acc-open-date = Opening date (YYYY-MM-DD)
acc-open-date-help = The day the business started recording in Vilo. Balances are as at the start of that day.
acc-open-cash-help = The cash in each safe, drawer and petty cash box, and the balance of each bank account.
acc-open-stock-help = Stock at cost, from the item import and opening stock. Change it in Inventory.
acc-open-receivables-help = What each customer owed you.
acc-open-payables-help = What you owed each supplier.
acc-open-other-help = Anything else the business owned (equipment, deposits) or owed (loans).
acc-open-other-assets = Other assets
acc-open-other-liabilities = Other liabilities
acc-open-notes = Notes
acc-open-locked = Money has moved; kept as recorded
acc-open-has-bill = Opening bill recorded
acc-open-none = Nobody to list yet.
acc-open-cash = Cash
acc-open-bank = Bank
acc-open-stock-value = Stock at cost
acc-open-receivables = Owed by customers
acc-open-payables = Owed to suppliers
acc-open-capital = Owner's capital
acc-open-back = Back
acc-open-next = Next
acc-open-confirm = Confirm opening balances
acc-open-done = Opening balances confirmed. Capital
acc-open-readonly = Only the owner can confirm opening balances.
acc-err-amount = Enter amounts as numbers, for example 25000 or 25,000.00.

## Expenses without a category
acc-att-uncategorised = { $count ->
    [one] 1 expense has no category — choose one so it reaches the right account
   *[other] { $count } expenses have no category — choose one so they reach the right accounts
}

## Balance sheet texts
acc-bs-title = Balance sheet
acc-bs-assets = Assets
acc-bs-retained = Retained earnings
acc-bs-current-profit = Profit for the current year
acc-bs-out = Out of balance by { $amount } — check the suspense account

## Accounting export workbook
acc-x-sheet-about = About
acc-x-sheet-journal = Journal
acc-x-sheet-ledger = General ledger
acc-x-sheet-trial = Trial balance
acc-x-sheet-pnl = Profit & loss
acc-x-sheet-bs = Balance sheet
acc-x-sheet-sales = Sales register
acc-x-sheet-purchases = Purchase register
acc-x-final = Final: every month in this export is closed.
acc-x-provisional = Provisional: some months in this export are still open and may change.
acc-x-col-month = Month
acc-x-col-changed = Changed since closed
acc-x-col-late = Posted after close
acc-x-col-issues = Posting issues

## Accounting export messages
acc-export-title = Export to your accountant
acc-export-stale = The books changed after this export was made. Make it again to include the changes.
acc-export-warn-duplicate = An export for the same period and format was already made on { $date }.
acc-export-warn-overlaps = This period overlaps an earlier export; entries in both may be counted twice.
acc-export-warn-granularity = This format keeps one voucher per day; documents are summed per day.
acc-export-warn-number = Some document numbers are longer than { $max } characters and are shortened.
acc-export-warn-party = { $count ->
    [one] 1 customer or supplier has no ledger name; their entries go to the default party ledger.
   *[other] { $count } customers or suppliers have no ledger name; their entries go to the default party ledger.
}
acc-export-warn-clash = Two accounts map to the same name in this format: { $name }.
acc-err-export-not-final = Close every month of the period before exporting; this business asks for closed months.
acc-err-export-format = This export format is not known.
acc-err-export-too-large = The period holds too many entries for one file. Export a shorter period.
acc-err-export-missing = The export file is not on this PC yet. Try again once the PCs have synced.
acc-err-export-unbalanced = The entries of this period do not balance, so they cannot be exported. Check the suspense account.

## Export account mapping
acc-map-title = Account names for { $target }
acc-map-xero-note = Xero accounts are matched by their code; enter the code used in Xero.
acc-err-map-name-long = A name there can be at most { $max } characters.
acc-err-map-xero-code = A Xero account code is 1 to 10 letters or digits.
acc-err-map-group = Choose the group this account belongs to there.
acc-err-map-group-clash = This group does not fit the account's type.
