# Customers and CRM: ids join area, screen and element with "-" (cus-, crm-).

## Segment member counts and export column headers
crm-seg-col-code = Code
crm-seg-col-name = Name
crm-seg-col-phone = Phone
crm-seg-col-email = Email
crm-seg-col-lifecycle = Lifecycle
crm-seg-col-last-purchase = Last purchase
crm-seg-col-balance = Balance

## Credit note issue command
cus-err-refund-method = Refund by cash, card or bank transfer.

## Party ledger entries
cus-entry-pos-credit = Sale on credit
cus-entry-credit-applied = Store credit used
cus-entry-pos-return = Return
cus-entry-payment = Payment received
cus-entry-opening = Opening balance
cus-entry-payment-cancelled = Payment cancelled
cus-entry-refund = Credit refunded
cus-entry-invoice = Invoice
cus-entry-invoice-cancelled = Invoice cancelled
cus-entry-credit-note = Credit note
cus-entry-credit-note-cancelled = Credit note cancelled
cus-entry-cheque-bounced = Cheque returned
cus-entry-cheque-charge = Returned cheque charge

## Customer payment commands
cus-pay-cancel-title = Why cancel this payment?
cus-pay-cancelled = Payment cancelled.
cus-err-walkin = The walk-in customer has no account.
cus-err-amount = Enter an amount above zero.
cus-err-reference = This method needs a reference.
cus-err-cheque = A cheque needs its number, bank and date.
cus-err-alloc-over = The allocations are more than the payment or the document's open amount.
cus-err-reason = A reason is required.
cus-err-cancelled = This payment is already cancelled.
cus-err-cheque-banked = This payment's cheque is in the bank. If the bank returned it, mark the cheque returned instead.
cus-err-cancel-shift = A cash payment can be cancelled only in the open shift that took it.
cus-err-reminder-cancel = Only a reminder that is waiting to send or was not sent can be cancelled.

## Customer create and edit commands
cus-err-name = A name is required.
cus-err-limit = The credit limit is not an amount.
cus-err-terms = Payment terms must be 0 to 365 days.
crm-err-referrer = Choose another customer as the referrer.
cus-err-merged = This customer was merged into another. Open that customer instead.

## Duplicate customers
cus-att-duplicates = Possible duplicate customers: { $n }

## Customer import rows
cus-imp-counts = { $create } to add ({ $opening } with an opening balance) · { $errors } with errors
cus-imp-err-name = Name is required.
cus-imp-err-number = Not a number.
cus-imp-err-terms = Payment terms must be 0 to 365 days.
cus-imp-err-price-level = No price list with this name.
cus-imp-done = Imported { $created } customers; { $skipped } rows skipped.

## Credit limit attention and ledger balance reads
cus-att-over-limit = { $name } is over their credit limit
cus-att-over-limit-after-sync = { $name } went over credit limit after sync

## Message templates
cus-err-template-name = Enter a name of up to 60 characters.
cus-err-template-subject = Keep the subject to 120 characters.
cus-err-template-body = Enter a message of up to 1000 characters.
cus-err-template-field = Use only the fields listed under the message.

## Reminder rules, reminder records and the amount due
cus-rem-status-queued = Waiting to send
cus-rem-status-failed = Not sent
cus-rem-status-sent = Sent
cus-rem-status-cancelled = Cancelled
cus-att-reminders-queued = Payment reminders waiting to go: { $n }
cus-err-rule-template = Choose a payment reminder template.
cus-rem-paid = Paid before it went
cus-rem-dismissed = Taken out of the Outbox
cus-err-rule-days = Choose between 1 and 365 days overdue.
cus-err-rule-amount = The smallest amount can't be below zero.
cus-err-rule-repeat = Repeat every 1 to 365 days, or not at all.

