# Administration and messaging settings: ids join area, screen and element with "-" (adm-, msg-).

## Shell view
adm-backup-done = { $n ->
    [one] Backed up to { $n } destination
   *[other] Backed up to { $n } destinations
}

## Printer settings
adm-hw-conn-lan = Network (LAN)

## Device-unseen attention item
adm-att-device-unseen = { $device } not seen for { $n ->
        [one] { $n } day
       *[other] { $n } days
}

## Messaging channel settings
msg-err-port = Enter a port from 1 to 65535.
msg-err-password = Enter the password for this mail server.
msg-err-url = Enter the gateway address, starting with http:// or https://.
msg-err-no-text = Put {"{"}text{"}"} where the gateway expects the message.
msg-err-no-to = Put {"{"}to{"}"} where the gateway expects the phone number.
msg-err-success = That success text isn't a valid pattern.
msg-err-too-long = These settings are too long for this PC's credential store. Shorten the address or the body.

## Message queueing
msg-err-whatsapp-queue = WhatsApp messages are sent from WhatsApp itself, not from the queue.
msg-err-sms-files = SMS can't carry files. Send them by email or WhatsApp.

## Admin messaging settings screens
adm-msg-status-with-reason = { $status } — { $reason }

## Backup key and password
adm-err-backup-no-password = Set a backup password first
adm-err-backup-short = Use at least 10 characters

## Backup triggers
adm-backup-usb-go = Back up now
adm-backup-usb-prompt = Backup drive

## Backup schedule and results
adm-err-every-hours = Choose every 1 to 12 hours
adm-err-keep = Keep between 1 and 60

## Restore staging
adm-err-restore-pending = A restore is ready on this PC. Restart Vilo to finish it before making changes.
adm-err-wrong-password = That password is not right.
adm-err-restore-other-business = This backup belongs to another business
adm-err-restore-newer = This backup was made by a newer version of Vilo. Install that version first
adm-err-not-a-backup = This is not a Vilo backup file
adm-err-backup-corrupt = This backup file is damaged or was changed
adm-err-wrong-backup-password = Wrong backup password
adm-err-backup-write = The backup could not be written there

## Backup screen layout
adm-backup-banner-not-set = Set a backup password to protect your data. Backups cannot run without it.
adm-backup-set-password = Set backup password
adm-backup-banner-locked = Backups are not unlocked on this PC: enter the backup password once so scheduled backups can run.
adm-backup-unlock-action = Unlock
adm-backup-status-line = Verified · PC { $device } · { $size } · Encrypted
adm-backup-status-none = No verified backup yet
adm-backup-restore = Restore…
adm-backup-schedule-title = Schedule & retention
adm-backup-schedule-line = Every { $hours } h while open · keep { $daily } daily, { $weekly } weekly, { $monthly } monthly
adm-backup-day-close-on = Also at day close
adm-backup-day-close-off = Not at day close
adm-backup-edit-schedule = Edit schedule
adm-backup-dests-title = Destinations on this PC
adm-backup-add = Add destination
adm-backup-points-title = Restore points
adm-backup-col-date = Date
adm-backup-col-device = PC
adm-backup-col-dest = Destination
adm-backup-col-size = Size
adm-backup-col-status = Status
adm-backup-points-none = No backups found on this PC's destinations
adm-backup-points-skipped = { $n ->
    [one] { $n } file could not be read
   *[other] { $n } files could not be read
}
adm-backup-pw-title = Backup password
adm-backup-pw-current = Current backup password
adm-backup-pw-new = New backup password
adm-backup-pw-confirm = Repeat the new password
adm-backup-pw-hint = At least 10 characters. Keep it safe: without it no backup can be restored. Older backups still open with the password they were made with.
adm-backup-unlock-text = Enter the backup password. This PC keeps a key derived from it, never the password.
adm-backup-pw-label = Backup password
adm-backup-kind-folder = Folder or second drive
adm-backup-kind-usb = USB drive
adm-backup-kind-synced = Synced folder (OneDrive, Google Drive…)
adm-backup-dest-label = Name
adm-backup-dest-path = Folder
adm-backup-browse = Browse…
adm-backup-day-close = Back up at day close
adm-backup-every = Every N hours while Vilo is open
adm-backup-keep-daily = Daily
adm-backup-keep-weekly = Weekly
adm-backup-keep-monthly = Monthly
adm-backup-integrity = Check the database before each backup
adm-backup-stale-after = Warn when the last verified backup is older than (days)
adm-backup-save = Save

