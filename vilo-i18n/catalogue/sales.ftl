# Sales documents, price lists and catalogues: ids join area, screen and element with "-" (sal-, cat-).

## Sales, accounting and stock attention items
sal-att-overdue-30 = Invoices overdue by more than 30 days: { $n }
sal-att-quotes-expiring = Quotations expiring this week: { $n }
sal-att-price-list-ending = Customer price lists ending this week: { $n }
sal-att-old-drafts = Draft invoices older than 3 days: { $n }
sal-att-orders-waiting = Sales orders waiting for stock: { $n }
sal-att-draft-overwritten = Another PC replaced the lines of the draft for { $number }
sal-att-over-credited = { $number } was credited on two PCs for more than was invoiced

## Shared texts
cat-att-expiring = { $days ->
        [0] Catalogue { $number } ends today.
        [one] Catalogue { $number } ends tomorrow.
       *[other] Catalogue { $number } ends in { $days } days.
    } It was sent to { $count ->
        [one] 1 customer
       *[other] { $count } customers
    }.

## Price lists
sal-err-retail-fixed = Retail prices are the item prices. Change them on the item instead.
sal-err-pl-dates = The price list cannot end before it starts.

## Sales line checks
sal-err-empty = Add at least one line.
sal-err-qty = Each quantity must be more than zero.
sal-err-unit = The unit does not match the item. Pick the unit again.
sal-err-description = Describe the service or charge.
sal-err-price = A price cannot be negative.
sal-err-price-changed = The price changed since this line was added. Re-enter it, or mark it as a changed price.
sal-warn-below-min = Below the minimum margin
sal-warn-below-cost = Below cost
sal-warn-short = More than in stock

## Credit note issue command
sal-err-walkin-credit = A walk-in customer cannot keep credit. Apply it to the invoice or refund it.

## Quotation revisions and status projection
sal-att-status-conflict = Conflicting changes to { $number }
sal-att-revision-conflict = Quotation { $number } was revised on two PCs at once

## Document conversion command
sal-convert-expired-ask = This quotation has expired. Convert it anyway?
sal-err-convert-target = This document cannot be converted into that type.
sal-err-status = This document is not in a state that allows that.
sal-err-expired = This quotation has expired. Confirm to convert it anyway.
sal-err-one-off = Only a quotation can be for a one-off customer. Pick a customer.
sal-err-decimal-qty = This unit is sold in whole numbers only.
sal-err-convert-qty = Each quantity must be more than zero and no more than what is left to convert.
sal-err-nothing-left = Everything on this quotation has already been converted.
sal-err-nothing-left-order = Everything on this order has already been converted.
sal-err-nothing-left-delivery = Everything on this delivery note has already been invoiced.

## Invoice issue and cancel commands
sal-err-reason = Enter a reason.
sal-err-order-closed = The order this document comes from is closed or cancelled.
sal-err-no-customer = Pick a customer, or enter a one-off name.
sal-err-overpaid = The payment is more than the invoice total.
sal-err-not-credit-customer = This customer has no credit account. Take the full amount now.
sal-err-has-credit-notes = This invoice has credit notes. Cancel them first, or credit the rest instead.
sal-err-cancel-walkin-paid = A paid walk-in invoice cannot be cancelled. Issue a credit note with a refund instead.

## Credit note draft and cancel commands
sal-err-credit-line = That line is not on this invoice.
sal-err-credit-over = More than is left to credit on this line.
sal-err-cn-used = This credit note has been applied or refunded and cannot be cancelled.

## Sending and site assignment
sal-err-send-status = Only open quotations and issued invoices can be sent.

## Delivery notes
sal-err-has-invoice = This delivery note has an invoice. Cancel the invoice first.

## Sales editor loading
sal-stock-service = Service
sal-stock-low = Low: { $qty } in stock
sal-stock-in = In stock: { $qty } { $unit }

## Line search, adding item lines and stock badges
sal-line-search-placeholder = Scan or search an item (F3)

## Sales document status actions and cancel flow
sal-cancel-title = Cancel this quotation
sal-cancel-confirm = Cancel quotation

