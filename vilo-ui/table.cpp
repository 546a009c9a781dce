#include "vilo-ui/table.h"

#include <algorithm>
#include <cmath>

#include <QApplication>
#include <QEvent>
#include <QFontMetricsF>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStackedLayout>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

#include "vilo-types/fatal.h"
#include "vilo-ui/color.h"
#include "vilo-ui/fonts.h"
#include "vilo-ui/icons.h"
#include "vilo-ui/strings.h"
#include "vilo-ui/theme.h"
#include "vilo-ui/widgets.h"

namespace vilo::ui {
namespace {

constexpr int check_column_width = 40;
constexpr int cell_padding = 12;
// Rows within this many of the last loaded one ask for the next page when drawn.
constexpr std::size_t load_ahead = 20;

SortDirection direction_of(SortMarker marker) {
    switch (marker) {
        case SortMarker::Ascending:
            return SortDirection::Ascending;
        case SortMarker::Descending:
            return SortDirection::Descending;
        case SortMarker::None:
        case SortMarker::Default:
            break;
    }
    return SortDirection::Unsorted;
}

SortMarker next_marker(SortMarker marker) {
    switch (marker) {
        case SortMarker::Default:
            return SortMarker::Descending;
        case SortMarker::Descending:
            return SortMarker::Ascending;
        case SortMarker::Ascending:
            return SortMarker::Default;
        case SortMarker::None:
            break;
    }
    return SortMarker::None;
}

// Draws the cells by their kind, the centred check box of the check column, and tells the
// model which rows were drawn.
class CellDelegate final : public QStyledItemDelegate {
  public:
    CellDelegate(RowsModel* model, QObject* parent) : QStyledItemDelegate(parent), model_(model) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        model_->row_drawn(index.row());
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        const auto& palette = current_palette();
        // The selected row in accent-soft; the rest shows the surface behind it.
        const bool checkable = model_->is_check_column(index.column());
        if (opt.state & QStyle::State_Selected) {
            painter->fillRect(opt.rect, ui_color(palette.accent_soft));
        }
        painter->fillRect(QRect(opt.rect.left(), opt.rect.bottom(), opt.rect.width(), 1),
                          ui_color(palette.border));
        if (checkable) {
            paint_check(painter, option, index, palette);
            return;
        }
        paint_cell(painter, opt, index, palette);
    }

    bool editorEvent(QEvent* event, QAbstractItemModel*, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override {
        if (!model_->is_check_column(index.column())) {
            return false;
        }
        // The whole 40 px cell is the check box's target.
        if (event->type() == QEvent::MouseButtonRelease) {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() == Qt::LeftButton &&
                option.rect.contains(mouse->position().toPoint())) {
                model_->toggle_selected(index.row());
                return true;
            }
        }
        if (event->type() == QEvent::KeyPress &&
            static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space) {
            model_->toggle_selected(index.row());
            return true;
        }
        return event->type() == QEvent::MouseButtonDblClick;
    }

  private:
    // A 16 px rounded box in border_strong; ticked, filled with the accent and a white tick.
    static void paint_check(QPainter* painter, const QStyleOptionViewItem& option,
                            const QModelIndex& index, const Palette& palette) {
        constexpr int side = 16;
        const QRect box(option.rect.center().x() - side / 2 + 1,
                        option.rect.center().y() - side / 2 + 1, side, side);
        const bool ticked = index.data(Qt::CheckStateRole).toInt() == Qt::Checked;
        paint_box(*painter, QRectF(box),
                  {.fill = palette_color(ticked ? &Palette::accent : &Palette::surface),
                   .border = palette_color(ticked ? &Palette::accent : &Palette::border_strong),
                   .radius = 4},
                  palette);
        if (ticked) {
            painter->drawPixmap(
                box.adjusted(1, 1, -1, -1),
                icon("check", side - 2, 0xffffff, painter->device()->devicePixelRatioF()));
        }
    }

