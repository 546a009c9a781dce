# Reports: ids join area, screen and element with "-" (rep-).

## Scheduled report runs
rep-sched-subject = { $title }, { $date } from { $shop }
rep-sched-body = Your scheduled report { $title } for { $date } is attached.
rep-sched-sms = { $shop } { $title } { $date }: { $figures }
rep-sched-sms-rows = { $count } rows

## Customer lifecycle report
rep-col-lifecycle = Lifecycle
rep-col-customers = Customers
rep-col-last-purchase = Last purchase
rep-col-lifetime-spend = Lifetime spend

## Sales by site report
rep-col-customer = Customer
rep-col-site = Site
rep-row-no-site = No site
rep-col-invoices = Invoices
rep-col-open-balance = Open balance
rep-note-site-open-now = Open balance is as it stands today.

## Report schedules
rep-err-schedule-off = This schedule was turned off.
rep-err-schedule-period = A schedule needs a period that moves with the day, such as Today.
rep-err-schedule-time = Enter the time as HH:MM.
rep-err-schedule-days = Choose at least one day.
rep-err-schedule-whatsapp = WhatsApp can't send by itself. Choose email or SMS.
rep-err-schedule-recipient = Enter who it goes to.
rep-err-schedule-device = Choose a PC of this business to run it.
rep-err-schedule-report = This report can't be scheduled.

## Ageing and purchases reports
rep-title-parties-ageing = Debtors & creditors ageing
rep-filter-type = Type
rep-opt-type-both = Both
rep-opt-type-debtors = Debtors
rep-opt-type-creditors = Creditors
rep-title-purchases-by-supplier = Purchases by supplier / item
rep-filter-group = Group by
rep-opt-group-supplier = Supplier
rep-opt-group-item = Item
rep-filter-supplier = Supplier
rep-col-name = Name
rep-col-b0-30 = 0–30
rep-col-b31-60 = 31–60
rep-col-b61-90 = 61–90
rep-col-b90-plus = 90+
rep-col-total = Total
rep-pill-debtor = Debtor
rep-pill-creditor = Creditor
rep-col-qty = Qty
rep-col-bonus-qty = Free
rep-col-value = Value
rep-col-avg-cost = Average cost
rep-row-total = Total

## Saved report views
rep-err-view-stored = This saved view can't be read

## Staff reports
rep-title-staff-cashier-performance = Cashier performance
rep-filter-cashier = Cashier
rep-title-staff-audit-exceptions = Audit exceptions
rep-filter-user = User
rep-opt-type-voids = Voids
rep-pill-voids = Void
rep-opt-type-price_overrides = Price overrides
rep-pill-price-overrides = Price override
rep-opt-type-discounts_over_limit = Discounts over limit
rep-pill-discounts-over-limit = Discount over limit
rep-opt-type-no_sale = No-sale opens
rep-pill-no-sale = No-sale open
rep-col-cashier = Cashier
rep-col-shifts = Shifts
rep-col-bills = Bills
rep-col-sales = Sales
rep-col-voids = Voids
rep-col-discounts = Discounts
rep-col-difference = Cash difference
rep-col-at = Date & time
rep-col-user = User
rep-col-device = Till
rep-col-type = Type
rep-col-document = Document
rep-col-amount = Amount
rep-col-reason = Reason

## Stock valuation report
rep-title-stock-valuation = Stock valuation
rep-note-retail-current = Retail value uses today's prices

## Profit by item report
rep-title-profit-by-item = Profit by item / category
rep-note-current-category = Grouped by current category
rep-note-actual-cost = Uses actual purchase cost of the stock sold

## Stock movement summary report
rep-title-stock-movement-summary = Stock movement summary
rep-note-movement-cost = Values are at each movement's cost; the stock valuation for today uses the current average cost, so the two can differ by rounding

## Stock expiry report
rep-title-stock-expiry = Expiry report
rep-opt-ahead-90 = 90 days
rep-filter-ahead = Expiring within