## Sales document editor state
sal-status-draft = Draft
sal-status-sent = Sent
sal-status-accepted = Accepted
sal-status-expired = Expired
sal-status-revised = Revised
sal-status-lost = Lost
sal-status-converted = Converted
sal-status-cancelled = Cancelled
sal-status-due = Due
sal-status-partly-paid = Partly paid
sal-status-paid = Paid
sal-status-overdue = Overdue
sal-status-credited = Credited
sal-status-issued = Issued
sal-status-applied = Applied
sal-status-partly-applied = Partly applied
sal-status-refunded = Refunded
sal-status-delivered = Delivered
sal-status-invoiced = Invoiced
sal-status-confirmed = Confirmed
sal-status-waiting = Waiting for stock
sal-status-partly-delivered = Partly delivered
sal-status-partly-invoiced = Partly invoiced
sal-status-closed = Closed

## Saving a sales document
sal-ed-saved = Draft saved

## Document actions and cancelling
sal-print-ask = Mark as sent and number it?

## Customer and price-level choice
sal-ed-subtotal = Subtotal
sal-ed-discounts = Line discounts
sal-ed-tax = Tax
sal-ed-quotation-total = Quotation total
sal-ed-invoice-total = Invoice total
sal-ed-tax-na = Not applicable

## Sales document editor screen
sal-ed-new-quotation = New quotation
sal-ed-new-invoice = New invoice
sal-ed-title-quotation = Quotation { $number }
sal-ed-title-invoice = Invoice { $number }
sal-ed-save = Save draft
sal-ed-back = Back to list
sal-step-draft = Draft
sal-step-sent = Sent
sal-step-accepted = Accepted
sal-step-invoiced = Invoiced
sal-step-issued = Issued
sal-step-paid = Paid
sal-ed-choose-customer = Choose customer
sal-ed-one-off = One-off customer…
sal-ed-customer = Customer
sal-loading = Loading sales…
sal-ed-number = Number
sal-draft-number = Draft
sal-ed-price-level = Price level
sal-ed-price-follows = Customer's price level
sal-ed-prepared-by = Prepared by
sal-ed-reference = Reference
sal-ed-one-off-name = Customer name
sal-ed-one-off-phone = Phone
sal-ed-balance = Balance owed
sal-ed-credit-limit = Credit limit
sal-ed-no-limit = No credit
sal-ed-past-quotes = Past quotes accepted
sal-ed-past-quotes-value = { $accepted } of { $sent }
sal-ed-history = History
sal-ed-revisions = Revisions
sal-ed-payments = Payments

## Sales document editor lines area and totals
sal-col-item = Item
sal-col-qty = Qty
sal-col-unit = Unit
sal-col-price = Price
sal-col-disc = Disc.
sal-col-line-total = Line total
sal-ed-add-service = + Add service line
sal-ed-terms = Terms
sal-ed-notes = Notes

## Sales document editor action bar, notices and keys
sal-ed-print = Print / PDF
sal-ed-send = Mark as sent
sal-ed-accept = Accept
sal-ed-lost = Mark lost
sal-ed-revise = Revise
sal-ed-cancel = Cancel quotation
sal-ed-convert = Convert to invoice
sal-ed-issue = Issue invoice
sal-ed-issue-pay = Issue & take payment
sal-ed-record-payment = Record payment
sal-ed-credit-note = Create credit note
sal-ed-cancel-invoice = Cancel invoice
sal-ed-discard = Discard draft
sal-ed-cancel-cn = Cancel credit note
sal-ed-conflict = Someone else changed this document since you opened it.
sal-ed-contested = Two PCs changed this document's status at the same time; the earlier change was kept.
sal-ed-overwritten = A newer copy of this draft from another PC replaced edits made here.
cat-q-honoured = From catalogue { $number }: its prices are honoured (valid until { $date })
cat-q-expired = Catalogue { $number } expired on { $date }; current prices used
cat-q-withdrawn = Catalogue { $number } was withdrawn; current prices used
cat-q-changed = { $item } ({ $unit }): { $old } → { $new }
sal-ed-price-list = Price list PDF
sal-ed-reload = Reload
sal-discard-ask = Discard this draft invoice? It has no number yet; it stays in the list as cancelled.
sal-cancel-inv-ask = Cancel this invoice? Its number is kept, stock comes back and payments become customer credit.
sal-cancel-cn-ask = Cancel this credit note? Restocked items go back out and its credit is withdrawn.
sal-cancel-inv-reason = Reason
sal-cancel = Cancel
sal-yes = Yes
sal-no = No