## Backup password: set, change and unlock
adm-err-backup-mismatch = The two passwords are not the same

## Backup destinations
adm-err-usb-path = Choose a folder on a USB drive
adm-err-dest-exists = That folder is already a destination
adm-err-folder = Vilo cannot write to that folder

## Backing up now
adm-err-backup-busy = A backup is already running
adm-err-backup-locked = Unlock backups on this PC first: enter the backup password
adm-err-no-destination = Add a backup destination first
adm-err-usb-missing = The USB drive is not connected
adm-err-backup-verify = The written file did not match the backup
adm-err-backup-integrity = The database failed its integrity check; nothing was written

## Restore wizard layout
adm-restore-title = Restore this PC from a backup
adm-restore-step = Step { $n } of 4
adm-restore-choose-point = Choose a restore point
adm-restore-file = Or a backup file
adm-restore-file-only = Backup file
adm-restore-pick = Pick a file…
adm-restore-inspect = Use this file
adm-restore-summary = Backup of { $date } from PC { $device }
adm-restore-owner = Owner password
adm-restore-backup = Backup password
adm-restore-verify = Verify and prepare
adm-restore-verifying = Checking the backup and preparing it…
adm-restore-confirm-text = The backup is verified and ready. This PC will restart and get a new device code; the current data is kept aside. Newer changes from your other PCs sync back after the restart.
adm-restore-confirm-text-setup = The backup is verified and ready. Vilo will restart with your shop's data and give this PC its own device code. Newer changes from your other PCs sync back after the restart.
adm-restore-restart = Restart now

## Restore-point and destination rows
adm-backup-pill-verified = Verified
adm-backup-unverified = Not verified
adm-backup-pill-not-connected = Not connected
adm-backup-pill-failed = Failed
adm-backup-pill-queued = Queued

## Admin workspace and page switch
adm-no-access-title = Owner only
adm-no-access-text = This screen needs the owner. Ask the owner to sign in.

## Admin overview
adm-recent-empty = Nothing recorded yet.
adm-overview-title = Administration
adm-loading = Loading…
adm-kpi-backup = Last backup
adm-kpi-backup-never = Never
adm-kpi-backup-none = Set up a backup destination
adm-kpi-backup-dests = Verified · { $n ->
        [one] { $n } destination
       *[other] { $n } destinations
}
adm-kpi-backup-ok = Verified
adm-kpi-backup-ago = { $n ->
    [one] { $n } day ago
   *[other] { $n } days ago
}
adm-kpi-backup-stale = Older than the warning limit
adm-kpi-devices = Devices
adm-kpi-devices-online = { $n } online
adm-kpi-devices-note = { $n } paired
adm-kpi-version = Version
adm-kpi-version-note = This PC
adm-kpi-version-checked = Checked { $date }
adm-kpi-version-available = Update available: { $version }
adm-action-users = Users & roles
adm-action-devices = Devices & network
adm-action-backup-now = Back up now
adm-overview-diagnostics = Send diagnostics
adm-recent-title = Recent activity

## Owner rescue
adm-rescue-title = No active owner
adm-rescue-text = Every owner of this business has been deactivated, so nobody can manage users. Choose a deactivated owner and enter that owner's backup (escrow) password to make them active again.
adm-rescue-password = Owner's escrow password
adm-rescue-reactivate = Reactivate owner
adm-rescue-done = The owner is active again and can sign in.

