// The workspace table, its menus, the asset source and the drawn icons.
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QPixmap>

#include <map>

#include <gtest/gtest.h>

#include "ui_test_support.h"
#include "vilo-ui/assets.h"
#include "vilo-ui/color.h"
#include "vilo-ui/icons.h"
#include "vilo-ui/strings.h"
#include "vilo-ui/workspaces.h"

namespace vilo::ui {
namespace {

TEST(Workspaces, FindsAWorkspaceByItsExactKey) {
    const std::vector<std::pair<std::string_view, std::string_view>> found = {
        {"pos", "pos"}, {"admin", "admin"}, {"purchasing", "purchasing"}};
    for (const auto& [name, key] : found) {
        ASSERT_NE(workspace_by_name(name), nullptr) << name;
        EXPECT_EQ(workspace_by_name(name)->key, key);
    }
    EXPECT_EQ(workspace_by_name("pos"), &workspaces()[0]);
    for (const auto* name : {"POS", " pos", "pos ", "", "home", "Admin"}) {
        EXPECT_EQ(workspace_by_name(name), nullptr) << name;
    }
}

TEST(Workspaces, TheNineInTileOrderWithTheirKeysColoursAndMenus) {
    const std::vector<std::string_view> keys = {"pos",        "sales",     "purchasing",
                                                "inventory",  "customers", "cash",
                                                "accounting", "reports",   "admin"};
    ASSERT_EQ(workspaces().size(), keys.size());
    std::vector<std::string_view> not_ready;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const auto& workspace = workspaces()[i];
        EXPECT_EQ(workspace.key, keys[i]);
        EXPECT_EQ(workspace.title_key, "ws-" + std::string(keys[i]));
        EXPECT_EQ(workspace.desc_key, "ws-" + std::string(keys[i]) + "-desc");
        EXPECT_NE(ui_text(workspace.title_key), to_qstring(workspace.title_key));
        ASSERT_FALSE(workspace.menu.empty());
        EXPECT_EQ(workspace.menu[0].id, "menu-overview");
        for (const auto& entry : workspace.menu) {
            EXPECT_EQ(entry.id, entry.label_key);
            EXPECT_NE(ui_text(entry.label_key), to_qstring(entry.label_key)) << entry.label_key;
            if (!entry.ready) {
                not_ready.push_back(entry.id);
            }
        }
    }
    EXPECT_EQ(workspaces()[0].fkey, "F2");
    EXPECT_EQ(workspaces()[1].fkey, "F4");
    EXPECT_EQ(workspaces()[2].fkey, "F7");
    EXPECT_EQ(workspaces()[3].fkey, std::nullopt);
    EXPECT_EQ(workspaces()[2].accent, 0x7a4a0cu);
    EXPECT_EQ(workspaces()[4].tint, 0xf5e3eeu);
    EXPECT_EQ(workspace_by_name("admin")->menu.size(), 11u);
    EXPECT_EQ(workspace_by_name("admin")->menu.back().id, "menu-admin-updates");
    EXPECT_EQ(workspace_by_name("pos")->menu.size(), 7u);
    EXPECT_EQ(not_ready,
              (std::vector<std::string_view>{"menu-purchasing-orders", "menu-inventory-stocktake",
                                             "menu-customers-statements",
                                             "menu-customers-reminders", "menu-accounting-journal",
                                             "menu-accounting-bs", "menu-accounting-export"}));
}

// A fallback that answers from a fixed list and counts what it is asked.
class FakeAssets final : public AssetSource {
  public:
    mutable std::vector<QString> loads;
    bool list_fails = false;