## Customer statement records
cus-stmt-title = Statement of account
cus-stmt-period = { $from } – { $to }
cus-stmt-made = Made on { $date }
cus-stmt-customer = Customer
cus-stmt-account = Account { $code }
cus-stmt-tax-no = Tax No: { $number }
cus-stmt-continued = { $name }, continued
cus-stmt-ageing = Owed by age on { $date }
cus-stmt-subject = Statement of account from { $business }
cus-stmt-greeting = Dear { $name },
cus-stmt-lead = Please find attached your statement for { $from } to { $to }. The balance on { $to } is { $balance }.
cus-stmt-closing = Thank you, { $business }
cus-stmt-whatsapp = Hello { $name }, here is your statement for { $from } to { $to }. The balance on { $to } is { $balance }.
cus-err-statement-period = The period must end on or after the day it starts.
cus-err-statement-sms = A statement is a file, and SMS can't carry files. Send it by email or WhatsApp.
cus-err-statement-whatsapp = WhatsApp statements go one chat at a time.
cus-err-statement-failed = This statement couldn't be made or sent. Try again.

## Customer record view
cus-state-no-credit = Cash only
cus-state-on-hold = On hold
cus-state-over-limit = Over limit
cus-state-overdue = Overdue
cus-state-within = Within limit
cus-price-retail = Retail (default)
cus-reason-ok = Confirm
cus-deactivate-title = Why deactivate this customer?
cus-reactivate-title = Why reactivate this customer?

## Customer record form and save
cus-field-name = Name
cus-field-email = Email
cus-field-line1 = Address line 1
cus-field-line2 = Address line 2
cus-field-city = City
cus-field-region = Region
cus-field-postal = Postal code
cus-field-country = Country
cus-field-tax-id = Tax ID
cus-field-notes = Notes
cus-field-tags = Tags (comma-separated)
cus-field-terms = Payment terms (days)
cus-field-limit = Credit limit
cus-field-kind = Type
cus-field-price-level = Price level
cus-field-phones = Phones
cus-field-hold = Credit on hold
cus-saved = Customer saved.
cus-dup-open = Open existing
cus-dup-title = This customer may already exist:
cus-dup-create = Create anyway

## Customer ledger tab
cus-col-description = Description
cus-col-debit = Debit
cus-col-credit = Credit
cus-col-balance = Balance
cus-err-date = Not a valid date.

## Customer record screen
cus-kind-individual = Individual
cus-kind-business = Business
cus-issue-no-credit = No credit account
cus-issue-hold = Credit on hold
cus-issue-over-limit = Over the limit ({ $amount })
cus-issue-overdue = Overdue { $days } days
cus-new = New customer
cus-tab-details = Details
cus-tab-credit = Credit
cus-tab-ledger = Account ledger
cus-tab-history = History
cus-tab-relationship = Relationship
cus-balance = Balance { $amount }
crm-rec-followup = New follow-up
cus-rec-price-list = Price list PDF
cus-deactivate = Deactivate
cus-reactivate = Reactivate
cus-no-credit = No credit
cus-yes = Yes
cus-no = No
cus-phone-add = Add phone

## Customer ledger tab
cus-ledger-empty = Nothing in this period.
cus-ledger-from-prev = ‹
cus-ledger-from-next = ›
cus-ledger-from = From
cus-ledger-to = To
cus-ledger-to-prev = ‹
cus-ledger-to-next = ›
cus-pay-cancel = Cancel payment
cus-ledger-opening = Opening balance
cus-ledger-closing = Closing balance

## Customer history tab
cus-col-date = Date
cus-col-document = Document
cus-col-type = Type
cus-col-total = Total
cus-col-status = Status
cus-hist-empty = Nothing yet.
cus-col-item = Item
cus-col-qty = Qty
cus-col-value = Value
cus-col-last-bought = Last bought
cus-doc-pos-receipt = Receipt
cus-doc-pos-return = Return
cus-doc-customer-payment = Payment
cus-doc-customer-refund = Credit refund
cus-hist-days = { $days } days
cus-loading = Loading customers…
cus-hist-spent = Total spent
cus-hist-last = Last visit
cus-hist-avg = Average days to pay
cus-hist-avg-note = Sales paid in full
cus-hist-docs = Documents
cus-hist-items = Items bought