## Updates screen
adm-update-this-pc = This PC runs version { $version }
adm-update-checked = Checked { $date }
adm-update-install-file = Install from file
adm-update-check = Check online
adm-update-rollback = Roll back to { $version }
adm-update-check-queued = Vilo will check for updates when this PC is online.
adm-update-col-version = Version
adm-update-col-released = Released
adm-update-col-source = Source
adm-update-col-status = Status
adm-update-none = No updates yet. Check online, or install an update file from a USB drive.
adm-update-download = Download
adm-update-backup-note = A backup is taken first. Vilo restarts on the new version; your data stays as it is.
adm-update-apply = Install and restart
adm-update-dev-run = Installing needs Vilo started from its launcher (this is a development run).
adm-update-backup-failed = The backup did not finish, so the update was not installed. Check the backup screen, or install without a backup.
adm-update-apply-anyway = Install without a backup
adm-update-devices = Versions on each PC
adm-err-update-format = This is not a Vilo update file, or it is damaged.
adm-err-update-signature = This update is not signed by Vilo, so it was not installed.
adm-err-update-hash = The download was damaged and has been deleted. Try again.
adm-err-update-platform = This update is for a different kind of computer.
adm-err-update-read = The update file could not be read.
adm-err-update-write = The update could not be saved on this PC. Check the free disk space.
adm-err-update-not-newer = This update is not newer than the version on this PC.
adm-err-update-unreachable = The update server could not be reached. Try again when online.
adm-err-update-refused = The update server refused the request.
adm-err-update-no-launcher = Installing needs Vilo started from its launcher.
adm-err-update-missing = This update is not on this PC yet.
adm-err-update-unknown = Check online again before downloading.
adm-err-update-no-previous = There is no earlier version on this PC to roll back to.
adm-err-update-backup = The backup before installing did not finish.

## Update state, install and roll-back
adm-update-source-online = Online
adm-update-source-lan = Another PC
adm-update-source-file = File
adm-update-status-installed = Installed
adm-update-status-ready = Ready to install
adm-update-status-available = Available to download

## User form state and checks
adm-user-display-name = Name
adm-user-username = Username
adm-user-initials = Initials
adm-user-language = Language (en, si, ta)
adm-user-auto-lock = Lock after idle minutes (blank = off)
adm-user-password = Password (for signing in to Administration)
adm-user-pin = PIN (blank = give a temporary PIN)
adm-user-reason = Reason for deactivating
adm-user-escrow = Recovery password (no owner is active)
adm-never = Never
adm-user-pin-temporary = Temporary PIN
adm-user-pin-set = Set
adm-user-duplicate = Duplicate
adm-user-active = Active
adm-user-inactive = Inactive
adm-user-saved = User saved.

## User form tasks
adm-err-owner-only = Only an Owner can do this to an Owner's account
adm-err-last-owner = The business must keep at least one active owner.
adm-err-role-unknown = That role doesn't exist or is no longer active

## Users list screen
adm-users-empty = No users to show.
adm-col-user = User
adm-col-role = Role
adm-col-last-sign-in = Last sign-in
adm-col-pin = PIN
adm-chip-active-users = Active users
adm-chip-inactive-users = Inactive users too
adm-user-add = Add user

## User form layout
adm-user-reset-pin = Reset PIN
adm-user-deactivate = Deactivate
adm-user-reactivate = Reactivate
adm-temp-pin-done = Done
adm-user-new = New user
adm-user-role = Role
adm-temp-pin-title = Temporary PIN
adm-temp-pin-note = Give this PIN to the user. It is shown only once; they choose their own PIN when they first sign in.
adm-err-password = A password needs at least { $n } characters.
adm-err-auto-lock = Enter the idle minutes as a whole number, or leave it blank.

## Roles and permissions grid
adm-roles-edit = Edit roles
adm-limit-none = No limit
adm-roles-title = Roles and permissions
adm-back = Back
adm-roles-note = Custom roles arrive in a later version. These are the built-in Owner, Manager and Cashier roles.
adm-roles-permission = Permission
adm-area-shl = Shell
adm-area-inv = Inventory
adm-area-pos = Point of sale
adm-area-cus = Customers
adm-area-sal = Sales
adm-area-pur = Purchasing
adm-area-csh = Cash & bank
adm-area-acc = Accounting
adm-area-rep = Reports
adm-area-adm = Administration
adm-area-crm = Customer relations
adm-area-cat = Catalogue

## Company details and logo saving
adm-company-saved = Company profile saved.
adm-err-tax-ids = Write each number as NAME: number, separated by commas (VAT: 102345678-7000).
adm-err-logo-file = Choose a PNG or JPEG picture of up to 2 MB.
adm-err-currency-locked = The currency can't change once documents have been posted in it.
adm-err-logo = Choose a PNG or JPEG image of at most 2 MB.