## Tender panel
sal-tender-summary = Total { $total } · paying { $paid } · on credit { $credit }
sal-tender-title = Issue & take payment
sal-tender-add = + Add method
sal-tender-confirm = Issue and record payment

## Price-list editor state and input checks
sal-pl-new = New price list
sal-pl-saved = Price list saved

## Credit-note editor state and checks
sal-cn-search = Find an issued invoice by number or customer

## Sales list screen
sal-action-record-payment = Record payment
sal-action-print = Print
sal-action-export = Export
sal-action-new-quote = New quotation (F4)
sal-action-new-invoice = New invoice
sal-action-new-credit-note = New credit note
sal-filter-date-placeholder = YYYY-MM-DD
sal-filter-from = From
sal-filter-to = To
sal-filter-any-customer = Any customer
sal-filter-any-salesperson = Any salesperson

## Sales document labels
sal-type-invoice = Invoice
sal-type-quotation = Quotation
sal-type-sales-order = Sales order
sal-type-delivery-note = Delivery note
sal-type-credit-note = Credit note
sal-chip-all = All
sal-chip-draft = Draft
sal-chip-sent = Sent
sal-chip-accepted = Accepted
sal-chip-expired = Expired
sal-chip-lost = Lost
sal-chip-quiet = No follow-up
sal-chip-catalogue = From catalogue
sal-chip-unpaid = Unpaid
sal-chip-overdue = Overdue
sal-chip-paid = Paid

## Sales documents list
sal-list-search = Search number, customer or reference
sal-col-quotation = Quotation
sal-col-date = Date
sal-col-customer = Customer
sal-col-valid-until = Valid until
sal-col-status = Status
sal-col-amount = Amount
sal-col-invoice = Invoice
sal-col-due = Due
sal-col-balance = Balance
sal-col-total = Total
sal-col-credit-note = Credit note
sal-col-reason = Reason
sal-list-empty = No documents match
sal-list-pick-invoice = Select an invoice first

## Credit note editor
sal-cn-reason-returned = Returned
sal-cn-reason-damaged = Damaged
sal-cn-reason-excess = Excess delivered
sal-cn-reason-price = Price correction
sal-cn-reason-other = Other
sal-cn-settle-refund = Refund now
sal-cn-settle-apply = Apply to invoice
sal-cn-settle-keep = Keep as customer credit
sal-cn-restock = Restock
sal-cn-write-off = Write off
sal-cn-next = Next
sal-cn-back = Back
sal-cn-issue = Issue credit note
sal-cn-title-for = Credit note for { $number }
sal-cn-title = New credit note
sal-cn-step = Step { $step } of 3
sal-cn-invoiced = Invoiced
sal-cn-credited = Credited
sal-cn-qty = Qty to credit
sal-cn-disposition = Stock
sal-cn-reason = Reason
sal-cn-settlement = Settlement
sal-cn-total = Credit total { $total }
sal-cn-issued = Issued { $number }
sal-cn-err-over = At most { $qty } left to credit
sal-cn-err-none = Enter a quantity on at least one line

## Price lists screen
sal-pl-empty = No price lists
sal-pl-col-name = Price list
sal-pl-col-applies = Applies to
sal-pl-applies-default = Default for all customers
sal-pl-applies = { $count ->
    [one] { $count } customer
   *[other] { $count } customers
}
sal-pl-col-rule = Rule
sal-pl-col-items = Items
sal-pl-rule-off = Retail −{ $pct }%