    AssetLoad load(const QString& path) const override {
        loads.push_back(path);
        if (path == "images/logo.png") {
            return QByteArray("png");
        }
        if (path == "images/none.png") {
            return std::optional<QByteArray>{};
        }
        return std::unexpected(AssetError{"not here: " + path});
    }
    std::expected<QStringList, AssetError> list(const QString& path) const override {
        if (list_fails) {
            return std::unexpected(AssetError{"broken"});
        }
        return QStringList{"lib:" + path};
    }
};

TEST(AppAssets, ServesTheProgramsIconsAndHandsEverythingElseOn) {
    auto fake = std::make_shared<FakeAssets>();
    const AppAssets assets(fake);
    // The empty path: no asset, and the fallback is not asked.
    const auto empty = assets.load("");
    ASSERT_TRUE(empty.has_value());
    EXPECT_FALSE(empty->has_value());
    EXPECT_TRUE(fake->loads.empty());

    const auto accounting = assets.load("icons/ws-accounting.svg");
    ASSERT_TRUE(accounting.has_value() && accounting->has_value());
    EXPECT_EQ(
        **accounting,
        QByteArray(R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24" )"
                   R"(fill="none" stroke="currentColor" stroke-width="1.8" )"
                   R"(stroke-linecap="round" stroke-linejoin="round"><path d="M5 4h11a3 3 )"
                   R"(0 0 1 3 3v14H8a3 3 0 0 1-3-3z M5 18a3 3 0 0 1 3-3h11 M9 8h6"/></svg>)"));
    EXPECT_EQ(**assets.load("icons/home.svg"), icon_document(home_icon_path));
    EXPECT_EQ(**assets.load("icons/chevron-right.svg"), icon_document("M9 6l6 6-6 6"));
    EXPECT_TRUE(fake->loads.empty());

    struct Passed {
        QString path;
        bool ok;
        bool has_asset;
    };
    const std::vector<Passed> passed = {
        {"icons/x.png", false, false},    {"icons/ws-kitchen.svg", false, false},
        {"icons/Home.svg", false, false}, {"icons/.svg", false, false},
        {"images/logo.png", true, true},  {"images/none.png", true, false},
        {"ICONS/home.svg", false, false},
    };
    for (const auto& p : passed) {
        const auto loaded = assets.load(p.path);
        EXPECT_EQ(loaded.has_value(), p.ok) << p.path.toStdString();
        if (loaded) {
            EXPECT_EQ(loaded->has_value(), p.has_asset) << p.path.toStdString();
        }
        ASSERT_FALSE(fake->loads.empty());
        EXPECT_EQ(fake->loads.back(), p.path);
    }
    EXPECT_EQ(fake->loads.size(), passed.size());
}

TEST(AppAssets, ListsTheSeventeenIconsFirstForAnyPrefixOfIcons) {
    auto fake = std::make_shared<FakeAssets>();
    const AppAssets assets(fake);
    const auto expected_icons = [] {
        QStringList paths{"icons/home.svg"};
        for (const auto* key : {"pos", "sales", "purchasing", "inventory", "customers", "cash",
                                "accounting", "reports", "admin"}) {
            paths << QString("icons/ws-%1.svg").arg(key);
        }
        for (const auto* name :
             {"lock", "wifi", "wifi-off", "monitor", "check", "close", "chevron-right"}) {
            paths << QString("icons/%1.svg").arg(name);
        }
        return paths;
    }();
    ASSERT_EQ(expected_icons.size(), 17);
    for (const QString path : {"", "ic", "icons", "icons/", "icons/ws-", "icons/zzz"}) {
        const auto listed = assets.list(path);
        ASSERT_EQ(listed.size(), 18) << path.toStdString();
        EXPECT_EQ(listed.mid(0, 17), expected_icons);
        EXPECT_EQ(listed.front(), "icons/home.svg");
        EXPECT_EQ(listed[16], "icons/chevron-right.svg");
        EXPECT_EQ(listed.back(), "lib:" + path);
    }
    EXPECT_EQ(assets.list("images"), QStringList{"lib:images"});
    EXPECT_EQ(assets.list("i"), expected_icons + QStringList{"lib:i"});
    fake->list_fails = true;
    EXPECT_EQ(assets.list("icons"), expected_icons);
    EXPECT_TRUE(assets.list("images").isEmpty());
}

TEST(AppAssets, TheLibrarysOwnResourcesAreTheFallback) {
    const AppAssets assets;
    const auto licence = assets.load("fonts/OFL.txt");
    ASSERT_TRUE(licence.has_value() && licence->has_value());
    EXPECT_TRUE((*licence)->contains("SIL OPEN FONT LICENSE"));
    const auto missing = assets.load("icons/x.png");
    ASSERT_FALSE(missing.has_value());
    EXPECT_EQ(missing.error().message, "no asset at icons/x.png");
    EXPECT_TRUE(assets.list("fonts").contains("fonts/OFL.txt"));
    EXPECT_EQ(assets.list("icons").size(), 17);
}

// The colour that covers most of the drawn (non-transparent) pixels.
QColor stroke_colour(const QImage& image) {
    std::map<QRgb, int> counts;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const auto pixel = image.pixel(x, y);
            if (qAlpha(pixel) == 255) {
                ++counts[pixel];
            }
        }
    }
    QRgb best = 0;
    int most = 0;
    for (const auto& [pixel, count] : counts) {
        if (count > most) {
            most = count;
            best = pixel;
        }
    }
    return QColor::fromRgba(best);
}

