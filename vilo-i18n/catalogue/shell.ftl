app-name = Vilo

## Clock guard
att-sys-clock-backdated = This PC's clock appears to be wrong

## System attention items
att-sys-fork = A PC sent conflicting changes — check Devices & network
att-sys-parked = { $count } changes from a newer app version are waiting — update this PC
att-sys-replay-failed = { $count } changes could not be applied on this PC — update this PC
att-adm-inactive-role = { $count ->
    [one] 1 person is on a role that is no longer active — move them to another role
   *[other] { $count } people are on a role that is no longer active — move them to another role
}
att-adm-permission-mismatch = { $count } changes were made without permission — review the audit log
att-adm-duplicate-username = Two users share the same username — rename one
att-adm-duplicate-device-code = Two PCs share a device code — revoke and re-pair one before issuing documents
att-adm-messages-failed = { $count ->
    [one] 1 message couldn't be sent
   *[other] { $count } messages couldn't be sent
}

## Setup and PIN input checks
err-required = This field is required
err-pin-format = PIN must be 4 to 6 digits
err-pin-easy = This PIN is too easy to guess — avoid repeated or sequential digits
err-mismatch = The two entries do not match
err-backup-same = The backup password must be different from the owner password
err-folder = This folder cannot be written to

## Error-to-text mapping
signin-wrong = Wrong PIN — { $remaining } tries left

## Attention list jobs
att-shl-backup-never = No verified backup yet
att-shl-backup-stale = No verified backup for { $days ->
        [one] { $days } day
       *[other] { $days } days
}
att-adm-backup-failed = Backup to { $dest } failed: { $reason }
att-adm-backup-no-password = Set a backup password to protect your data
att-adm-update-ready = Version { $version } is ready to install
att-adm-peer-newer = { $device } runs a newer version — update this PC
att-shl-peer-unreachable = { $peer } has not synced for { $hours } hours
att-shl-update-required = Another PC is on a newer version — update this PC

## Key-hint line and row buttons
hint-f1 = F1 Help
hint-f2 = F2 Sale
hint-f3 = F3 Search
hint-f4 = F4 Quote
hint-f7 = F7 Receive

## Shared texts
list-search = Search { $what }…
list-count = { $count ->
    [one] { $count } record
   *[other] { $count } records
}

## Number, money and date formatting
home-greeting-morning = Good morning, { $name }
home-greeting-afternoon = Good afternoon, { $name }
home-greeting-evening = Good evening, { $name }

## Record form
form-save = Save
form-cancel = Cancel
form-inactive = Inactive
form-reload = Reload
form-overwrite = Overwrite

## Page header, dashboard and sections
dash-attention = Needs attention
home-all-clear = All clear — nothing needs your attention.
dash-recent = Recent activity
dash-empty = Nothing here yet