## Dead stock report
rep-title-stock-dead = Dead / slow stock
rep-filter-days = Days without sale

## Tax summary report
rep-title-tax-summary = Tax summary
rep-err-not-registered = The business is not registered for tax

## Daily sales summary report
rep-title-sales-daily-summary = Daily sales summary
rep-note-shift-midnight = Shift { $shift } spans midnight

## Report attention items
rep-att-category-down = { $category } sales down { $pct }% vs same days in { $month }
rep-att-margin-below = { $item } margin below { $target }%
rep-att-margin-below-cost-up = { $item } margin below { $target }% after last cost increase
rep-att-dead-stock = { $count } items worth { $value } unsold for 90 days
rep-att-schedule-missed = { $count } scheduled reports didn't go today

## Report viewer state and parameters
rep-err-date = Enter dates as YYYY-MM-DD
rep-err-range = The start date is after the end date

## Report viewer load, preset and run tasks
rep-err-unavailable = This report is not available to you

## Report viewer layout
rep-print = Print
rep-back = Back
rep-apply = Apply
rep-fmt-xlsx = Excel
rep-fmt-csv = CSV
rep-fmt-pdf = PDF
rep-orient-auto = Auto
rep-orient-portrait = Portrait
rep-orient-landscape = Landscape
rep-loading = Loading…
rep-cancelled = Cancelled
rep-empty = Nothing to show for these filters
rep-breakdown-title = Payment methods

## Report chart
rep-row-other = Other

## Report export
rep-export-excel = Export to Excel
rep-export-pdf = Export…
rep-export-go = Export
rep-open-folder = Open folder

## Report printing
rep-print-thermal = Print receipt

## Report task outcomes and store jobs
rep-err-run = The report could not be run
rep-err-file = The file could not be written
rep-err-export = The report could not be exported

## Reports overview screen
rep-overview-title = Reports overview
rep-overview-subtitle-own = Your sales today
rep-overview-subtitle = { $month }, days 1–{ $day }
rep-kpi-sales-own = Your sales today
rep-kpi-sales = Sales (month)
rep-kpi-sales-own-note = Bills you rang up today
rep-kpi-sales-note = vs { $amount } same days in { $month }
rep-kpi-sales-none = No sales last month to compare
rep-kpi-margin = Gross margin
rep-kpi-margin-note = { $amount } gross profit
rep-kpi-best = Best seller
rep-kpi-best-none = No sales yet
rep-kpi-slowest = Slowest category
rep-kpi-slowest-note = { $amount } sold
rep-action-sales = Sales by day
rep-action-profit = Profit by item
rep-action-valuation = Stock valuation
rep-action-dead = Dead stock
rep-top-title = Top items this month
rep-top-empty = No sales this month
rep-col-item = Item
rep-col-qty-sold = Qty sold
rep-col-profit = Profit
rep-col-margin = Margin