    static void paint_cell(QPainter* painter, const QStyleOptionViewItem& opt,
                           const QModelIndex& index, const Palette& palette) {
        const auto kind = static_cast<CellKind>(index.data(cell_kind_role).toInt());
        const auto extra = static_cast<std::uint8_t>(index.data(cell_extra_role).toInt());
        const auto text = index.data(Qt::DisplayRole).toString();
        const auto align = static_cast<Qt::Alignment>(index.data(Qt::TextAlignmentRole).toInt());
        const auto area = opt.rect.adjusted(cell_padding, 0, -cell_padding, 0);
        painter->save();
        if (kind == CellKind::Chip) {
            const auto size = tone_chip_size(text);
            const int width = std::min(size.width(), area.width());
            const int x = (align & Qt::AlignRight) ? area.right() + 1 - width : area.left();
            paint_tone_chip(*painter,
                            QRect(x, area.center().y() - size.height() / 2, width, size.height()),
                            tone_from_byte(extra), text);
            painter->restore();
            return;
        }
        // The view's own font, which follows the application font and so the scale.
        auto font = opt.font;
        if (kind == CellKind::Mono || (kind == CellKind::Strong && extra == 1)) {
            font.setFamily(to_qstring(mono_family));
        }
        if (kind == CellKind::Strong) {
            font.setWeight(QFont::DemiBold);
        }
        const std::uint32_t colour = kind == CellKind::Muted ? palette.text_muted : palette.text;
        painter->setFont(font);
        painter->setPen(ui_color(colour));
        const QFontMetrics metrics(font);
        painter->drawText(area, static_cast<int>(align | Qt::AlignVCenter),
                          metrics.elidedText(text, Qt::ElideRight, area.width()));
        painter->restore();
    }

    RowsModel* model_;
};

// The header draws our own sort marker: a small triangle, pointing down for descending and
// up for ascending, beside the title.
class SortHeader final : public QHeaderView {
  public:
    explicit SortHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {}

  protected:
    void paintSection(QPainter* painter, const QRect& rect, int section) const override {
        painter->save();
        QHeaderView::paintSection(painter, rect, section);
        painter->restore();
        const auto marker = static_cast<SortMarker>(
            model()->headerData(section, Qt::Horizontal, sort_marker_role).toInt());
        if (marker != SortMarker::Ascending && marker != SortMarker::Descending) {
            return;
        }
        const auto align = static_cast<Qt::Alignment>(
            model()->headerData(section, Qt::Horizontal, Qt::TextAlignmentRole).toInt());
        const double side = 8;
        const double x = (align & Qt::AlignRight) ? rect.left() + 6 : rect.right() - 6 - side;
        const double y = rect.center().y() - side / 4;
        QPolygonF triangle;
        if (marker == SortMarker::Descending) {
            triangle << QPointF(x, y) << QPointF(x + side, y)
                     << QPointF(x + side / 2, y + side / 2);
        } else {
            triangle << QPointF(x, y + side / 2) << QPointF(x + side, y + side / 2)
                     << QPointF(x + side / 2, y);
        }
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(Qt::NoPen);
        painter->setBrush(ui_color(current_palette().text));
        painter->drawPolygon(triangle);
        painter->restore();
    }
};

}  // namespace

std::size_t IdHash::operator()(const types::Id& id) const noexcept {
    const auto value = id.value();
    // The low 80 bits are random; folding the two halves keeps them spread.
    return std::hash<std::uint64_t>{}(static_cast<std::uint64_t>(value) ^
                                      static_cast<std::uint64_t>(value >> 64));
}

Rows new_table_rows(QString id, std::vector<ColumnDef> columns, QString empty_text) {
    return Rows{
        .id = std::move(id), .columns = std::move(columns), .empty_text = std::move(empty_text)};
}

RowsModel::RowsModel(Rows rows, QObject* parent)
    : QAbstractTableModel(parent), rows_(std::move(rows)) {
    reset_markers();
}

int RowsModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(loaded_.size());
}

int RowsModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0
                            : static_cast<int>(rows_.columns.size()) + (rows_.selectable ? 1 : 0);
}

QVariant RowsModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= static_cast<int>(loaded_.size())) {
        return {};
    }
    const auto& row = loaded_[static_cast<std::size_t>(index.row())];
    if (is_check_column(index.column())) {
        if (role == Qt::CheckStateRole) {
            return selected_.contains(row.id) ? Qt::Checked : Qt::Unchecked;
        }
        return {};
    }
    const auto column = static_cast<std::size_t>(data_column(index.column()));
    static const Cell empty;
    const auto& cell = column < row.cells.size() ? row.cells[column] : empty;
    switch (role) {
        case Qt::DisplayRole:
            return cell.text;
        case cell_kind_role:
            return static_cast<int>(cell.kind);
        case cell_extra_role:
            return static_cast<int>(cell.extra);
        case Qt::TextAlignmentRole:
            return static_cast<int>(rows_.columns[column].right_aligned ? Qt::AlignRight
                                                                        : Qt::AlignLeft) |
                   Qt::AlignVCenter;
        default:
            return {};
    }
}

QVariant RowsModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount()) {
        return {};
    }
    if (role == sort_marker_role) {
        return static_cast<int>(markers_[static_cast<std::size_t>(section)]);
    }
    if (is_check_column(section)) {
        return {};
    }
    const auto& column = rows_.columns[static_cast<std::size_t>(data_column(section))];
    if (role == Qt::DisplayRole) {
        return column.title;
    }
    if (role == Qt::TextAlignmentRole) {
        return static_cast<int>(column.right_aligned ? Qt::AlignRight : Qt::AlignLeft) |
               Qt::AlignVCenter;
    }
    return {};
}

Qt::ItemFlags RowsModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) {
        return Qt::NoItemFlags;
    }
    if (is_check_column(index.column())) {
        return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable;
    }
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

bool RowsModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || role != Qt::CheckStateRole || !is_check_column(index.column())) {
        return false;
    }
    const bool ticked = selected_.contains(loaded_[static_cast<std::size_t>(index.row())].id);
    if ((value.toInt() == Qt::Checked) != ticked) {
        toggle_selected(index.row());
    }
    return true;
}

void RowsModel::index_new_rows() const {
    for (; indexed_ < loaded_.size(); ++indexed_) {
        index_.emplace(loaded_[indexed_].id, indexed_);
    }
}

std::optional<int> RowsModel::row_of(const types::Id& id) const {
    index_new_rows();
    const auto found = index_.find(id);
    if (found == index_.end()) {
        return std::nullopt;
    }
    return static_cast<int>(found->second);
}

QString RowsModel::column_key(int column) const {
    if (column < 0 || column >= columnCount()) {
        types::fatal("table column out of range");
    }
    return is_check_column(column)
               ? QStringLiteral("sel")
               : rows_.columns[static_cast<std::size_t>(data_column(column))].key;
}

SortMarker RowsModel::marker(int column) const {
    if (column < 0 || column >= static_cast<int>(markers_.size())) {
        types::fatal("table column out of range");
    }
    return markers_[static_cast<std::size_t>(column)];
}

void RowsModel::replace_rows(std::vector<TableRow> rows, std::uint64_t total) {
    beginResetModel();
    loaded_.assign(std::make_move_iterator(rows.begin()), std::make_move_iterator(rows.end()));
    index_.clear();
    indexed_ = 0;
    index_new_rows();
    std::erase_if(selected_, [this](const types::Id& id) { return !index_.contains(id); });
    total_ = total;
    asked_at_.reset();
    endResetModel();
}

bool RowsModel::append_rows(std::size_t offset, std::vector<TableRow> rows, std::uint64_t total) {
    if (offset != loaded_.size()) {
        return false;
    }
    total_ = total;
    if (!rows.empty()) {
        const auto first = static_cast<int>(loaded_.size());
        beginInsertRows({}, first, first + static_cast<int>(rows.size()) - 1);
        // The new ids join the index when it is next asked.
        for (auto& row : rows) {
            loaded_.push_back(std::move(row));
        }
        endInsertRows();
    }
    return true;
}

