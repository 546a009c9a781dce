#include "vilo-ui/assets.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "vilo-ui/strings.h"
#include "vilo-ui/workspaces.h"

namespace vilo::ui {
namespace {

const QString resource_root = QStringLiteral(":/vilo/");

// The path data of an icon asset path, or none.
std::optional<std::string_view> icon_data(const QString& path) {
    if (path.size() < 10 || !path.startsWith("icons/") || !path.endsWith(".svg")) {
        return std::nullopt;
    }
    const auto name = path.mid(6, path.size() - 10);
    if (name == "home") {
        return home_icon_path;
    }
    for (const auto& workspace : workspaces()) {
        if (name == "ws-" + to_qstring(workspace.key)) {
            return workspace.icon_path;
        }
    }
    for (const auto& icon : icon_paths()) {
        if (name == to_qstring(icon.name)) {
            return icon.path;
        }
    }
    return std::nullopt;
}

QStringList program_icon_paths() {
    QStringList paths{"icons/home.svg"};
    for (const auto& workspace : workspaces()) {
        paths << "icons/ws-" + to_qstring(workspace.key) + ".svg";
    }
    for (const auto& icon : icon_paths()) {
        paths << "icons/" + to_qstring(icon.name) + ".svg";
    }
    return paths;
}

}  // namespace

AssetLoad ResourceAssets::load(const QString& path) const {
    QFile file(resource_root + path);
    if (path.isEmpty() || !QFileInfo(file).isFile() || !file.open(QIODevice::ReadOnly)) {
        return std::unexpected(AssetError{"no asset at " + path});
    }
    return file.readAll();
}

std::expected<QStringList, AssetError> ResourceAssets::list(const QString& path) const {
    const QDir folder(resource_root + path);
    if (!folder.exists()) {
        return std::unexpected(AssetError{"no asset folder at " + path});
    }
    QStringList paths;
    const auto base = path.isEmpty() || path.endsWith('/') ? path : path + "/";
    for (const auto& name : folder.entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name)) {
        paths << base + name;
    }
    return paths;
}

AppAssets::AppAssets(std::shared_ptr<const AssetSource> fallback)
    : fallback_(std::move(fallback)) {}

AssetLoad AppAssets::load(const QString& path) const {
    if (path.isEmpty()) {
        return std::optional<QByteArray>{};
    }
    if (const auto data = icon_data(path)) {
        return icon_document(*data);
    }
    return fallback_->load(path);
}

QStringList AppAssets::list(const QString& path) const {
    QStringList paths;
    if (QStringLiteral("icons/").startsWith(path) || path.startsWith("icons")) {
        paths = program_icon_paths();
    }
    if (auto more = fallback_->list(path)) {
        paths << *more;
    }
    return paths;
}

QByteArray icon_document(std::string_view path_data) {
    QByteArray document(
        R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24" fill="none" )"
        R"(stroke="currentColor" stroke-width="1.8" stroke-linecap="round" )"
        R"(stroke-linejoin="round"><path d=")");
    document.append(path_data.data(), static_cast<qsizetype>(path_data.size()));
    document.append(R"("/></svg>)");
    return document;
}

}  // namespace vilo::ui