## Price list editor
sal-pl-name = Price list name
sal-pl-rate = Rate
sal-pl-item-search = Search an item to price
sal-pl-round-none = None
sal-pl-new-title = New price list
sal-pl-edit-title = Price list
sal-pl-deactivate = Deactivate
sal-pl-save = Save
sal-pl-deactivate-ask = Deactivate this price list? Its customers buy at retail prices.
sal-pl-retail-note = Retail prices are each item's own retail price; change them on the item.
sal-pl-name-label = Name
sal-pl-rule-fixed = Fixed prices
sal-pl-rule-pct = % off retail
sal-pl-rule-retail = Item retail price
sal-pl-rule = Rule
sal-pl-rounding = Rounding
sal-pl-items = Item prices
sal-pl-add = Add price
sal-pl-retail = Retail { $price }
sal-pl-remove = Remove
sal-pl-err-name = Enter a name
sal-pl-err-rate = Enter a percentage between 0 and 100

## Mark-quotation-lost dialog
sal-lost-reason-price = Price
sal-lost-reason-stock = Stock
sal-lost-reason-competitor = Competitor
sal-lost-reason-other = Other
sal-lost-title = Mark quotation lost
sal-lost-note = Note (optional)
sal-lost-confirm = Mark lost

## Quotation conversion dialog
sal-conv-title = Convert quotation
sal-conv-order-later = Sales order — coming later
sal-conv-remaining = { $qty } { $unit } left
sal-conv-confirm = Convert
sal-conv-err-qty = Enter a quantity up to what is left for { $item }

## Sales overview
sal-recent-empty = No sales documents yet.
sal-col-document = Document
sal-col-type = Type
sal-overview-title = Sales overview
sal-kpi-sales = Sales this month
sal-kpi-sales-note = { $month } 1 – { $today }
sal-kpi-open-quotes = Open quotations
sal-kpi-open-quotes-note = Worth { $sum }
sal-kpi-unpaid = Unpaid invoices
sal-kpi-unpaid-note = { $count } overdue
sal-kpi-conversion = Quote conversion
sal-kpi-conversion-note = Last 90 days
sal-recent-title = Recent documents
sal-action-quotes = Quotations
sal-action-catalogues = Catalogues
sal-action-return = Record a return

## Customer sites
sal-err-site-doc = Only quotations, orders, delivery notes, invoices and credit notes have a site.
sal-err-site-locked = The site can only be changed while the document is a draft.

## Interactive catalogue file
cat-html-search = Search items
cat-html-all = All
cat-html-unit = Unit
cat-html-less = One less
cat-html-more = One more
cat-html-nothing = No items match.
cat-html-badge-in = In stock
cat-html-badge-low = Low stock
cat-html-badge-out = Out of stock
cat-html-cart-empty = Your order is empty
cat-html-cart-summary = {"{"}count{"}"} items · {"{"}total{"}"}
cat-html-view-order = View order
cat-html-your-order = Your order
cat-html-total = Total
cat-html-valid-until = Prices valid until {"{"}date{"}"}
cat-html-your-name = Your name
cat-html-your-phone = Your phone
cat-html-send = Send order on WhatsApp
cat-html-copy = Copy order
cat-html-close = Close
cat-html-copied = Copied. Paste it into WhatsApp.
cat-html-msg-hello = Hello {"{"}shop{"}"}, I'd like to order:
cat-html-msg-total = Total: {"{"}total{"}"}

## Catalogue file build jobs
cat-err-html-expired = This catalogue has expired. Republish it before sharing it.
cat-err-html-too-large = The interactive file would be larger than 15 MB. Use the List layout without photos, or split the catalogue by category.

## Catalogue and price-list PDF
cat-pdf-number = Catalogue { $number }
cat-pdf-price-list-for = Price list for { $name }
cat-pdf-valid-until = Prices valid until { $date }
cat-pdf-availability = Availability as at { $date }
cat-pdf-terms = Terms
cat-pdf-tax-incl = Prices include tax.
cat-pdf-tax-excl = Prices exclude tax.
cat-pdf-page = Page { $page } of { $pages }
cat-pdf-col-code = Code
cat-pdf-col-item = Item
cat-pdf-col-unit = Unit
cat-pdf-col-price = Price
cat-pdf-col-availability = Availability
cat-badge-in-stock = In stock
cat-badge-low = Low stock
cat-badge-out = Out of stock