## Workspace table, menus and icons
ws-pos = Point of Sale
ws-pos-desc = Fast counter billing, held bills, returns and shift close.
ws-sales = Sales & Invoicing
ws-sales-desc = Quotations, sales orders, invoices, delivery notes and credit notes.
ws-purchasing = Purchasing
ws-purchasing-desc = Purchase orders, goods received, supplier bills and reorders.
ws-inventory = Inventory
ws-inventory-desc = Items, stock levels, movements, adjustments, stock take and labels.
ws-customers = Customers
ws-customers-desc = Customer accounts, credit, receivables, statements and reminders.
ws-cash = Cash & Banking
ws-cash-desc = Register sessions, expenses, cheques, bank book and QR / mobile money.
ws-accounting = Accounting
ws-accounting-desc = Automatic double entry, profit & loss, balance sheet and tax reports.
ws-reports = Reports
ws-reports-desc = Sales, profit, stock valuation, dead stock, debtors and cashiers.
ws-admin = Administration
ws-admin-desc = Users and roles, backup, devices on the network, printers and tax.
ws-overview-title = { $workspace } overview
ws-coming-soon-title = Coming soon
ws-coming-soon-text = This screen arrives with the { $workspace } module.
menu-overview = Overview
menu-pos-sale = New sale
menu-pos-held = Held bills
menu-pos-receipts = Today's receipts
menu-pos-returns = Returns & refunds
menu-pos-shift = Register & shift
menu-pos-catalogues = Catalogues
menu-sales-quotes = Quotations
menu-sales-quote-new = New quotation
menu-sales-invoices = Invoices
menu-sales-returns = Returns & credit notes
menu-sales-prices = Price lists
menu-sales-catalogues = Catalogues
menu-purchasing-orders = Purchase orders
menu-purchasing-grn = Goods received
menu-purchasing-grn-new = Receive stock
menu-purchasing-bills = Supplier bills
menu-purchasing-returns = Supplier returns
menu-purchasing-suppliers = Suppliers
menu-purchasing-reorder = Reorder suggestions
menu-inventory-items = Items
menu-inventory-categories = Categories & brands
menu-inventory-movements = Stock movements
menu-inventory-adjustments = Adjustments
menu-inventory-stocktake = Stock take
menu-inventory-labels = Barcode labels
menu-inventory-low = Low stock
menu-customers-list = Customers
menu-customers-enquiries = Enquiries
menu-customers-followups = Follow-ups
menu-customers-segments = Segments
menu-customers-receivables = Receivables
menu-customers-statements = Statements
menu-customers-reminders = Payment reminders
menu-cash-registers = Register sessions
menu-cash-accounts = Money accounts
menu-cash-day-end = Day-end summary
menu-cash-expenses = Expenses
menu-cash-supplier-payments = Supplier payments
menu-cash-cheques = Cheques
menu-accounting-chart = Chart of accounts
menu-accounting-journal = Journal entries
menu-accounting-pl = Profit & loss
menu-accounting-bs = Balance sheet
menu-accounting-tax = Tax reports
menu-accounting-opening = Opening balances
menu-accounting-export = Export for accountant
menu-reports-report = All reports
menu-reports-sales = Sales reports
menu-reports-profit = Profit by item
menu-reports-valuation = Stock valuation
menu-reports-dead = Dead stock
menu-reports-debtors = Debtors & creditors
menu-reports-cashiers = Cashier performance
menu-admin-company = Company profile
menu-admin-users = Users & roles
menu-admin-audit = Audit log
menu-admin-backup = Backup & restore
menu-admin-devices = Devices & network
menu-admin-printers = Printers & hardware
menu-admin-templates = Templates
menu-admin-tax = Tax & fiscal
menu-admin-messaging = Messaging
menu-admin-updates = Updates
menu-sales-orders = Sales orders
menu-sales-delivery = Delivery notes
menu-customers-loyalty = Loyalty
menu-cash-bank = Bank book
menu-cash-digital = QR & mobile money

## Program entry and single-instance start
shell-start-err-data-dir = Vilo can't find your user data folder.
shell-start-err-open = Vilo couldn't open its data. Close any other copy of Vilo and try again. If this keeps happening, use Recover this PC from a backup.
shell-start-err-window = Vilo couldn't open its window. Updating your graphics driver may help.
shell-start-err-running = Vilo is already open on this PC. Use the window that is already open.
shell-start-err-crash = Vilo stopped unexpectedly. The details are in the log in { $folder }.

## Open-error panel
open-error-title = Vilo could not open this PC's data
open-error-text = Nothing has been changed. Try again; if this keeps happening, send the log file from the Vilo logs folder to support.
open-error-retry = Try again

## Tabs and routes
toast-no-access = You don't have access to { $workspace }
toast-menu-hidden = This screen isn't available to you.

## Shell window layout
title-lock = Lock
tab-home = Home

## Shell actions and command palette
palette-title = Go to workspace