## Report catalogue
rep-group-sales = Sales
rep-group-profit = Profit
rep-group-stock = Stock
rep-group-parties = Customers & suppliers
rep-group-staff = Staff & audit
rep-group-tax = Tax
rep-desc-sales-daily-summary = One day's bills, discounts, returns and tax by till and cashier, with payment methods
rep-desc-sales-by-period = Sales per day, week or month, split by payment method
rep-desc-sales-by-item = What sold, by item, category or brand
rep-desc-sales-by-customer = Each customer's purchases, invoices and average bill
rep-desc-sales-quotation-conversion = Quotations sent, accepted and lost per salesperson
rep-desc-profit-by-item = Sales activity by item or category: sales, cost and margin. Cancelled and voided sales are left out.
rep-desc-stock-valuation = Stock on hand at cost and at retail, by category
rep-desc-stock-dead = Stock with no sale for a number of days
rep-desc-stock-low = Items at or below their minimum, with a suggested quantity
rep-desc-stock-movement-summary = Opening, in, out and closing stock per item
rep-desc-stock-expiry = Batches expiring soon
rep-desc-parties-ageing = Who owes you and whom you owe, by age
rep-desc-purchases-by-supplier = Purchases per supplier or item
rep-desc-crm-pipeline-summary = Enquiries created, won and lost, win rate and won value by month, source or owner.
rep-desc-crm-lost-reasons = Why enquiries were lost, with their estimated value.
rep-desc-crm-activity-summary = Calls, visits and messages by user, and follow-ups done on time.
rep-desc-crm-customer-lifecycle = Prospects, active and lapsed customers, with the lapsed list.
rep-desc-crm-source-performance = New customers, first sales and sales value by where customers came from.
rep-desc-crm-campaign-results = Whom each campaign reached, what failed or was skipped, and what recipients bought in the next 14 days.
rep-desc-crm-sales-by-site = Sales and open balance for each customer site or project
rep-desc-staff-cashier-performance = Bills, voids, discounts and cash differences per cashier
rep-desc-staff-audit-exceptions = Voids, price overrides, large discounts and no-sale drawer opens
rep-desc-tax-summary = Output and input tax by rate
rep-cat-title = All reports
rep-cat-subtitle = Every report you can run, by area
rep-cat-search = Search reports
rep-cat-none = No report matches

## Reports workspace and menu
rep-col-date = Date
rep-title-sales-by-day = Sales by day
rep-sub-sales = Split by payment method
rep-sub-profit = Sales activity at the cost of the stock sold. Accounting profit is in Accounting › Profit & loss.
rep-sub-valuation = At cost and at retail, by category
rep-sub-dead = Unsold for 90 days or more — candidates for discount
rep-sub-debtors = Who owes you and whom you owe
rep-sub-cashiers = Bills, voids and cash differences per cashier

## CRM pipeline summary report
rep-col-period = Period
rep-col-owner = Owner
rep-col-source = Source
rep-col-created = Created
rep-col-won = Won
rep-col-lost = Lost
rep-col-open = Open
rep-col-win-rate = Win rate
rep-col-won-value = Won value
rep-col-avg-days-close = Avg. days to close

## CRM activity summary report
rep-col-calls = Calls
rep-col-visits = Visits
rep-col-whatsapp = WhatsApp
rep-col-emails = Emails
rep-col-meetings = Meetings
rep-col-notes = Notes
rep-col-followups-on-time = Follow-ups on time
rep-col-followups-late = Follow-ups late

## Report catalogue listing
rep-title-sales-by-period = Sales by period
rep-title-sales-by-item = Sales by item / category / brand
rep-title-sales-by-customer = Sales by customer
rep-title-sales-quotation-conversion = Quotation conversion
rep-title-stock-low = Low stock / reorder
rep-title-crm-pipeline-summary = Pipeline summary
rep-title-crm-lost-reasons = Lost reasons
rep-title-crm-activity-summary = Activity summary
rep-title-crm-customer-lifecycle = Customer lifecycle
rep-title-crm-source-performance = Source performance
rep-title-crm-campaign-results = Campaign results
rep-title-crm-sales-by-site = Sales by site

## Reports outside the registry
rep-desc-none = No description

## Filters and their options
rep-filter-all = All
rep-filter-device = Till
rep-filter-granularity = Show by
rep-filter-category = Category
rep-filter-customer = Customer
rep-filter-price_list = Price list
rep-filter-salesperson = Salesperson
rep-filter-item = Item
rep-filter-owner = Owner
rep-filter-source = Source
rep-filter-kind = Activity
rep-filter-campaign = Campaign
rep-opt-granularity-day = Day
rep-opt-granularity-week = Week
rep-opt-granularity-month = Month
rep-opt-group-category = Category
rep-opt-group-brand = Brand
rep-opt-group-month = Month
rep-opt-group-source = Source
rep-opt-group-owner = Owner
rep-opt-days-30 = 30 days
rep-opt-days-60 = 60 days
rep-opt-days-90 = 90 days
rep-opt-days-180 = 180 days
rep-opt-ahead-30 = 30 days
rep-opt-ahead-60 = 60 days
rep-opt-source-all = All sources
rep-opt-source-walk_in = Walk-in
rep-opt-source-referral = Referral
rep-opt-source-phone = Phone
rep-opt-source-whatsapp = WhatsApp
rep-opt-source-social_media = Social media
rep-opt-source-website = Website
rep-opt-source-site_visit = Site visit
rep-opt-source-other = Other
rep-opt-kind-all = All activities
rep-opt-kind-call = Calls
rep-opt-kind-visit = Visits
rep-opt-kind-whatsapp = WhatsApp
rep-opt-kind-email = Emails
rep-opt-kind-meeting = Meetings
rep-opt-kind-note = Notes

