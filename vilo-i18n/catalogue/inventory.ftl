# Inventory: ids join area, screen and element with "-" (inv-, att-inv-, pin-).

## Item commands
inv-err-conflict = Changed by { $user } at { $time } — reload to see their changes

## Item type labels
inv-type-variant-parent = Variant parent

## Batch allocation and give-backs
inv-err-batch-expired = This item's stock left is from an expired batch. Write it off first.

## Stock adjustments and opening stock
inv-err-batch-lines = There are more batches than lines.
inv-err-insufficient-stock = Not enough stock: { $item } has { $on_hand } on hand
inv-err-batch-short = This batch doesn't have that much stock.
inv-err-batch-item = This batch belongs to another item.
inv-err-batch-untracked = This item isn't tracked by batch.

## Stocktakes
att-inv-stocktake-twice = Stock takes { $first } and { $second } both corrected { $count } items, on PCs that hadn't synced. Reverse one of them with an adjustment.
att-inv-stocktake-conflict = Stock take { $number } was posted and cancelled on different PCs. Its stock changes stay; reverse them with an adjustment if they're wrong.
inv-err-stocktake-empty = There are no items to count in this stock take.
inv-err-stocktake-overlap = Some of these items are in a stock take that is still open. Post or cancel that one first.
inv-err-stocktake-item = This item isn't in this stock take.
inv-err-stocktake-qty = A count can't be less than zero.
inv-err-stocktake-count-time = The time it was counted must be after the stock take started, and not later than now.
inv-err-stocktake-closed = This stock take is no longer open.
inv-err-stocktake-no-counts = Nothing has been counted in this stock take yet.
inv-err-stocktake-reason = Give a reason for cancelling.
inv-err-stocktake-unsynced = Some PCs aren't connected to this one, so sales or counts made on them may be missing. Wait for them to connect, or post anyway.

## Inventory workspace sections
inv-action-add-item = Add item
inv-action-adjust = Adjust stock
inv-action-labels = Print labels

## Categories and brands tasks
inv-cats-tab = Categories
inv-brands-tab = Brands
inv-cats-top-level = Top level

## Item photo tasks
inv-err-photo-too-large = The photo is larger than 25 MB.
inv-err-photo-type = Choose a photo in PNG or JPEG.
inv-err-photo-missing = This photo is not on this PC yet and no other PC has it now.

## Item share card
inv-share-card-saved = Share card saved to { $path }

## Item form state, units, barcodes and validation
inv-type-stock = Stock item
inv-type-non-stock = Non-stock item
inv-type-service = Service
inv-history-empty = No history yet
inv-form-err-price = Enter a retail price, e.g. 1250.00
inv-form-err-name = Enter a name
inv-form-err-qty = Enter a quantity, e.g. 2.5
inv-form-save-first = Save the item first
inv-form-err-factor = Enter how many base units one of this unit holds
inv-form-photo-failed = The item was saved, but not its photo: { $reason }
inv-form-saved = Item saved

## Item form layout
inv-tab-details = Details
inv-tab-units = Units & barcodes
inv-tab-prices = Prices
inv-tab-stock = Stock settings
inv-tab-history = History
inv-share-card = Share card
inv-photo-choose = Choose photo…
inv-photo-remove = Remove photo
inv-supplier-choose = Choose supplier
inv-add = Add
inv-remove = Remove
inv-barcode-gen-ean = Generate EAN-13
inv-barcode-gen-128 = Generate Code 128
inv-form-new = New item
inv-none = —
inv-field-code = Code (blank = automatic)
inv-field-name = Name
inv-field-name-alt1 = Name (Sinhala)
inv-field-name-alt2 = Name (Tamil)
inv-field-description = Description
inv-field-category = Category
inv-field-brand = Brand
inv-field-type = Item type
inv-field-tax = Tax class
inv-field-unit = Base unit
inv-field-unit-locked = Base unit (locked: stock has moved)
inv-field-price = Retail price
inv-form-alt-units = Other units
inv-field-alt-unit = Unit
inv-field-factor = Base units in one
inv-field-unit-price = Own price
inv-form-barcodes = Barcodes
inv-field-barcode = Barcode
inv-field-avg-cost = Average cost
inv-field-last-cost = Last cost
inv-form-price-lists-later = Price lists arrive with Sales
inv-field-min = Minimum
inv-field-max = Maximum
inv-field-reorder = Reorder quantity
inv-field-shelf = Shelf location
inv-field-supplier = Preferred supplier
inv-field-on-hand = On hand
inv-field-photo = Photo
inv-photo-loading = Loading…
inv-photo-none = Drop a PNG or JPEG here
inv-photo-missing = Not on this PC yet
inv-barcode-internal = internal

