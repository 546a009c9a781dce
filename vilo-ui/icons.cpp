#include "vilo-ui/icons.h"

#include <cmath>

#include <QGuiApplication>
#include <QPainter>
#include <QPixmapCache>
#include <QScreen>
#include <QSvgRenderer>

#include "vilo-ui/assets.h"
#include "vilo-ui/color.h"
#include "vilo-ui/strings.h"

namespace vilo::ui {
namespace {

QPixmap draw_asset(const QString& path, int size, std::uint32_t rgb, qreal pixel_ratio) {
    const auto key = QString("vilo-icon|%1|%2|%3|%4").arg(path).arg(size).arg(rgb).arg(pixel_ratio);
    QPixmap picture;
    if (QPixmapCache::find(key, &picture)) {
        return picture;
    }
    static const AppAssets assets;
    const auto loaded = assets.load(path);
    if (!loaded || !loaded->has_value()) {
        return {};
    }
    auto document = **loaded;
    const auto colour = " color=\"" + ui_color(rgb).name().toLatin1() + "\"";
    document.insert(static_cast<qsizetype>(std::string_view("<svg").size()), colour);
    QSvgRenderer renderer(document);
    const int pixels = static_cast<int>(std::ceil(size * pixel_ratio));
    picture = QPixmap(pixels, pixels);
    picture.fill(Qt::transparent);
    {
        QPainter painter(&picture);
        painter.setRenderHint(QPainter::Antialiasing);
        renderer.render(&painter, QRectF(0, 0, pixels, pixels));
    }
    picture.setDevicePixelRatio(pixel_ratio);
    QPixmapCache::insert(key, picture);
    return picture;
}

}  // namespace

qreal screen_pixel_ratio() {
    const auto* screen = QGuiApplication::primaryScreen();
    return screen != nullptr ? screen->devicePixelRatio() : 1.0;
}

QPixmap icon(std::string_view name, int size, std::uint32_t rgb, qreal pixel_ratio) {
    return draw_asset("icons/" + to_qstring(name) + ".svg", size, rgb, pixel_ratio);
}

QPixmap workspace_icon(const WorkspaceDef& workspace, int size, qreal pixel_ratio) {
    return draw_asset("icons/ws-" + to_qstring(workspace.key) + ".svg", size, workspace.accent,
                      pixel_ratio);
}

}  // namespace vilo::ui