## Status bar
status-printer-not-set = Receipt printer: not set
status-printer-ready = Receipt printer: ready
status-printer-offline = Receipt printer: offline
status-shop = { $business } — { $device }
status-no-shift = No shift
status-shift = Shift { $number }
status-queue = { $count } uploads queued for when internet returns
status-to-send = { $count } changes to send
status-version = v{ $version }

## Closing a tab with unsaved work
close-unsaved-title = Unsaved work in { $name }
close-save = Save
close-hold = Hold
close-discard = Discard

## Appearance preferences
toast-prefs-saved = Appearance updated

## Home KPI figures
kpi-my-sales = My sales today
kpi-sales-today = Sales today
kpi-bills = { $count } bills
kpi-cash = Cash in drawer
kpi-cash-open = Open shift on this PC
kpi-cash-note = No shift open
kpi-unpaid = Unpaid invoices
kpi-pending = Available when this workspace is installed
kpi-stock = Stock value

## Help sheet
help-f1 = F1 — Help
help-f2 = F2 — New sale
help-f3 = F3 — Search
help-f4 = F4 — New quotation
help-f6 = F6 — Hold bill
help-f7 = F7 — Receive stock
help-f8 = F8 — Cash payment
help-f9 = F9 — Discount
help-ctrl-k = Ctrl+K — Go to workspace
help-ctrl-w = Ctrl+W — Close tab
help-ctrl-tab = Ctrl+Tab — Next tab
help-ctrl-l = Ctrl+L — Lock
help-title = Keyboard shortcuts
toast-dialog-deferred = { $what } will open when you finish billing

## Status pills
pill-online = Online
pill-offline = Offline · all features work
pill-sync-alone = No other PCs
pill-sync-unreachable = { $peer } unreachable { $hours } h
pill-syncing = Syncing { $count } changes
pill-sync-ok = Synced · { $peers } peers
pill-backup-never = Not backed up yet
pill-backup-ok = Backed up { $time }
pill-backup-stale = Backup { $days } days old

## Shell attention banners
banner-clock = This PC's clock appears to be wrong. Fix the date and time — new changes are paused until then.
banner-backup = No verified backup yet — set one up in Administration › Backup & restore.
banner-sync-unreachable = { $peer } has not synced for { $hours } hours
banner-update-required = Another PC is on a newer version — update this PC to see all changes

## Home screen
home-today = Today
home-workspaces = Workspaces
home-attention = Needs attention
home-system = System
home-no-shift = No shift open
home-shift-open = Shift { $number } open
home-show-all = Show all ({ $count })

## Home system card and quick actions
qa-new-sale = New sale
qa-held = Held bills
qa-returns = Returns
qa-new-quote = New quotation
qa-receive = Receive stock
sys-internet = Internet
sys-internet-online = Online
sys-internet-offline = Offline · { $count } uploads queued
sys-last-backup = Last backup
sys-backup-never = Never
sys-network = Local network
sys-network-peers = { $device } + { $peers } peers connected
sys-network-alone = { $device } · no other PCs

## User menu
appearance-title = Appearance & language
user-lock = Lock
user-switch = Switch user

## Sign-in screen
signin-password-label = Password
signin-open-tabs = { $count } open
signin-title = Sign in
signin-who = Who is working?
signin-pin-label = PIN
signin-use-pin = Use PIN instead
signin-use-password = Use password instead
signin-button = Sign in

## Sign-in attempt, wrong PIN and lockout
signin-locked = Locked · try again in { $time }

## Sign-in status lines and brand header
signin-online = Online
signin-offline = No internet — every feature works offline
signin-sync-peers = This PC: { $device } · synced with { $peers } peers
signin-sync-alone = This PC: { $device } · no other PCs yet
signin-footer = Version { $version } · Forgot PIN? Ask the owner to reset it in Administration › Users & roles