## Catalogue definitions
cat-err-name = Give the catalogue a name.
cat-err-validity = Validity must be between 1 and 365 days.

## Publishing a catalogue
cat-err-price-list-inactive = This price list is inactive. Choose another price list.
cat-err-too-many-rows = This catalogue has { $count } items; the limit is 5,000. Split it into smaller catalogues.
cat-err-no-items = No items in this catalogue can be published. Check the selection and the prices.
cat-err-valid-past = The valid-until date has passed. Choose today or a later date.

## Publication reads
cat-status-published = Published
cat-status-expired = Expired
cat-status-withdrawn = Withdrawn
cat-rec-missing = This publication is not on this PC yet.

## Publication record and projection
cat-skip-inactive = Inactive
cat-skip-not-eligible = Not sold
cat-skip-no-price = No price on this list

## Withdrawing a publication
cat-err-reason = Give a reason.

## Importing an order into a quotation
cat-err-order-missing = No catalogue order code found. Paste the whole WhatsApp message.
cat-err-order-damaged = This order code is damaged — ask the customer to resend
cat-err-order-limits = This order is too large: at most 500 lines and 10,000 of each item.
cat-err-order-unknown = This order is for a catalogue this PC hasn't received yet — sync and try again
cat-err-order-empty = None of the items in this order are in the catalogue.

## Price drift
cat-drift-none = No prices have changed since this was published.
cat-drift-summary = { $changed } of { $rows } prices have changed:
cat-drift-gone = no longer sold

## Catalogue attention items
cat-att-import-unknown-lines = An order from { $number } had items not in the catalogue ({ $count })
cat-att-price-drift = Catalogue { $number } has outdated prices

## Catalogues screen
cat-empty = No catalogues yet. Choose New catalogue to make one.
cat-col-name = Name
cat-col-price-list = Price list
cat-col-layout = Layout
cat-layout-grid = Grid
cat-layout-list = List
cat-col-last-published = Last published
cat-never = Never
cat-pubs-empty = Nothing published yet.
cat-col-number = Number
cat-col-title = Title
cat-col-published = Published
cat-col-valid-until = Valid until
cat-col-items = Items
cat-col-status = Status
cat-new = New catalogue
cat-tab-catalogues = Catalogues
cat-tab-publications = Publications
cat-saved = Catalogue saved.
cat-deleted = Catalogue deleted. Its publications stay.
cat-import = Import order

## Publication record view
cat-rec-tab-overview = Overview
cat-rec-tab-items = Items
cat-rec-tab-orders = Orders
cat-rec-tab-sent = Sent
cat-rec-tab-drift = Price changes
cat-orders-honoured = Catalogue prices
cat-orders-current = Current prices
cat-rec-html = Export interactive
cat-rec-cards = Share cards
cat-rec-cards-some = Share cards ({ $count })
cat-rec-send = Send…
cat-rec-republish = Republish
cat-rec-withdraw = Withdraw
cat-orders-open = Open
cat-sent-retry = Retry
cat-sent-dismiss = Dismiss
cat-rec-items-count = { $rows } items ({ $skipped } left out)
cat-rec-reason = Reason
cat-rec-cards-hint = Tick items to make share cards for just those.
cat-rec-more = …and { $count } more
cat-orders-none = No orders have been imported from this catalogue.
cat-orders-draft = Draft
cat-orders-one-off = One-off customer
cat-orders-lines = { $count ->
    [one] { $count } line
   *[other] { $count } lines
}
cat-orders-unknown = { $count } not in the catalogue
cat-sent-col-when = When
cat-sent-col-customer = Customer
cat-sent-col-channel = Sent by
cat-sent-col-file = File
cat-sent-col-by = By
cat-sent-none = This catalogue hasn't been sent yet.
cat-sent-waiting = Waiting on this PC

## Publication withdraw, republish and PDF
cat-rec-withdrawn = Publication withdrawn.
cat-pdf-save = Save PDF
cat-pdf-open = Open PDF
cat-pdf-saved = Saved to { $path }

