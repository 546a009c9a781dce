// The frame of every screen that edits one record: the page header with Cancel and Save (and
// the "Inactive" chip), a notice of the screen's own, the conflict banner with Reload and,
// where allowed, Overwrite, the error banner, the tab strip and the selected tab's content.
//
// The form keeps no record state: the screen builds it once and hands it a `RecordFormState`
// whenever its own state changes; every click goes straight to the state's callbacks. Paddings,
// gaps and borders are fixed pixels; text sizes follow the font scale.
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include <QAbstractButton>
#include <QPointer>
#include <QPushButton>
#include <QString>
#include <QWidget>

#include "vilo-ui/chips.h"
#include "vilo-ui/page.h"
#include "vilo-ui/style.h"
#include "vilo-ui/widgets.h"

namespace vilo::ui {

struct FormTab {
    QString key;  // the tab is named "form-tab-" + key
    QString label;
};

struct FormConflict {
    QString message;
    bool can_overwrite = false;
};

struct RecordFormState {
    QString eyebrow;
    QString title;
    std::optional<QString> subtitle;
    std::vector<FormTab> tabs;
    QString active_tab;
    bool inactive = false;
    bool save_disabled = false;
    std::optional<FormConflict> conflict;
    std::optional<QString> error;
    std::function<void(const QString& key)> on_tab;
    std::function<void()> on_save;
    std::function<void()> on_cancel;
    std::function<void()> on_reload;
    std::function<void()> on_overwrite;
};

// One tab of the strip: padding 8 / 14, text 14 px times the scale; the selected tab has
// weight 600 and a 2 px accent line under it.
class FormTabButton : public ToggleButton {
  public:
    FormTabButton(const QString& key, const QString& label, QWidget* parent = nullptr);

  protected:
    QFont font_for(bool selected) const override;
    void paintEvent(QPaintEvent* event) override;
};

class RecordForm : public QWidget {
  public:
    explicit RecordForm(QWidget* parent = nullptr);

    void set_state(RecordFormState state);
    // A widget of the screen's under the header row; null removes it.
    void set_notice(QWidget* notice);
    // The selected tab's content, inside "form-body"; the form takes it over.
    void set_body(QWidget* body);

    PageHeader* header() const { return header_; }
    ToneChip* inactive_chip() const { return inactive_; }
    QPushButton* cancel() const { return cancel_; }
    QPushButton* save() const { return save_; }
    Box* conflict() const { return conflict_; }
    Text* conflict_message() const { return conflict_message_; }
    QPushButton* reload() const { return reload_; }
    QPushButton* overwrite() const { return overwrite_; }
    Box* error() const { return error_; }
    Text* error_message() const { return error_message_; }
    Box* tab_strip() const { return tab_strip_; }
    const std::vector<FormTabButton*>& tabs() const { return tabs_; }
    QWidget* body() const { return body_; }

  private:
    void retranslate();
    // A click on `button` calls the state's `callback`, whichever state is set then.
    void forward(QPushButton* button, std::function<void()> RecordFormState::*callback);

    RecordFormState state_;
    PageHeader* header_;
    ToneChip* inactive_;
    QPushButton* cancel_;
    QPushButton* save_;
    QWidget* notice_slot_;
    QPointer<QWidget> notice_;
    Box* conflict_;
    Text* conflict_message_;
    QPushButton* reload_;
    QPushButton* overwrite_;
    Box* error_;
    Text* error_message_;
    Box* tab_strip_;
    std::vector<FormTabButton*> tabs_;
    std::vector<QString> tab_keys_;  // beside tabs_
    QWidget* body_;
    QPointer<QWidget> body_content_;
};

}  // namespace vilo::ui