## PIN-approval prompt
signin-pin-placeholder = Enter 4–6 digit PIN
pin-prompt-title = Manager approval
pin-prompt-user = Manager
pin-prompt-pin = PIN
pin-prompt-approve = Approve
confirm-cancel = Cancel
pin-prompt-none = No manager can approve this on this PC. Ask the owner to add a manager in Administration › Users & roles
pin-prompt-wrong = Wrong PIN, or that user cannot approve this

## Change-PIN dialog
toast-pin-changed = PIN changed
pin-change-text = Your PIN was set by an administrator. Choose your own to continue.

## Appearance and PIN-change dialogs
user-appearance = Appearance & language
user-change-pin = Change PIN
pin-current = Current PIN
pin-new = New PIN
pin-confirm = Confirm new PIN
pin-change-title = Choose a new PIN
pin-save = Save
appearance-theme = Theme
theme-light = Light
theme-dark = Dark
theme-system = Match system
appearance-font = Text size
appearance-touch = Touch layout (larger buttons)
appearance-language = Language
lang-en = English

## Setup wizard view and steps
wiz-step-start = 1. Start
wiz-step-business = 2. Business
wiz-step-owner = 3. Owner
wiz-step-backup = 4. Backup
wiz-step-data = 5. Data
wiz-back = Back
wiz-finish = Finish
wiz-next = Next
wiz-create-title = Create a new business
wiz-create-text = This PC starts your shop's data
wiz-restore-title = Restore from a backup
wiz-restore-text = This PC starts from a backup file of your shop (after a disk failure or on a new PC)
wiz-tax-registered = Registered for tax
wiz-backup-warning = If you lose this password, backups cannot be restored.
wiz-backup-folder = Backup folder
wiz-backup-test = Test
wiz-backup-ok = Folder is writable
wiz-data-empty = Start empty
wiz-data-import = Import from Excel
wiz-data-later = After setup, import from Inventory › Items and Customers › Import
wiz-creating = Creating your business…

## Setup wizard form and validation
wiz-device-name = This PC's name
wiz-business-name = Business name
wiz-address = Address
wiz-phone = Phone
wiz-country = Country (2-letter code)
wiz-currency = Currency
wiz-time-zone = Time zone
wiz-tax-number = Tax number
wiz-fy-start = Financial year starts in month
wiz-owner-name = Full name
wiz-username = Username
wiz-pin = PIN
wiz-pin-confirm = Confirm PIN
wiz-password = Password
wiz-password-confirm = Confirm password
wiz-backup-password = Backup password
wiz-backup-password-confirm = Confirm backup password
wiz-language = Language
wiz-password-hint = At least 10 characters
wiz-err-has-business = This PC already holds a business. Restart Vilo; if this screen returns, contact support before changing anything

## Join an existing business
wiz-join-title = Join an existing business
wiz-join-text = This PC will copy and sync data from a PC already set up
wiz-join-ticket = Paste pairing ticket
wiz-join-code = Pairing code
wiz-join-unavailable = Joining another PC needs the network module, which is not installed yet.
wiz-join-find = Find your shop
wiz-join-none = No shops found on this network yet
wiz-join-receiving = Receiving data: { $done } of { $total } changes
wiz-join-keep-open = Keep this window open
wiz-join-cancel = Cancel
wiz-join-bad-ticket = That pairing ticket is not valid. Copy it again from the admin PC
wiz-join-wrong-code = That pairing code is wrong. Check it on the admin PC and try again
wiz-join-expired = This pairing ticket has expired or was closed. Open a new one on the admin PC
wiz-join-refused = The admin PC refused this PC. Ask the owner to check Devices & network
wiz-join-unreachable = Could not reach the admin PC. Check that it is on and on the same network
wiz-join-failed = Joined, but copying the data stopped. Try again; no new code is needed
wiz-join-cancelled = Joining was cancelled

## Item form layout
form-supplier-clear = ×

## Service layer base
att-adm-no-owner = No active owner — reactivate an owner account