## Publication deliveries
cat-sent-dismissed = Removed from the outbox.
cat-sent-retried = It will be sent again shortly.

## Interactive export from the record
cat-html-working = Making the interactive file… Photos from other PCs can take up to 10 seconds.
cat-html-saved = Interactive catalogue saved to { $path }
cat-html-too-large = With photos, the file would be larger than 15 MB.
cat-html-no-photos = Export without photos

## Share cards
cat-cards-working = { $count ->
    [one] Making { $count } share card…
   *[other] Making { $count } share cards…
}
cat-cards-saved = Share cards saved to { $path }
cat-err-cards-none = Choose at least one item to make share cards for.

## Publish dialog
cat-pub-title = Publish this catalogue
cat-pub-summary = { $rows } items, { $skipped } left out, about { $pages } pages.
cat-pub-photos-elsewhere = { $count ->
    [one] { $count } photo is still on another PC. Publishing waits up to 10 seconds for it.
   *[other] { $count } photos are still on other PCs. Publishing waits up to 10 seconds for them.
}
cat-pub-sync-warning = Another PC hasn't synced for over an hour. It will see this catalogue when it next syncs.
cat-pub-working = Publishing…
cat-pub-photos-unavailable = These photos didn't arrive in time, so their items show initials: { $names }
cat-pub-photos-more = { $names } and { $count } more
cat-pub-valid-until = Valid until (YYYY-MM-DD, empty for the usual days)
cat-pub-bad-date = Write the date as YYYY-MM-DD.
cat-pub-go = Publish
cat-pub-cancel = Cancel
cat-pub-done = Published as { $number }.
cat-pub-send = Send…
cat-pub-close = Done

## Catalogue editor screen
cat-ed-unsaved-first = Save or discard your changes to this catalogue first.
cat-ed-new = New catalogue
cat-ed-delete = Delete
cat-ed-back = Back
cat-ed-save = Save
cat-ed-publish = Publish…
cat-ed-delete-reason = Reason for deleting
cat-ed-name = Name
cat-ed-validity = Valid for (days)
cat-ed-header = Header
cat-ed-intro = Introduction
cat-ed-terms = Terms
cat-ed-contact = Contact block
cat-ed-categories = Categories (with their subcategories)
cat-ed-brands = Brands
cat-ed-items = Single items and items left out
cat-ed-price-list = Price list
cat-ed-layout-label = Layout
cat-ed-price = incl
cat-ed-price-incl = Prices incl. tax
cat-ed-price-excl = Prices excl. tax
cat-ed-price-hidden = No prices
cat-ed-prices-label = Prices
cat-ed-units = base
cat-ed-units-base = Base unit
cat-ed-units-all = All selling units
cat-ed-units-label = Units
cat-ed-show-photo = Photos
cat-ed-show-code = Codes
cat-ed-show-description = Descriptions
cat-ed-show-stock = Stock badges
cat-ed-show-label = Show
cat-ed-preview = Preview
cat-ed-unsaved = You have unsaved changes. Press Esc again to discard them.

## Catalogue editor selection, item search and preview
cat-ed-item-added = + { $name }
cat-ed-item-left-out = − { $name }
cat-ed-add = Add
cat-ed-leave-out = Leave out
cat-prev-loading = Working out the preview…
cat-prev-summary = { $rows } items · about { $pages } pages
cat-prev-empty = Nothing to publish yet. Choose categories, brands or items.
cat-prev-photos = { $count ->
    [one] { $count } item has no photo.
   *[other] { $count } items have no photo.
}
cat-prev-skipped = { $count } items left out:

## Price list for one customer
cat-party-title = Price list for { $name }
cat-party-hint = Their prices, as a list without photos. Pick categories to include, or none for all.
cat-party-go = Make the PDF
cat-party-done = Price list { $number } saved to { $path }