## Company form layout
adm-company-tab-details = Details
adm-company-tab-locale = Locale & year
adm-company-tab-numbering = Numbering
adm-company-tab-printouts = Printouts
adm-company-name = Business name
adm-company-legal-name = Legal name
adm-company-address = Address
adm-company-phones = Phone numbers
adm-company-email = Email
adm-company-tax-ids = Tax registration numbers
adm-company-currency = Currency
adm-company-currency-locked = Locked: documents have already been posted in this currency.
adm-company-locale = Language and number format
adm-company-time-zone = Time zone
adm-company-fy-month = Financial year starts (month)
adm-company-fy-day = Financial year starts (day)
adm-company-opening-help = Record what the business owned and owed on the day it started using Vilo.
adm-company-opening = Opening balances
adm-company-footer = Receipt footer
adm-company-logo = Logo
adm-company-logo-set = A logo is set.
adm-company-logo-none = No logo.
adm-company-logo-choose = Choose logo…
adm-company-logo-remove = Remove logo
adm-company-print-logo = Print the logo on receipts and documents

## Numbering formats editor
adm-reset-never = Never
adm-reset-yearly = Each year
adm-reset-monthly = Each month
adm-num-series = Series
adm-num-default = Business default
adm-series-pos_receipt = POS receipt
adm-series-pos_return = POS return
adm-series-pos_shift = POS shift
adm-series-pos_held_bill = Held bill
adm-series-quotation = Quotation
adm-series-sales_order = Sales order
adm-series-delivery_note = Delivery note
adm-series-invoice = Invoice
adm-series-credit_note = Credit note
adm-series-customer_payment = Customer payment
adm-series-customer_refund = Customer refund
adm-series-purchase_order = Purchase order
adm-series-grn = Goods received note
adm-series-supplier_bill = Supplier bill
adm-series-debit_note = Debit note
adm-series-supplier_payment = Supplier payment
adm-series-supplier_refund = Supplier refund
adm-series-expense = Expense
adm-series-stock_adjustment = Stock adjustment
adm-series-stock_take = Stock take
adm-series-barcode_internal = Internal barcode
adm-series-money_transfer = Money transfer
adm-series-bank_entry = Bank entry
adm-series-manual_journal = Manual journal
adm-series-cash_in_out = Cash in / out
adm-series-enquiry = Enquiry
adm-series-catalogue = Catalogue
adm-series-item_code = Item code
adm-series-customer = Customer code
adm-series-supplier = Supplier code
adm-format-prefix = Prefix
adm-format-format = Format
adm-format-tokens = Click a token to add it: {"{"}PREFIX{"}"} prefix, {"{"}DEV{"}"} this PC's letter, {"{"}SEQ:5{"}"} running number, {"{"}YYYY{"}"} or {"{"}YY{"}"} year, {"{"}MM{"}"} month.
adm-format-reset = Restart numbering
adm-format-preview = First number:
adm-format-invalid = (format not valid)
adm-format-save = Save format
adm-format-cancel = Cancel
adm-err-prefix = A prefix is 1 to 8 capital letters or digits.
adm-err-format-dev = The format must contain {"{"}DEV{"}"} so two PCs never give the same number.
adm-err-format-seq = The format must contain {"{"}SEQ:n{"}"}, the running number.
adm-err-device = That device isn't active in this business.
adm-err-reset-locked = Numbers have already been issued in this series, so its restart rule can't change — a new rule would start again at 1 and repeat them.

## Tax form state and tax settings
adm-tax-saved = Tax settings saved.
adm-err-tax-number = Enter the tax registration number.

## Tax rates, classes and presets
adm-err-rate = A tax rate is between 0% and 100%.
adm-err-preset = Unknown tax preset.

## Tax form layout
adm-rate-kind-standard = Standard
adm-rate-kind-zero = Zero-rated
adm-rate-kind-exempt = Exempt
adm-tax-preset-generic = Generic (rates to fill in)
adm-tax-preset-lk = Sri Lanka (VAT 18%)
adm-tax-country = Country
adm-tax-preset = Start from a preset
adm-tax-preset-confirm = Apply this preset? It adds or updates these rates:
adm-tax-preset-apply = Apply preset
adm-tax-registered = Registered for tax
adm-tax-number = Tax registration number
adm-tax-prices-include = Prices include tax
adm-tax-rounding = Round tax
adm-tax-round-line = Per line
adm-tax-round-doc = Per document
adm-tax-template = Invoice format
adm-tax-return-tax = Supplier returns add tax
adm-tax-rates = Tax rates
adm-rate-name = Name
adm-rate-rate = Rate %
adm-rate-kind = Kind
adm-rate-active = Active
adm-rate-add = Add rate
adm-tax-classes = Tax classes
adm-tax-a4 = A4
adm-tax-a5 = A5