## Receive-payment dialog
cus-pay-cash = Cash
cus-pay-card = Card
cus-pay-bank-transfer = Bank transfer
cus-pay-cheque = Cheque
cus-pay-qr = QR pay
cus-pay-mobile-money = Mobile money
cus-pay-title = Receive payment
cus-pay-title-for = Receive payment from { $name }
cus-pay-amount = Amount
cus-pay-reference = Reference
cus-pay-cheque-number = Cheque number
cus-pay-cheque-bank = Bank
cus-pay-cheque-branch = Branch
cus-pay-cheque-date = Cheque date (YYYY-MM-DD)
cus-pay-add = Add split
cus-pay-applied-to = Applied to
cus-pay-auto = Oldest first
cus-pay-unallocated = Unallocated → customer credit: { $amount }
cus-pay-print = Print receipt
cus-pay-save = Save payment
cus-pay-err-customer = Choose the customer first.
cus-pay-err-alloc = Enter each allocation as an amount, or 0 to skip that document.
cus-pay-saved = Payment { $number } recorded.

## Customers list
cus-list-search = Search name, phone or code
cus-chip-all = All
cus-chip-credit = Credit
cus-chip-over-limit = Over limit
cus-chip-overdue = Overdue
cus-chip-inactive = Inactive
cus-chip-duplicates = Possible duplicates
cus-list-empty = No customers match.
cus-col-customer = Customer
cus-col-phone = Phone
cus-col-limit = Credit limit
cus-list-import = Import
cus-list-export = Export

## Customer import page
cus-imp-title = Import customers
cus-imp-commit = Import

## Receivables ageing screen
cus-ageing-empty = Nobody owes anything as of this day.
cus-age-0-30 = 0–30 days
cus-age-31-60 = 31–60
cus-age-61-90 = 61–90
cus-age-90 = 90+
cus-col-credit-left = Credit
cus-ageing-print = Print
cus-asof = As of
cus-basis-invoice = Basis: invoice date
cus-basis-due = Basis: due date
cus-ageing-totals = Totals
cus-ageing-total-line = 0–30 { $b0 } · 31–60 { $b31 } · 61–90 { $b61 } · 90+ { $b90 } · credit { $credit } · total { $total }

## Customers overview
cus-col-oldest = Oldest open
cus-top-empty = No customer owes anything.
cus-kpi-customers = Customers
cus-kpi-receivables = Receivables
cus-kpi-receivables-note = { $count } credit customers
cus-kpi-over-60 = Over 60 days
cus-kpi-over-60-note = { $count } customers
cus-kpi-unallocated = Unallocated credit
cus-kpi-unallocated-note = Payments not yet applied
cus-ov-toggle-followups = My follow-ups
cus-top-title = Top balances
cus-ov-toggle-balances = Top balances
cus-overview-title = Customers overview
cus-overview-subtitle = { $count } customers · { $credit } on credit
cus-action-receive = Receive payment
cus-action-add = Add customer
cus-ov-prospect = Quick add prospect
cus-ov-new-enquiry = New enquiry
cus-ov-life-prospect = Prospects
cus-ov-life-active = Active
cus-ov-life-lapsed = Lapsed
cus-ov-life-inactive = Inactive

## Customer import service
cus-imp-field-name = Name
cus-imp-field-kind = Type
cus-imp-field-phone = Phone
cus-imp-field-phone2 = Second phone
cus-imp-field-email = Email
cus-imp-field-address1 = Address line 1
cus-imp-field-address2 = Address line 2
cus-imp-field-city = City
cus-imp-field-region = Region
cus-imp-field-postal-code = Postal code
cus-imp-field-country = Country
cus-imp-field-tax-id = Tax ID
cus-imp-field-price-level = Price level
cus-imp-field-terms = Payment terms (days)
cus-imp-field-credit-limit = Credit limit
cus-imp-field-opening = Opening balance
cus-imp-field-notes = Notes
cus-imp-field-tags = Tags

## Attention items
cus-att-allocation-capped = A payment for { $name } was capped after sync

## POS and customer attention items
cus-att-over-60 = Customers owing for more than 60 days: { $n }

## Follow-up commands
crm-err-followup-title = Give the follow-up a title.
crm-err-followup-about = Choose a customer, enquiry or document for this follow-up.
crm-err-followup-time = Choose a time of day.
crm-err-user = Choose an active user.
crm-err-contact = Choose one of this customer's contact persons.
crm-err-followup-closed = This follow-up is already done or cancelled.