void RowsModel::set_columns(std::vector<ColumnDef> columns) {
    beginResetModel();
    rows_.columns = std::move(columns);
    reset_markers();
    endResetModel();
}

void RowsModel::clear_selection() {
    selected_.clear();
    if (rows_.selectable && !loaded_.empty()) {
        emit dataChanged(index(0, 0), index(static_cast<int>(loaded_.size()) - 1, 0),
                         {Qt::CheckStateRole});
    }
}

void RowsModel::toggle_selected(int row) {
    const auto& id = loaded_[static_cast<std::size_t>(row)].id;
    if (!selected_.erase(id)) {
        selected_.insert(id);
    }
    emit dataChanged(index(row, 0), index(row, 0), {Qt::CheckStateRole});
    if (rows_.on_selection_change) {
        rows_.on_selection_change(selected_);
    }
}

void RowsModel::sort_click(int column) {
    if (!sortable_ || column < 0 || column >= static_cast<int>(markers_.size()) ||
        markers_[static_cast<std::size_t>(column)] == SortMarker::None) {
        return;
    }
    auto& clicked = markers_[static_cast<std::size_t>(column)];
    clicked = next_marker(clicked);
    for (auto& other : markers_) {
        if (&other != &clicked && other != SortMarker::None) {
            other = SortMarker::Default;
        }
    }
    emit headerDataChanged(Qt::Horizontal, 0, static_cast<int>(markers_.size()) - 1);
    if (is_check_column(column) || !rows_.on_sort) {
        return;
    }
    rows_.on_sort(column_key(column), direction_of(clicked));
}

void RowsModel::row_drawn(int row) {
    const auto loaded = loaded_.size();
    if (loaded >= total_ || row < 0) {
        return;
    }
    const auto threshold = loaded >= load_ahead ? loaded - load_ahead : 0;
    if (static_cast<std::size_t>(row) < threshold || asked_at_ == loaded) {
        return;
    }
    asked_at_ = loaded;
    // Never from inside the paint that noticed it: the screen may append at once.
    QMetaObject::invokeMethod(
        this,
        [this, loaded] {
            if (rows_.on_load_more) {
                rows_.on_load_more(loaded);
            }
        },
        Qt::QueuedConnection);
}

void RowsModel::reset_markers() {
    sortable_ = static_cast<bool>(rows_.on_sort);
    markers_.clear();
    if (rows_.selectable) {
        markers_.push_back(SortMarker::None);
    }
    for (const auto& column : rows_.columns) {
        SortMarker marker = column.sortable ? SortMarker::Default : SortMarker::None;
        if (column.initial_sort == SortDirection::Ascending) {
            marker = SortMarker::Ascending;
        } else if (column.initial_sort == SortDirection::Descending) {
            marker = SortMarker::Descending;
        }
        markers_.push_back(marker);
        sortable_ = sortable_ || marker != SortMarker::None;
    }
}