## Order of building
adm-hw-kind-receipt_printer = Receipt printer
adm-hw-kind-a4_printer = A4 printer
adm-hw-kind-label_printer = Label printer
adm-hw-kind-cash_drawer = Cash drawer
adm-hw-kind-scanner = Barcode scanner
adm-hw-conn-usb = USB
adm-hw-conn-serial = Serial
adm-hw-conn-os_printer = Windows/OS printer

## Devices list screen
adm-devices-empty = No devices yet.
adm-col-device-name = Device
adm-col-code = Code
adm-col-signed-in = Signed-in user
adm-col-address = Address
adm-col-connection = Connection
adm-col-last-seen = Last seen
adm-col-behind = Behind / ahead
adm-col-version = Version
adm-col-status = Status
adm-device-this-pc = This PC
adm-device-relay = Relay
adm-device-lan = LAN
adm-device-lag = { $out } out · { $in } in
adm-device-revoked = Revoked
adm-device-online = Online
adm-device-offline = Offline
adm-device-internet = Allow devices over the internet
adm-device-add = Add device

## Device detail dialog
adm-device-name = Device name
adm-device-label = Role label (e.g. Counter, Stock PC)
adm-device-reason = Reason for revoking
adm-device-rename = Rename
adm-device-revoke-warning = Revoking stops this device from syncing. Data it has already copied can't be recalled.
adm-device-wipe = Also request a remote wipe
adm-device-revoke = Revoke device
adm-err-name = Enter a name.
adm-err-reason = Enter a reason.
adm-err-self-revoke = This PC can't revoke itself.

## Pairing dialog
adm-pair-joined = { $name } joined as device { $code }.
adm-pair-expires = Code expires in { $left }
adm-pair-title = Add a device
adm-close = Close
adm-pair-intro = Enter your owner password to create a pairing code. The new PC enters the code (or pastes the ticket) when it joins.
adm-pair-password = Owner password
adm-pair-create = Create code
adm-copy = Copy
adm-pair-waiting = Waiting for device…

## Hardware screen
adm-hw-later = Later
adm-hw-status-ready = Ready
adm-hw-status-offline = Offline
adm-hw-status-untested = Not tested
adm-hw-test = Print test page
adm-hw-drawer-test = Test open
adm-hw-scanner-test = Test scanner
adm-hw-edit = Edit
adm-hw-remove = Remove
adm-hw-removed = Device removed.
adm-hw-sub = This PC's printers, cash drawer and scanner
adm-hw-add = Add device
adm-hw-col-device = Device
adm-hw-col-type = Type
adm-hw-col-connection = Connection
adm-hw-col-status = Status
adm-hw-none = No devices set up on this PC yet.
adm-hw-default = default
adm-hw-customer-display = Customer display
adm-hw-scale = Weighing scale

## Hardware tests
adm-hw-printed = Test page sent.
adm-hw-opened = The test page opened. Print it from there.
adm-hw-drawer-done = Drawer opened.
adm-err-hardware-unknown = That device is no longer set up on this PC.
adm-err-hardware-address = Enter the printer's address as 192.168.1.50 or 192.168.1.50:9100.
adm-err-hardware-no-printer = Set up a receipt printer first: the drawer opens through it.
adm-err-hardware-offline = The printer did not answer. Check that it is on, connected and has paper.