## CRM attention items
crm-att-followups-overdue = { $n ->
    [one] 1 follow-up overdue
   *[other] { $n } follow-ups overdue
}
crm-att-followups-today = { $n ->
    [one] 1 follow-up due today
   *[other] { $n } follow-ups due today
}
crm-att-quotes-quiet = { $n ->
    [one] 1 quotation has had no follow-up
   *[other] { $n } quotations have had no follow-up
}
crm-att-enquiry-conflict = Enquiry { $number } is marked lost but its quotation was converted
crm-att-link-ignored = A quotation was linked to enquiry { $number } and to an earlier enquiry; the earlier link was kept
crm-att-campaign-failed = { $name }: { $n ->
    [one] 1 message
   *[other] { $n } messages
    } could not be sent
crm-att-items-arrived = { $n ->
    [one] Stock arrived for 1 item request; tell the customer
   *[other] Stock arrived for { $n } item requests; tell the customers
}

## Activity logging and party checks
crm-err-party = Choose a customer.
crm-err-enquiry = That enquiry belongs to another customer.
crm-err-document = That document belongs to another customer.

## Campaign message-status and finish commands
crm-err-campaign-name = Enter a name of up to 60 characters.
crm-err-campaign-segment = Choose a saved segment.
crm-err-campaign-subject = Enter a subject for the email.
crm-err-campaign-started = This campaign has started; it can't be changed.
crm-err-campaign-closed = This campaign has already finished or been cancelled.
crm-err-campaign-nobody = No one in this segment can be sent this campaign.
crm-err-campaign-not-sender = Campaign messages go from the PC chosen in Administration › Messaging. Open this campaign on that PC.

## Campaign sending
crm-skip-cancelled = The campaign was cancelled.
crm-skip-consent = They no longer agree to these messages.
crm-skip-address = No phone number or email address to send to.
crm-skip-dismissed = Taken out of the queue.

## Marketing consent
crm-err-consent-note = Keep the note under 200 characters.

## Customer sites
crm-err-site-required = Choose the site or project for this customer.
crm-err-site-name = Give the site a name (up to 80 characters).
crm-err-site-code = This customer already has a site with that code.
crm-err-site = Choose one of this customer's sites.
crm-err-site-party = That site belongs to another customer.
crm-err-site-closed = This site is completed. Reopen it to use it on new documents.
crm-site-status-active = Active
crm-site-status-completed = Completed

## Contact persons
crm-err-contact-business = Contact persons are kept for business customers. Make this customer a business first.
crm-err-email = Check the email address.

## Campaign sender
crm-campaign-opt-out = Reply STOP to stop these messages.
crm-err-campaign-starter = The person who started this campaign can no longer send it.

## Enquiry record screen
crm-enq-back = Back to enquiries
crm-enq-r-log = Log activity
crm-enq-r-fu = New follow-up
crm-enq-r-quote = Create quotation
crm-enq-r-link = Link quotation
crm-enq-r-won = Mark won
crm-enq-r-lost = Mark lost
crm-enq-r-cancel = Cancel enquiry
crm-enq-r-link-number = Quotation number
crm-enq-tab-details = Details
crm-enq-tab-activity = Activity
crm-enq-tab-documents = Documents
crm-enq-f-title = What they want
crm-enq-f-description = Details
crm-enq-f-value = Estimated value
crm-enq-f-expected = Expected date (YYYY-MM-DD)
crm-enq-col-value = Value
crm-enq-col-owner = Owner
crm-enq-f-source = Source
crm-enq-col-created = Created
crm-enq-close-reason = Reason
crm-enq-close-note = Note
crm-enq-unsaved = You have unsaved changes. Save them, or press Back again to discard them.

## Enquiry close dialog
crm-enq-close-won = Mark won
crm-enq-close-lost = Mark lost
crm-enq-close-cancel = Cancel enquiry
crm-err-lost-reason = Pick why it was lost.
crm-err-reason = Give a reason.

