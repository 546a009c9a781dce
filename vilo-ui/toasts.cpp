#include "vilo-ui/toasts.h"

#include <algorithm>

#include <QEvent>
#include <QFontMetrics>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>

#include "vilo-ui/root_layer.h"
#include "vilo-ui/style.h"
#include "vilo-ui/theme.h"

namespace vilo::ui {
namespace {

class ToastLabel final : public Text {
  public:
    ToastLabel(const QString& text, QWidget* parent)
        : Text(text, {.px = 13, .colour = palette_color(&Palette::chrome_text)}, parent) {
        setContentsMargins(14, 10, 14, 10);
        setWordWrap(true);
        fit();
    }

  protected:
    void paintEvent(QPaintEvent* event) override {
        {
            QPainter painter(this);
            paint_box(painter, QRectF(rect()),
                      {.fill = palette_color(&Palette::chrome), .radius = 8}, current_palette());
        }
        Text::paintEvent(event);
    }

    bool event(QEvent* event) override {
        const bool handled = Text::event(event);
        if (is_refresh_event(event)) {
            fit();
        }
        return handled;
    }

  private:
    // The text's own width up to 420 px, and the height that width needs: a long notice wraps
    // onto more lines and is never cut off.
    void fit() {
        const auto margins = contentsMargins();
        const int natural =
            QFontMetrics(font()).horizontalAdvance(text()) + margins.left() + margins.right() + 1;
        const int width = std::min(natural, 420);
        setFixedSize(width, heightForWidth(width));
    }
};

}  // namespace

ToastLayer::ToastLayer(QWidget* window, int lifetime) : QWidget(window), lifetime_(lifetime) {
    setObjectName("toasts");
    setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(8);
    column->addStretch();
    setGeometry(window->rect());
    window->installEventFilter(this);
    raise();
    show();
}

ToastLayer* ToastLayer::of(const QWidget* widget) {
    return root_layer_object<ToastLayer>(widget);
}

int ToastLayer::show_toast(const QString& text) {
    const int id = next_id_++;
    auto* label = new ToastLabel(text, this);
    label->setObjectName(QString("toast-%1").arg(id));
    static_cast<QVBoxLayout*>(layout())->addWidget(label, 0, Qt::AlignRight);
    label->show();
    raise();
    QTimer::singleShot(lifetime_, label, [label] { label->deleteLater(); });
    return id;
}

QLabel* ToastLayer::toast(int id) const {
    return findChild<QLabel*>(QString("toast-%1").arg(id), Qt::FindDirectChildrenOnly);
}

bool ToastLayer::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parent() && event->type() == QEvent::Resize) {
        setGeometry(parentWidget()->rect());
        raise();
    }
    return false;
}

int show_toast(const QWidget* widget, const QString& text) {
    auto* layer = ToastLayer::of(widget);
    return layer != nullptr ? layer->show_toast(text) : 0;
}

}  // namespace vilo::ui