TEST(Icons, AreDrawnInTheirColourAtThePixelRatioAndKept) {
    struct Case {
        std::string_view name;
        int size;
        std::uint32_t rgb;
        qreal ratio;
    };
    const std::vector<Case> cases = {{"check", 16, 0x3e4642, 1.0},
                                     {"close", 14, 0xb3261e, 1.0},
                                     {"lock", 14, 0x2fa48f, 2.0},
                                     {"home", 24, 0xffffff, 1.5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto picture = icon(c.name, c.size, c.rgb, c.ratio);
        ASSERT_FALSE(picture.isNull());
        EXPECT_EQ(picture.deviceIndependentSize(), QSizeF(c.size, c.size));
        EXPECT_EQ(picture.width(), static_cast<int>(std::ceil(c.size * c.ratio)));
        EXPECT_EQ(stroke_colour(picture.toImage()), test::rgb(c.rgb));
        EXPECT_EQ(icon(c.name, c.size, c.rgb, c.ratio).cacheKey(), picture.cacheKey());
    }
    EXPECT_TRUE(icon("no-such-icon", 16, 0, 1.0).isNull());
    const auto& cash = *workspace_by_name("cash");
    const auto tile_icon = workspace_icon(cash, 24, 1.0);
    EXPECT_EQ(stroke_colour(tile_icon.toImage()), test::rgb(cash.accent));
    // A strip of every icon, for the eye.
    QPixmap strip(24 * 17, 24);
    strip.fill(Qt::white);
    {
        QPainter painter(&strip);
        int x = 0;
        painter.drawPixmap(x, 0, icon("home", 24, 0x1a1d1b, 1.0));
        for (const auto& workspace : workspaces()) {
            painter.drawPixmap(x += 24, 0, workspace_icon(workspace, 24, 1.0));
        }
        for (const auto& named : icon_paths()) {
            painter.drawPixmap(x += 24, 0, icon(named.name, 24, 0x1a1d1b, 1.0));
        }
    }
    ASSERT_TRUE(QDir().mkpath(test::screenshot_dir()));
    EXPECT_TRUE(strip.save(test::screenshot_dir() + "/icons.png"));
}

TEST(Icons, HslOfWhiteHasFullLightnessAndNoSaturation) {
    const auto white = rgb_to_hsl(0xffffff);
    EXPECT_EQ(white.lightness, 1.0);
    EXPECT_EQ(white.saturation, 0.0);
    const auto grey = rgb_to_hsl(0x3e4642);
    EXPECT_EQ(ui_color(0x3e4642).rgb() & 0xffffff, 0x3e4642u);
    EXPECT_NEAR(grey.lightness, (0x46 + 0x3e) / 510.0, 1e-12);
}

}  // namespace
}  // namespace vilo::ui