## Items list jobs
inv-col-code = Code
inv-col-item = Item
inv-col-category = Category
inv-col-unit = Unit
inv-col-in-stock = In stock
inv-col-cost = Cost
inv-col-retail = Retail price
inv-items-labels-queued = Labels queued: { $count }

## Items list view
inv-chip-all = All
inv-chip-low = Low stock
inv-chip-out = Out of stock
inv-chip-inactive = Inactive
inv-items-search = Search code, name or barcode
inv-items-empty = No items match. Add an item or import a list.
inv-items-import = Import
inv-items-export = Export
inv-items-price-change = Price change
inv-items-deactivate = Deactivate
inv-items-select-first = Select items first

## Categories and brands screen
inv-col-items = Items
inv-col-stock-value = Stock value
inv-cats-empty = No categories yet
inv-col-brand = Brand
inv-brands-empty = No brands yet
inv-field-parent = Parent
inv-rename = Rename
inv-deactivate = Deactivate

## Inventory overview
inv-loading = Loading…
inv-overview-title = Inventory
inv-overview-subtitle = { $count } active items
inv-mv-sale = Sale
inv-mv-sale-return = Return
inv-mv-receipt = Received
inv-mv-supplier-return = Supplier return
inv-mv-adjustment = Adjustment
inv-mv-stock-take = Stock take
inv-mv-transfer-in = Transfer in
inv-mv-transfer-out = Transfer out
inv-mv-opening = Opening
inv-kpi-stock-value-note = { $count } items
inv-kpi-stock-value = Stock value (at cost)
inv-kpi-active-items = Active items
inv-kpi-low = Low stock
inv-kpi-low-note = Below minimum
inv-kpi-dead = Dead stock
inv-kpi-dead-note = { $count } items, 90+ days unsold
inv-kpi-out = Out of stock
inv-kpi-out-note = Active stock items at zero or below
att-inv-negative = { $count } items have negative stock
att-inv-duplicates = { $count } duplicate item codes or barcodes
att-inv-low = { $count } items below minimum stock
att-inv-expired = { $count } expired batches are still in stock
att-inv-expiring = { $count } batches expire within 30 days
att-inv-labels = { $count } labels waiting to print
att-inv-stocktake-due = Last full stock take was { $n } days ago
att-inv-stocktake-never = No full stock take has been done yet

## Stock adjustment posting and approval
inv-err-inexact-unit = That quantity cannot be expressed exactly in this unit

## Stock adjustment editor
inv-reason-damaged = Damaged
inv-reason-expired = Expired
inv-reason-lost-theft = Lost or stolen
inv-reason-found = Found
inv-reason-sample = Sample
inv-reason-own-use = Own use
inv-reason-other = Other
inv-adj-new = New adjustment
inv-field-note = Note
inv-adj-scan = Scan or search item
inv-adj-pick = Several items have this code. Which one?
inv-adj-on-hand = On hand { $qty }
inv-adj-total = Value { $value }
inv-adj-post = Post (F10)
inv-adj-not-found = No item matches that code
inv-adj-no-lines = Add at least one item
inv-adj-posted = Adjustment { $number } posted
inv-adj-posted-short = Adjustment { $number } posted; some items are now below zero

## Adjustments list and page
inv-col-adjustment = Adjustment
inv-col-date = Date
inv-col-reason = Reason
inv-col-qty = Qty
inv-col-by = By
inv-adj-empty = No adjustments yet

## Stock movements screen
inv-col-type = Type
inv-col-reference = Reference
inv-col-balance = Balance
inv-moves-empty = No stock movements in this period

## Label queue and label printing jobs
inv-label-tpl-38x25 = Thermal 38 × 25 mm
inv-label-tpl-50x30 = Thermal 50 × 30 mm (with unit price)
inv-label-tpl-a4-3x8 = A4 sheet, 3 × 8 labels
inv-label-tpl-a4-shelf = A4 shelf-edge, 2 × 8

## Label queue screen
inv-labels-printed = Labels sent to the printer
inv-col-barcode = Barcode
inv-col-price = Price
inv-col-labels = Labels
inv-labels-add = Add item to print
inv-labels-template = Template
inv-labels-set-copies = Set copies
inv-labels-preview = Print preview
inv-labels-clear = Clear
inv-labels-print = Print
inv-labels-empty-title = No labels waiting
inv-labels-empty = Labels queue here when you receive stock or change prices. Add items to print now.