## Hardware form
adm-hw-conn-printer_kick = Opens through the receipt printer
adm-hw-conn-keyboard_wedge = USB (keyboard mode)
adm-hw-form-type = Type
adm-hw-form-connection = Connection
adm-hw-form-baud = Speed (baud)
adm-hw-form-width = Paper width
adm-hw-width-80 = 80 mm
adm-hw-width-58 = 58 mm
adm-hw-form-mode = Printing
adm-hw-mode-raster = Raster (any language)
adm-hw-mode-text = Text mode (faster, Latin only)
adm-hw-form-cut = Paper cut
adm-hw-cut-partial = Partial
adm-hw-cut-full = Full
adm-hw-cut-none = None
adm-hw-form-pin = Drawer pin
adm-hw-pin-2 = Pin 2
adm-hw-pin-5 = Pin 5
adm-hw-form-label-lang = Label language
adm-hw-form-add = Add device
adm-hw-form-edit = Edit device
adm-hw-form-name = Name
adm-hw-form-address = Printer address (IP, or IP:port; port 9100 when left out)
adm-hw-form-scan = Scan network
adm-hw-form-discover = Find printers
adm-hw-form-default = Use this one by default on this PC
adm-hw-form-save = Save
adm-hw-form-cancel = Cancel
adm-hw-form-none-found = No printer chosen. Press
adm-err-hardware-pick = Choose a printer: press "Find printers", then pick one.
adm-err-hardware-name = Give the device a name.

## Scanner test dialog
adm-hw-scanner-prompt = Click here, then scan any barcode
adm-hw-scanner-yes = Scanner found: the code arrived as fast as a scanner types it.
adm-hw-scanner-no = That looked like typing by hand, not a scanner. Scan a barcode to test.

## Messaging screen state and loading
adm-msg-saved = Saved.
adm-msg-removed = Removed.
adm-msg-retried = It will be sent again shortly.
adm-msg-dismissed = Removed from the outbox.

## Messaging screen layout
adm-msg-email = Email
adm-msg-sms = SMS
adm-msg-whatsapp = WhatsApp
adm-msg-set-up = Set up
adm-msg-edit = Edit
adm-msg-test = Send test
adm-msg-remove = Remove
adm-msg-rate-save = Save
adm-msg-test-send = Send
adm-msg-sub = How this PC sends email, SMS and WhatsApp messages. The settings and passwords stay on this PC.
adm-msg-off = Not set up
adm-msg-email-on = { $server }:{ $port } · { $security } · from { $from }
adm-msg-sec-starttls = STARTTLS
adm-msg-sec-tls = SSL/TLS
adm-msg-sec-none = None
adm-msg-sms-on = { $method } { $host }
adm-msg-whatsapp-on = Opens WhatsApp with the message written; you press Send. Files to attach are saved in { $folder }.
adm-msg-marketing = Marketing messages
adm-msg-opt-in = Only send marketing messages to customers who opted in
adm-msg-opt-in-note = Reminders, statements and documents always go.
adm-msg-campaigns = Campaigns
adm-msg-sender = Send campaigns from
adm-msg-this-pc = (this PC)
adm-msg-sender-note = Only this PC sends campaign emails and texts. It must be on and connected.
adm-msg-rate = At most this many messages a minute on each channel
adm-msg-test-to-email = Send a test email to
adm-msg-test-to-phone = Send a test message to

## Outbox status labels
adm-msg-status-queued = Waiting to send
adm-msg-status-retrying = { $count ->
    [one] Tried once, will try again
   *[other] Tried { $count } times, will try again
}
adm-msg-status-sending = Sending
adm-msg-status-sent = Sent
adm-msg-status-failed = Not sent

## Marketing and campaign settings
adm-err-campaign-sender = Choose a PC that is still in use in this business.
adm-err-campaign-rate = Enter a number from 1 to 600.

## Test sending
adm-msg-test-subject = Vilo test message
adm-msg-test-body = This is a test message from Vilo. If you can read it, { $channel } works on this PC.
adm-msg-test-sent = Test message sent.
adm-msg-test-opened = WhatsApp opened with the test message. Press Send there.
adm-msg-test-failed = The test wasn't sent: { $reason }
adm-msg-test-sending = Sending the test…
msg-err-email-address = That isn't an email address.
msg-err-phone = That isn't a phone number.
msg-err-sms-off = SMS isn't set up on this PC. Set it up in Administration › Messaging.
msg-err-email-off = Email isn't set up on this PC. Set it up in Administration › Messaging.

## Channel form layout
adm-msg-form-email = Email settings
adm-msg-form-sms = SMS gateway
adm-msg-f-host = Mail server
adm-msg-f-security = Security
adm-msg-f-port = Port
adm-msg-f-user = User name
adm-msg-f-password-saved = A password is saved. Leave this empty to keep it.
adm-msg-f-password = Password
adm-msg-f-from-name = Sender name
adm-msg-f-from-address = Sender address
adm-msg-f-url = Gateway address
adm-msg-f-method = Method
adm-msg-f-body = Body
adm-msg-f-auth-saved = A header is saved. Leave this empty to keep it.
adm-msg-f-auth = Authorization header
adm-msg-f-success = Success text
adm-msg-save = Save
adm-msg-cancel = Cancel

