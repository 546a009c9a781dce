#include "vilo-ui/flow_layout.h"

#include <algorithm>

#include <QWidget>

namespace vilo::ui {
namespace {

int min_width(const QLayoutItem* item) {
    return std::max(item->minimumSize().width(), 0);
}

int height_at(const QLayoutItem* item, int width) {
    return item->hasHeightForWidth() ? item->heightForWidth(width) : item->sizeHint().height();
}

// The line's width shared equally among its `n` items from `first`, each at least its minimum:
// an item whose share is below its minimum takes its minimum and the others share the rest
// (the leftover pixels going one each to the first items).
std::vector<int> share_line(const std::vector<QLayoutItem*>& items, std::size_t first, int n,
                            int line_width) {
    std::vector<int> widths(static_cast<std::size_t>(n), -1);
    for (bool changed = true; changed;) {
        changed = false;
        int free_width = line_width;
        int sharing = 0;
        for (int i = 0; i < n; ++i) {
            if (widths[static_cast<std::size_t>(i)] >= 0) {
                free_width -= widths[static_cast<std::size_t>(i)];
            } else {
                ++sharing;
            }
        }
        if (sharing == 0) {
            break;
        }
        free_width = std::max(free_width, 0);
        int index = 0;
        for (int i = 0; i < n; ++i) {
            auto& width = widths[static_cast<std::size_t>(i)];
            if (width >= 0) {
                continue;
            }
            const int share = free_width / sharing + (index++ < free_width % sharing ? 1 : 0);
            const int least = min_width(items[first + static_cast<std::size_t>(i)]);
            if (share < least) {
                width = least;
                changed = true;
                break;
            }
        }
        if (!changed) {
            index = 0;
            for (int i = 0; i < n; ++i) {
                auto& width = widths[static_cast<std::size_t>(i)];
                if (width < 0) {
                    width = free_width / sharing + (index++ < free_width % sharing ? 1 : 0);
                }
            }
        }
    }
    return widths;
}

}  // namespace

FlowLayout::FlowLayout(QWidget* parent, int gap) : QLayout(parent), gap_(gap) {
    setContentsMargins(0, 0, 0, 0);
}

FlowLayout::~FlowLayout() {
    for (auto* item : items_) {
        delete item;
    }
}

void FlowLayout::addItem(QLayoutItem* item) {
    items_.push_back(item);
}

QLayoutItem* FlowLayout::itemAt(int index) const {
    return index >= 0 && index < count() ? items_[static_cast<std::size_t>(index)] : nullptr;
}

QLayoutItem* FlowLayout::takeAt(int index) {
    if (index < 0 || index >= count()) {
        return nullptr;
    }
    auto* item = items_[static_cast<std::size_t>(index)];
    items_.erase(items_.begin() + index);
    return item;
}

int FlowLayout::heightForWidth(int width) const {
    return arrange(QRect(0, 0, width, 0), false);
}

QSize FlowLayout::minimumSize() const {
    // The height comes from heightForWidth at the width given; at the least width every item
    // would stand on its own line, which is no height to ask of a wide window.
    QSize least;
    for (const auto* item : items_) {
        least = least.expandedTo(item->minimumSize());
    }
    return least;
}

QSize FlowLayout::sizeHint() const {
    // Every item on one line at its minimum width.
    int width = 0;
    for (const auto* item : items_) {
        width += min_width(item) + (width > 0 ? gap_ : 0);
    }
    return QSize(width, heightForWidth(std::max(width, 1)));
}

void FlowLayout::setGeometry(const QRect& rect) {
    QLayout::setGeometry(rect);
    arrange(rect, true);
}

int FlowLayout::arrange(const QRect& rect, bool apply) const {
    std::vector<QLayoutItem*> visible;
    for (auto* item : items_) {
        if (!item->isEmpty()) {
            visible.push_back(item);
        }
    }
    const int width = rect.width();
    int y = rect.y();
    std::size_t first = 0;
    while (first < visible.size()) {
        // As many items as fit at their minimum widths; always at least one.
        std::size_t end = first + 1;
        int used = min_width(visible[first]);
        while (end < visible.size() && used + gap_ + min_width(visible[end]) <= width) {
            used += gap_ + min_width(visible[end]);
            ++end;
        }
        const int n = static_cast<int>(end - first);
        const auto widths = share_line(visible, first, n, width - gap_ * (n - 1));
        int line_height = 0;
        for (int i = 0; i < n; ++i) {
            line_height =
                std::max(line_height, height_at(visible[first + static_cast<std::size_t>(i)],
                                                widths[static_cast<std::size_t>(i)]));
        }
        if (apply) {
            int x = rect.x();
            for (int i = 0; i < n; ++i) {
                visible[first + static_cast<std::size_t>(i)]->setGeometry(
                    QRect(x, y, widths[static_cast<std::size_t>(i)], line_height));
                x += widths[static_cast<std::size_t>(i)] + gap_;
            }
        }
        y += line_height + gap_;
        first = end;
    }
    return visible.empty() ? 0 : y - gap_ - rect.y();
}

}  // namespace vilo::ui
