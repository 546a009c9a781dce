// List tables: the `Rows` model of every list screen in a `QTableView`.
//
// A screen describes its columns, the empty text and its callbacks, mounts the table once and
// then hands it each page of rows its store job returns. The table never reorders rows itself:
// a header click steps that column's sort marker default -> descending -> ascending -> default,
// sets every other sortable column back to default and asks the screen (`on_sort`) to load
// again in the new order. The optional leading check-box column ("sel", 40 px) ticks rows by
// `Id`, and the row the user has selected is kept by `Id` across reloads.
//
// Rows are loaded page by page: when a row within 20 of the last loaded one is drawn and more
// exist, the table asks once for the page at that offset (the rows loaded) and takes a page
// only when it starts exactly there, so a page that arrives twice or late is never appended.
// An index of row ids keeps appending and selection checks independent of the rows loaded.
//
// Cells are found by model index; the view is named after the table's id and the empty state
// is a centred label named "<id>-empty". UI thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <set>
#include <unordered_map>
#include <vector>

#include <QAbstractTableModel>
#include <QString>

#include "vilo-types/id.h"
#include "vilo-ui/style.h"

class QStackedLayout;
class QTableView;

namespace vilo::ui {

enum class SortDirection : std::uint8_t { Ascending = 0, Descending = 1, Unsorted = 2 };

enum class CellKind : std::uint8_t {
    Text,    // normal text
    Mono,    // monospace text
    Chip,    // a tone chip; `extra` is the tone number
    Muted,   // text in text_muted
    Strong,  // weight 600; monospace when `extra` is 1
};

struct Cell {
    CellKind kind = CellKind::Text;
    std::uint8_t extra = 0;
    QString text;
};

struct TableRow {
    types::Id id;
    std::vector<Cell> cells;  // one per data column; missing cells are empty text
};

struct ColumnDef {
    QString key;  // handed to `on_sort`
    QString title;
    float width = 120;
    SortDirection initial_sort = SortDirection::Unsorted;
    bool right_aligned = false;
    bool sortable = false;
};

using IdSet = std::set<types::Id>;

// What a screen sets up before mounting its table.
struct Rows {
    QString id;  // unique in the window
    std::vector<ColumnDef> columns;
    QString empty_text;
    bool selectable = false;  // the leading check-box column
    std::function<void(const QString& key, SortDirection direction)> on_sort;
    std::function<void(std::size_t loaded)> on_load_more;
    std::function<void(const IdSet& selected)> on_selection_change;
};

Rows new_table_rows(QString id, std::vector<ColumnDef> columns, QString empty_text);

// The roles through which the delegate reads a cell's kind and its extra byte, and the header
// its sort marker.
inline constexpr int cell_kind_role = Qt::UserRole + 1;
inline constexpr int cell_extra_role = Qt::UserRole + 2;
inline constexpr int sort_marker_role = Qt::UserRole + 3;

// A column's sort marker; None for a column that cannot be sorted.
enum class SortMarker : std::uint8_t { None, Default, Ascending, Descending };

struct IdHash {
    std::size_t operator()(const types::Id& id) const noexcept;
};

class RowsModel : public QAbstractTableModel {
  public:
    explicit RowsModel(Rows rows, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

    const Rows& rows() const { return rows_; }
    std::size_t loaded() const { return loaded_.size(); }
    std::uint64_t total() const { return total_; }
    const IdSet& selected() const { return selected_; }
    const TableRow& row(std::size_t index) const { return loaded_[index]; }
    // The row of `id`, or none.
    std::optional<int> row_of(const types::Id& id) const;
    bool sortable() const { return sortable_; }
    SortMarker marker(int column) const;
    bool is_check_column(int column) const { return rows_.selectable && column == 0; }
    // The key of table column `column`: "sel" for the check-box column.
    QString column_key(int column) const;

    void replace_rows(std::vector<TableRow> rows, std::uint64_t total);
    // Appends only a page that starts at the rows loaded; answers whether it did.
    bool append_rows(std::size_t offset, std::vector<TableRow> rows, std::uint64_t total);
    void set_columns(std::vector<ColumnDef> columns);
    void clear_selection();
    void toggle_selected(int row);
    // A header click on table column `column`.
    void sort_click(int column);
    // The view drew row `row`: asks for the next page when it is near the end.
    void row_drawn(int row);

  private:
    void reset_markers();
    void index_new_rows() const;
    int data_column(int column) const { return column - (rows_.selectable ? 1 : 0); }

    Rows rows_;
    std::deque<TableRow> loaded_;
    // The rows below `indexed_` by id; appended rows join it when it is next asked.
    mutable std::unordered_map<types::Id, std::size_t, IdHash> index_;
    mutable std::size_t indexed_ = 0;
    IdSet selected_;
    std::uint64_t total_ = 0;
    std::vector<SortMarker> markers_;
    bool sortable_ = false;
    std::optional<std::size_t> asked_at_;
};

class RowsTable : public Box {
  public:
    explicit RowsTable(Rows rows, QWidget* parent = nullptr);

    // Replaces the rows; ticked rows that are gone are dropped without a callback, and the
    // selected row stays selected when it is still there.
    void set_rows(std::vector<TableRow> rows, std::uint64_t total);
    // Appends a page that starts at `offset`; a page for any other offset is ignored.
    bool append_rows(std::size_t offset, std::vector<TableRow> rows, std::uint64_t total);
    void set_columns(std::vector<ColumnDef> columns);
    // Unticks every row without calling `on_selection_change`.
    void clear_selection();

    const IdSet& selected() const { return model_->selected(); }
    std::optional<types::Id> current_id() const;
    RowsModel* model() const { return model_; }
    QTableView* view() const { return view_; }

  protected:
    bool event(QEvent* event) override;

  private:
    void show_rows_or_empty();
    void apply_columns();
    void restyle();

    RowsModel* model_;
    QTableView* view_;
    Text* empty_;
    QStackedLayout* stack_;
};

RowsTable* mount_table(Rows rows, QWidget* parent = nullptr);

}  // namespace vilo::ui