## CRM labels and chips
crm-src-walk-in = Walk-in
crm-src-referral = Referral
crm-src-phone = Phone
crm-src-whatsapp = WhatsApp
crm-src-social-media = Social media
crm-src-website = Website
crm-src-site-visit = Site visit
crm-src-other = Other
crm-lost-price = Price
crm-lost-stock = Out of stock
crm-lost-competitor = Bought elsewhere
crm-lost-no-decision = No decision
crm-lost-timing = Timing
crm-lost-other = Other

## Enquiry record loading and details editing
crm-err-enquiry-closed = This enquiry is already won, lost or cancelled.

## Enquiry quotation link and creation
crm-err-not-found = No quotation has that number.
crm-err-already-linked = That document already belongs to an enquiry.

## Enquiries screen
crm-enq-empty = No enquiries here.
crm-enq-chip-mine = Mine
crm-enq-chip-all = All
crm-enq-chip-open = Open
crm-enq-chip-won = Won
crm-enq-chip-lost = Lost
crm-stage-new = New
crm-stage-contacted = Contacted
crm-stage-quoted = Quoted
crm-stage-won = Won
crm-stage-lost = Lost
crm-stage-cancelled = Cancelled
crm-enq-col-number = Number
crm-enq-col-party = Customer
crm-enq-col-title = Title
crm-enq-col-stage = Stage
crm-enq-col-next = Next follow-up
crm-enq-board = Board
crm-enq-list = List
crm-enq-new = New enquiry
crm-enq-unlinked = Quotation without an enquiry
crm-enq-more = + { $n } more

## Enquiry form
crm-enq-f-customer = Customer
crm-enq-f-prospect = New prospect
crm-enq-f-change = Change
crm-err-party-needed = Pick a customer.
crm-err-title = Enter what the customer wants.
crm-err-amount = Enter the value as an amount.
crm-err-date = Enter a date as YYYY-MM-DD.
crm-err-value = The value can't be negative.
crm-err-enquiry-title = Say what the customer is looking for.

## Follow-ups screen
crm-fu-empty = No follow-ups here.
crm-fu-col-due = Due
crm-fu-col-title = Title
crm-fu-col-party = Customer
crm-fu-col-linked = Linked
crm-fu-col-assignee = Assignee
crm-fu-col-status = Status
crm-fu-state-open = Open
crm-fu-state-done = Done
crm-fu-state-cancelled = Cancelled
crm-fu-state-closed-by-quote = Closed by quotation
crm-fu-chip-overdue = Overdue
crm-fu-chip-today = Today
crm-fu-chip-week = This week
crm-fu-chip-all = All
crm-fu-chip-done = Done
crm-fu-auto-title = Follow up quotation { $number }
crm-fu-new = New follow-up
crm-fu-mine = Mine only
crm-fu-action-done = Mark done
crm-fu-action-1d = +1 day
crm-fu-action-3d = +3 days
crm-fu-action-1w = +1 week
crm-fu-action-reassign = Reassign

## Follow-up form
crm-enq-f-search = Search customers
crm-fu-form-title = Title
crm-fu-form-due = Due date (YYYY-MM-DD)
crm-fu-form-time = Time (HH:MM, optional)
crm-fu-form-note = Note
crm-save = Save
crm-cancel = Cancel
crm-err-time = Enter a time as HH:MM.

## Complete follow-up dialog
crm-fu-complete-next-none = No next follow-up
crm-fu-complete-next-days = { $n ->
    [one] Tomorrow
   *[other] In { $n } days
}
crm-fu-complete-title = Complete follow-up
crm-fu-complete-next = Next follow-up
crm-err-fu-party = This follow-up has no customer.

## Log activity dialog
crm-act-kind-call = Call
crm-act-kind-visit = Visit
crm-act-kind-whatsapp = WhatsApp
crm-act-kind-email = Email
crm-act-kind-meeting = Meeting
crm-act-kind-note = Note
crm-act-kind-item-request = Item request
crm-act-dir-in = Incoming
crm-act-dir-out = Outgoing
crm-act-dir-none = Not a call
crm-act-outcome-reached = Reached
crm-act-outcome-no-answer = No answer
crm-act-outcome-left-message = Left a message
crm-act-outcome-interested = Interested
crm-act-outcome-not-interested = Not interested
crm-act-outcome-other = Other
crm-act-log = Log activity
crm-act-log-note = Log note
crm-act-title = Log activity
crm-act-note = Note