## Low-stock list
inv-low-po = Create purchase orders
inv-low-empty = Nothing is below its minimum
inv-col-minimum = Minimum

## Item import screen
inv-imp-empty = Check the file to preview the first 200 rows
inv-imp-title = Import items
inv-imp-file = File (CSV, XLSX or ODS)
inv-imp-browse = Browse…
inv-imp-read = Read file
inv-imp-sheet = Sheet
inv-imp-header-row = Header row
inv-imp-counts = { $create } new · { $update } updates · { $unchanged } unchanged · { $errors } with errors
inv-imp-dry-run = Check file
inv-imp-error-report = Download error report
inv-imp-commit = Import
inv-imp-row = Row
inv-imp-status = Result
inv-imp-create = New
inv-imp-update = Update
inv-imp-unchanged = Unchanged
inv-imp-error = Error
inv-imp-done = Imported: { $created } new, { $updated } updated, { $skipped } skipped

## Item import check and commit
inv-imp-field-code = Code
inv-imp-field-name = Name
inv-imp-field-name-alt1 = Alt name 1
inv-imp-field-name-alt2 = Alt name 2
inv-imp-field-category = Category
inv-imp-field-brand = Brand
inv-imp-field-item-type = Item type
inv-imp-field-unit = Unit
inv-imp-field-tax-class = Tax class
inv-imp-field-retail-price = Retail price
inv-imp-field-cost = Cost
inv-imp-field-opening-qty = Opening qty
inv-imp-field-barcode = Barcode
inv-imp-field-min-qty = Minimum
inv-imp-field-max-qty = Maximum
inv-imp-field-reorder-qty = Reorder qty
inv-imp-field-supplier = Preferred supplier
inv-imp-field-shelf = Shelf location
inv-imp-field-active = Active
inv-imp-err-sheet = Choose a sheet
inv-imp-supplier-later = Preferred suppliers are skipped until Purchasing is set up
inv-imp-err-expired = This preview has expired — run the check again
inv-imp-err-barcode = Wrong barcode check digit
inv-imp-err-name = Name is required
inv-imp-err-unit = Unit not found
inv-imp-err-tax = Unknown tax class
inv-imp-err-type = Unknown item type
inv-imp-err-number = Not a valid number
inv-imp-err-negative = Cannot be negative
inv-imp-err-dup-code = This code appears earlier in the file

## Bulk price change screen
inv-pc-method-pct-up = Increase by %
inv-pc-method-pct-down = Decrease by %
inv-pc-method-amount-up = Increase by amount
inv-pc-method-amount-down = Decrease by amount
inv-pc-round-none = No rounding
inv-pc-round-nearest-1 = Nearest 1
inv-pc-round-nearest-5 = Nearest 5
inv-pc-round-nearest-10 = Nearest 10
inv-pc-round-nearest-50 = Nearest 50
inv-pc-round-nearest-100 = Nearest 100
inv-pc-round-end-99 = Ending in .99
inv-pc-empty = Preview the change to see the new prices
inv-pc-old = Old
inv-pc-new = New
inv-pc-old-margin = Old margin
inv-pc-new-margin = New margin
inv-pc-all-categories = All categories
inv-pc-err-value = Enter the change, e.g. 10 or 25.00
inv-pc-err-stale = The values changed since the preview. Preview again, then apply.
inv-pc-applied = Prices changed: { $count }
inv-pc-scope-selected = Selected items: { $count }
inv-pc-scope-filter = Items in the chosen category
inv-pc-title = Price change
inv-pc-method = Change
inv-pc-value = By
inv-pc-rounding = Rounding
inv-pc-preview = Preview
inv-pc-queue-labels = Queue shelf labels
inv-pc-apply = Apply

## Inventory page events and movement filter chips
inv-mv-chip-all = All
inv-mv-chip-sale = Sales
inv-mv-chip-received = Received
inv-mv-chip-return = Returns
inv-mv-chip-adjustment = Adjustments
inv-mv-chip-stock-take = Stock takes
inv-mv-chip-supplier-return = Supplier returns
inv-mv-chip-opening = Opening
inv-range-today = Today
inv-range-7d = 7 days
inv-range-30d = 30 days
inv-range-all = All

## Customer import page
inv-imp-skip = Not imported

## Item list checks
inv-chip-negative = Negative stock
inv-chip-duplicates = Possible duplicates