RowsTable::RowsTable(Rows rows, QWidget* parent)
    : Box({.fill = palette_color(&Palette::surface),
           .border = palette_color(&Palette::border),
           .radius = 8},
          parent) {
    const auto id = rows.id;
    const auto empty_text = rows.empty_text;
    model_ = new RowsModel(std::move(rows), this);
    view_ = new QTableView(this);
    view_->setObjectName(id);
    view_->setHorizontalHeader(new SortHeader(view_));
    view_->setModel(model_);
    view_->setItemDelegate(new CellDelegate(model_, view_));
    view_->setFrameShape(QFrame::NoFrame);
    view_->setShowGrid(false);
    view_->setSortingEnabled(false);
    view_->setSelectionBehavior(QAbstractItemView::SelectRows);
    view_->setSelectionMode(QAbstractItemView::SingleSelection);
    view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view_->setWordWrap(false);
    view_->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    view_->verticalHeader()->hide();
    view_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    auto* header = view_->horizontalHeader();
    header->setSortIndicatorShown(false);
    header->setHighlightSections(false);
    header->setStretchLastSection(false);
    header->setSectionsClickable(model_->sortable());
    connect(header, &QHeaderView::sectionClicked, model_, &RowsModel::sort_click);

    empty_ = new Text(empty_text, {.colour = palette_color(&Palette::text_muted)}, this);
    empty_->setObjectName(id + "-empty");
    empty_->setAlignment(Qt::AlignCenter);
    empty_->setWordWrap(true);

    // The pages lie inside the 1 px border.
    auto* frame = new QVBoxLayout(this);
    frame->setContentsMargins(1, 1, 1, 1);
    auto* pages = new QWidget(this);
    frame->addWidget(pages);
    stack_ = new QStackedLayout(pages);
    stack_->addWidget(view_);
    stack_->addWidget(empty_);
    apply_columns();
    restyle();
    show_rows_or_empty();
}

void RowsTable::set_rows(std::vector<TableRow> rows, std::uint64_t total) {
    const auto kept = current_id();
    model_->replace_rows(std::move(rows), total);
    if (kept) {
        if (const auto row = model_->row_of(*kept)) {
            view_->selectRow(*row);
        }
    }
    show_rows_or_empty();
}

bool RowsTable::append_rows(std::size_t offset, std::vector<TableRow> rows, std::uint64_t total) {
    const bool appended = model_->append_rows(offset, std::move(rows), total);
    show_rows_or_empty();
    return appended;
}

void RowsTable::set_columns(std::vector<ColumnDef> columns) {
    model_->set_columns(std::move(columns));
    view_->horizontalHeader()->setSectionsClickable(model_->sortable());
    apply_columns();
}

void RowsTable::clear_selection() {
    model_->clear_selection();
}

std::optional<types::Id> RowsTable::current_id() const {
    const auto current = view_->selectionModel()->currentIndex();
    if (!current.isValid() || !view_->selectionModel()->isRowSelected(current.row(), {})) {
        return std::nullopt;
    }
    return model_->row(static_cast<std::size_t>(current.row())).id;
}

bool RowsTable::event(QEvent* event) {
    if (event->type() == appearance_change_event()) {
        restyle();
    }
    return Box::event(event);
}

void RowsTable::show_rows_or_empty() {
    stack_->setCurrentWidget(model_->loaded() == 0 ? static_cast<QWidget*>(empty_) : view_);
}

void RowsTable::apply_columns() {
    const auto& columns = model_->rows().columns;
    int section = 0;
    if (model_->rows().selectable) {
        view_->setColumnWidth(section++, check_column_width);
    }
    for (const auto& column : columns) {
        view_->setColumnWidth(section++, static_cast<int>(std::lround(column.width)));
    }
}

void RowsTable::restyle() {
    const auto& palette = current_palette();
    const QFontMetricsF metrics(QApplication::font());
    view_->verticalHeader()->setDefaultSectionSize(
        std::max(36, static_cast<int>(std::ceil(metrics.height())) + 16));
    auto* header = view_->horizontalHeader();
    header->setFont(text_font({.px = 13, .weight = 500}));
    header->setStyleSheet(
        QString("QHeaderView { background: %1; border: none; border-bottom: 1px solid %3; }"
                "QHeaderView::section { background: %1; color: %2; border: none;"
                " padding: 0 %4px; }")
            .arg(ui_color(palette.surface_alt).name(), ui_color(palette.text_muted).name(),
                 ui_color(palette.border).name())
            .arg(cell_padding));
    header->setMinimumHeight(
        std::max(34, static_cast<int>(std::ceil(QFontMetricsF(header->font()).height())) + 14));
}

RowsTable* mount_table(Rows rows, QWidget* parent) {
    return new RowsTable(std::move(rows), parent);
}

}  // namespace vilo::ui