## Quick-add prospect dialog
crm-pr-open = Quick add prospect
crm-pr-save-anyway = Save anyway
crm-pr-title = Quick add prospect
crm-pr-name = Name
crm-pr-phone = Phone
crm-pr-source = Source
crm-pr-note = What they asked about
crm-pr-dups = These customers look the same:
crm-err-name = Enter a name.

## CRM choice labels
crm-life-prospect = Prospect
crm-life-active = Active
crm-life-lapsed = Lapsed
crm-life-inactive = Inactive

## Segments screen
crm-seg-none = No segments yet.
crm-seg-unsaved-first = Save or discard your changes to this segment first.

## Customer relationship tab
crm-rel-more = Load more
crm-tl-cat-sent = Catalogue sent
crm-tl-campaign-sent = Campaign sent
crm-tl-statement = Statement
crm-tl-statement-saved = Saved
crm-tl-reminder = Payment reminder
crm-rel-lifecycle = Lifecycle
crm-rel-source = Source
crm-rel-referred-by = Referred by
crm-rel-owner = Owner
crm-rel-referrals = Customers they referred
crm-rel-open-followups = Open follow-ups
crm-rel-open-enquiries = Open enquiries
crm-rel-consent = Marketing consent
crm-consent-change = Change
crm-rel-empty = Nothing yet. Log a call or visit with Ctrl+L.
crm-rel-all = All
crm-rel-activities = Activities
crm-rel-documents = Documents
crm-rel-payments = Payments
crm-rel-messages = Messages

## Segment editor state and filter fields
crm-seg-exported = Saved to { $path }
crm-err-segment-field = Check the highlighted value.
crm-err-segment-bought = Choose what was bought: a category, a brand or an item.

## Segment editor layout
crm-seg-title = Segments
crm-seg-new = New segment
crm-seg-back = Back
crm-seg-delete = Delete
crm-seg-export = Export
crm-seg-save = Save
crm-seg-newer = Created on a newer version of Vilo. Update this PC to change it.
crm-seg-name = Name
crm-seg-tags = Tags
crm-seg-lifecycle = Lifecycle
crm-seg-source = Source
crm-seg-price-list = Price list
crm-seg-enquiry = Open enquiry
crm-seg-consent = Marketing consent
crm-seg-consent-none = Any
crm-seg-bought = Bought
crm-seg-bought-search = Find an item
crm-seg-spent = Spent
crm-seg-last = Last purchase
crm-seg-balance = Balance
crm-seg-day-hint = Days ago, or YYYY-MM-DD
crm-seg-preview = Members
crm-seg-members = { $n ->
    [one] { $n } customer
   *[other] { $n } customers
}
crm-seg-members-unknown = —
crm-seg-gone = This segment was deleted on another PC.
crm-seg-unsaved = You have unsaved changes. Press Esc again to discard them.

## Segment editor tasks
crm-seg-saved = Segment saved.
crm-err-segment-newer = This segment was created on a newer version of Vilo. Update this PC to change it.
crm-err-segment-name = Enter a name of up to 60 characters.
crm-err-segment-name-taken = Another segment has that name.
crm-err-segment-period = Choose a start date on or before the end date, within the last 10 years.
crm-err-segment-spent = Enter a minimum or a maximum amount, with the minimum not above the maximum.
crm-err-segment-last-purchase = Enter a before or an after date for the last purchase.
crm-err-segment-balance = Enter a minimum balance or a number of overdue days.

## Consent dialog
crm-consent-status-opted-in = Opted in
crm-consent-status-opted-out = Opted out
crm-consent-status-unknown = Unknown
crm-consent-source-verbal = Verbal
crm-consent-source-written = Written
crm-consent-source-form = Form
crm-consent-source-reply = Reply
crm-consent-source-import = Import
crm-consent-title = Marketing consent
crm-consent-channel = Channel
crm-consent-status = Consent
crm-consent-source = How we know
crm-consent-note = Note
crm-consent-save = Save
crm-consent-cancel = Cancel
