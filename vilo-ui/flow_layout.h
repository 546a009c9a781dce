// A layout that lays its items left to right and wraps onto further lines, as a wrapping flex
// row whose items grow from nothing: a line takes as many items as fit at their minimum widths
// with the gaps between them, then the line's items share its whole width equally and take the
// height of its tallest item.
#pragma once

#include <vector>

#include <QLayout>

namespace vilo::ui {

class FlowLayout final : public QLayout {
  public:
    explicit FlowLayout(QWidget* parent = nullptr, int gap = 12);
    ~FlowLayout() override;

    void addItem(QLayoutItem* item) override;
    int count() const override { return static_cast<int>(items_.size()); }
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;

    Qt::Orientations expandingDirections() const override { return Qt::Horizontal; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize minimumSize() const override;
    QSize sizeHint() const override;
    void setGeometry(const QRect& rect) override;

  private:
    // Lays the items out in `rect` (when `apply`) and answers the height they take.
    int arrange(const QRect& rect, bool apply) const;

    std::vector<QLayoutItem*> items_;
    int gap_;
};

}  // namespace vilo::ui