## Catalogue order import dialog
cat-imp-unsaved = Save or close the document you are working on first.
cat-imp-forbidden = You don't have permission to import catalogue orders.
cat-imp-title = Import a catalogue order
cat-imp-hint = Paste the customer's WhatsApp message, or just its VILO-O1 code.
cat-imp-reading = Reading the order…
cat-imp-prior = Already imported as { $what } on { $date }
cat-imp-open-prior = Open it
cat-imp-prior-draft = a draft quotation
cat-imp-customer = Customer
cat-imp-unknown = { $count ->
    [one] { $count } line is not in this catalogue and is left out
   *[other] { $count } lines are not in this catalogue and are left out
}
cat-imp-col-item = Item
cat-imp-col-qty = Qty
cat-imp-col-price = Price
cat-imp-col-total = Total
cat-imp-total = Total
cat-imp-create = Create draft quotation
cat-imp-cancel = Cancel
cat-imp-change = Change
cat-imp-one-off = One-off customer
cat-imp-name = Name
cat-imp-phone = Phone
cat-imp-prospect = Save as prospect
cat-imp-dups = Possible duplicates. Pick one, or save anyway.
cat-imp-anyway = Save anyway
cat-imp-several = { $count } customers have this phone number. Pick one.
cat-imp-search = Search customers
cat-imp-kept = Your unsaved changes here are kept. The new draft quotation is on the Quotations list.
cat-imp-prices-honoured = Catalogue prices are honoured (valid until { $date })
cat-imp-prices-withdrawn = This catalogue was withdrawn: today's prices will be used
cat-imp-prices-expired = This catalogue expired on { $date }: today's prices will be used
cat-imp-needs-customer = Pick a customer, or give the one-off customer a name.
cat-imp-done = Draft quotation created from { $number }

## Catalogue send dialog
cat-send-wa-yes = Yes, it's sent
cat-send-by-email = Email
cat-send-by-whatsapp = WhatsApp
cat-send-file-pdf = PDF
cat-send-file-html = Interactive
cat-send-subject = { $title } — catalogue { $number }
cat-send-title = Send { $number }
cat-send-customer = Customer
cat-send-search = Search by name or phone
cat-send-change = Change
cat-send-by = Send by
cat-send-email-off = Email isn't set up on this PC. An owner or manager can set it up in Administration › Messaging.
cat-send-file = File
cat-send-subject-label = Subject
cat-send-message = Message
cat-send-go = Send
cat-send-cancel = Cancel
cat-send-close = Close
cat-send-earlier = { $name } was sent this catalogue on { $date } by { $channel }.
cat-send-queued = It's in the outbox and goes to { $name } as soon as this PC can reach the mail server.
cat-send-wa-opened = WhatsApp is open with the message. Attach { $file } from { $folder }, then press Send in WhatsApp.
cat-send-wa-ask = Did you send it?
cat-send-wa-no = Not sent
cat-send-recorded = Recorded as sent to { $name }.
cat-send-greeting = Dear { $name },
cat-send-pdf = Please find attached our catalogue "{ $title }" ({ $number }). Prices are valid until { $until }.
cat-send-html = Please find attached our catalogue "{ $title }" ({ $number }). Open the file on your phone or computer to search it, choose items and send us your order on WhatsApp. Prices are valid until { $until }.
cat-send-closing = Thank you, { $shop }
cat-send-whatsapp-pdf = Hello { $name }, here is our catalogue "{ $title }" ({ $number }). Prices are valid until { $until }.
cat-send-whatsapp-html = Hello { $name }, here is our catalogue "{ $title }" ({ $number }). Open the file to choose items and send us your order here. Prices are valid until { $until }.
cat-err-send-unknown = This catalogue isn't on this PC yet. Sync and try again.
cat-err-withdrawn = This catalogue has been withdrawn.
cat-err-send-expired = This catalogue has expired. Republish it before sending it.
cat-err-send-sms = A catalogue is a file, and SMS can't carry files. Send it by email or WhatsApp.
cat-err-send-customer = Choose a customer to send it to.
cat-err-send-no-phone = This customer has no phone number. Add one on their record first.
cat-err-send-no-email = This customer has no email address. Add one on their record first.
cat-err-send-empty = Write the message first.

## Orders and the document editor
sal-err-order-has-documents = This order already has invoices or deliveries, so it can't change.