## Period presets
rep-preset-today = Today
rep-preset-yesterday = Yesterday
rep-preset-week = This week
rep-preset-month = This month
rep-preset-last-month = Last month
rep-preset-year = This financial year
rep-preset-custom = Custom

## Chart
rep-chart-hide = Hide chart
rep-chart-show = Show chart

## Column headings
rep-col-accepted = Accepted
rep-col-at-cost = At cost
rep-col-at-retail = At retail
rep-col-average = Average bill
rep-col-batch = Batch
rep-col-campaign = Campaign
rep-col-card-qr = Card & QR
rep-col-cash = Cash
rep-col-channel = Channel
rep-col-closing = Closing
rep-col-closing-value = Closing value
rep-col-conversion = Conversion
rep-col-cost = Cost
rep-col-count = Count
rep-col-credit = On credit
rep-col-expiry = Expiry
rep-col-failed = Failed
rep-col-first-sales = First sales
rep-col-gross = Gross sales
rep-col-in = In
rep-col-in-value = In value
rep-col-input-tax = Input tax
rep-col-items = Items
rep-col-last = Last purchase
rep-col-last-sold = Last sold
rep-col-lost-competitor = Lost to a competitor
rep-col-lost-other = Lost, other reason
rep-col-lost-price = Lost on price
rep-col-lost-stock = Lost, out of stock
rep-col-method = Method
rep-col-minimum = Minimum
rep-col-net = Net sales
rep-col-new-parties = New customers
rep-col-on-hand = On hand
rep-col-opening = Opening
rep-col-opening-value = Opening value
rep-col-out = Out
rep-col-out-value = Out value
rep-col-output-tax = Output tax
rep-col-payable = Payable
rep-col-rate = Rate
rep-col-recipients = Recipients
rep-col-returns = Returns
rep-col-sales-14d = Sales in 14 days
rep-col-salesperson = Salesperson
rep-col-sent = Sent
rep-col-share = Share
rep-col-shift = Shift
rep-col-skipped = Skipped
rep-col-started = Started
rep-col-suggested = Suggested order
rep-col-supplier = Supplier
rep-col-tax = Tax
rep-col-taxable-purchases = Taxable purchases
rep-col-taxable-sales = Taxable sales

## Badges and row labels
rep-pill-sale = Sale
rep-pill-account = On account
rep-pill-prospect = Prospect
rep-pill-active = Active
rep-pill-lapsed = Lapsed
rep-pill-sms = SMS
rep-pill-whatsapp = WhatsApp
rep-pill-email = Email
rep-pill-price = Price
rep-pill-stock = Out of stock
rep-pill-competitor = Bought elsewhere
rep-pill-no_decision = No decision
rep-pill-timing = Timing
rep-pill-other = Other
rep-pill-walk_in = Walk-in
rep-pill-referral = Referral
rep-pill-phone = Phone
rep-pill-social_media = Social media
rep-pill-website = Website
rep-pill-site_visit = Site visit
rep-pill-none = Not recorded
rep-row-no-salesperson = No salesperson
rep-row-non-stock = Non-stock items
rep-row-uncategorised = Uncategorised

## Notes under the table
rep-note-campaign-sales = Sales count purchases by recipients within 14 days of the send.
rep-note-rounding = Amounts are rounded per document; totals may differ by a cent.
