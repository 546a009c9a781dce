#include "vilo-ui/key_hints.h"

#include <array>
#include <optional>
#include <string>

#include "vilo-ui/strings.h"
#include "vilo-ui/style.h"

namespace vilo::ui {
namespace {

struct Hint {
    std::string_view key;
    std::optional<std::string_view> workspace;
};

constexpr std::array<Hint, 5> hints = {{
    {"hint-f1", std::nullopt},
    {"hint-f2", "pos"},
    {"hint-f3", std::nullopt},
    {"hint-f4", "sales"},
    {"hint-f7", "purchasing"},
}};

}  // namespace

QString status_key_hints(std::span<const QString> workspaces) {
    QStringList kept;
    for (const auto& hint : hints) {
        if (!hint.workspace || std::find(workspaces.begin(), workspaces.end(),
                                         to_qstring(*hint.workspace)) != workspaces.end()) {
            kept << ui_text(hint.key);
        }
    }
    return kept.join(QString::fromUtf8(" \u00B7 "));
}

QPushButton* hardware_row_button(const types::Id& id, const QString& prefix,
                                 std::string_view message_key, QWidget* parent) {
    auto* button = new QPushButton(parent);
    button->setObjectName(prefix + "-" + to_qstring(id.text()));
    button->setAutoDefault(false);
    keep_refreshed(button,
                   [button, key = std::string(message_key)] { button->setText(ui_text(key)); });
    return button;
}

}  // namespace vilo::ui