## Outbox table
adm-msg-retry = Retry
adm-msg-dismiss = Dismiss
adm-msg-outbox = Outbox (this PC)
adm-msg-col-time = Time
adm-msg-col-channel = Channel
adm-msg-col-to = To
adm-msg-col-message = Message
adm-msg-col-status = Status
adm-msg-outbox-none = No messages have been sent from this PC yet.

## Audit log screen
adm-col-time = Time
adm-col-device = PC
adm-col-action = Action
adm-col-details = Details
adm-audit-export = Export
adm-audit-chip-all = All
adm-audit-chip-voids = Voids
adm-audit-chip-prices = Price changes
adm-audit-chip-discounts = Discounts
adm-audit-chip-signins = Sign-ins
adm-audit-chip-devices = Devices
adm-audit-chip-backups = Backups
adm-audit-search = Search details
adm-audit-from = From
adm-audit-to = To
adm-audit-date-error = Enter dates as YYYY-MM-DD.
adm-audit-any = Anyone
adm-audit-empty = Nothing in the audit log matches.
adm-audit-more = Load more
adm-audit-open-record = Open the record

## Diagnostics save and send
adm-diagnostics-saved = Saved. Send the file to Vilo support.
adm-diagnostics-sent = Sent to Vilo support.
adm-diagnostics-queued = Vilo will send it when this PC is online.
adm-err-diagnostics-write = The diagnostics file could not be saved.
adm-err-diagnostics-read = The diagnostics file could not be read.
adm-err-diagnostics-refused = Vilo support did not accept the diagnostics file.

## Diagnostics dialog
adm-diagnostics-title = Send diagnostics
adm-diagnostics-intro = A file for Vilo support with logs, versions and sync facts from this PC. Your business data is not included unless you tick the box.
adm-diagnostics-include-data = Include my business data (only if support asks)
adm-diagnostics-save = Save to file
adm-diagnostics-send = Send when online
adm-diagnostics-close = Close

## Print templates screen
adm-tpl-invoice-a4 = Invoice
adm-tpl-paper-a4 = A4
adm-tpl-sub = The layouts Vilo prints with. Each one uses your company profile.
adm-tpl-note = Logo and footer come from Company profile.
adm-tpl-col-template = Template
adm-tpl-col-paper = Paper
adm-tpl-col-in-use = In use
adm-tpl-in-use = In use
adm-tpl-pdf-note = This layout prints as a PDF. Open a sample filled with your business details.
adm-tpl-open-sample = Open sample
adm-tpl-logo-here = [your logo]
adm-tpl-receipt-58 = Receipt
adm-tpl-receipt-80 = Receipt
adm-tpl-invoice-a5 = Invoice
adm-tpl-quotation-a4 = Quotation
adm-tpl-quotation-a5 = Quotation
adm-tpl-purchase-order-a4 = Purchase order
adm-tpl-purchase-order-a5 = Purchase order
adm-tpl-payment-receipt-a5 = Payment receipt
adm-tpl-labels-38x25 = Labels, thermal
adm-tpl-labels-50x30 = Labels, thermal
adm-tpl-labels-a4-3x8 = Labels, A4 sheet 3×8
adm-tpl-labels-a4-shelf-2x8 = Shelf labels, A4 2×8
adm-tpl-paper-58mm = 58 mm
adm-tpl-paper-80mm = 80 mm
adm-tpl-paper-a5 = A5
adm-tpl-paper-38x25 = 38 × 25 mm
adm-tpl-paper-50x30 = 50 × 30 mm
adm-tpl-paper-a4-3x8 = A4
adm-tpl-paper-a4-shelf-2x8 = A4

## Users and messaging checks
adm-att-temporary-pin = { $user } still uses a temporary PIN
msg-err-host = Enter the mail server, such as smtp.example.com
msg-err-from = Enter the address messages come from, such as shop@example.com
msg-err-auth = Write the header as Name: value, such as Authorization: Bearer abc123
adm-msg-f-auth-hint = Sent with every request, such as Authorization: Bearer abc123
