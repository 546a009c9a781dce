// The program's asset source: its icons as SVG documents, and every other path handed on to
// the toolkit's own assets, the Qt resources compiled into this library (":/vilo/").
//
// An icon path ("icons/home.svg", "icons/ws-<key>.svg", "icons/<name>.svg") is answered with
// the icon's document, built anew on each load; an empty path answers "no asset" without
// asking anyone; any other path (other folders, extensions, unknown names, any difference of
// case) goes to the fallback unchanged, whose answer is returned as it is.
#pragma once

#include <expected>
#include <memory>
#include <optional>
#include <string_view>

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace vilo::ui {

struct AssetError {
    QString message;
};

// An asset's bytes, or none when the source holds nothing at the path, or an error.
using AssetLoad = std::expected<std::optional<QByteArray>, AssetError>;

class AssetSource {
  public:
    virtual ~AssetSource() = default;
    virtual AssetLoad load(const QString& path) const = 0;
    virtual std::expected<QStringList, AssetError> list(const QString& path) const = 0;
};

// The Qt resources of this library: "fonts/OFL.txt" is ":/vilo/fonts/OFL.txt". A path with
// no resource is an error; `list` gives the entries of a resource folder.
class ResourceAssets final : public AssetSource {
  public:
    AssetLoad load(const QString& path) const override;
    std::expected<QStringList, AssetError> list(const QString& path) const override;
};

class AppAssets {
  public:
    explicit AppAssets(
        std::shared_ptr<const AssetSource> fallback = std::make_shared<ResourceAssets>());

    AssetLoad load(const QString& path) const;
    // The program's 17 icon paths (home, the nine workspaces in table order, the seven
    // general icons) when `path` is a prefix of "icons/" or begins with "icons", then the
    // fallback's list for `path`; a failing fallback adds nothing. Never fails.
    QStringList list(const QString& path) const;

  private:
    std::shared_ptr<const AssetSource> fallback_;
};

// The SVG document of an icon: a 24 x 24 view box, no fill, a round 1.8 stroke in
// currentColor, and one path with the given data.
QByteArray icon_document(std::string_view path_data);

}  // namespace vilo::ui
