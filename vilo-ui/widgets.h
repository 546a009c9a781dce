// Small display pieces used all over the program: the tone chip, the status dot, the monospace
// code tag, the KPI card, the workspace icon tile and the two-button footer of prompt dialogs.
// Each is built once, takes new values through its setters and draws from the palette in
// force, so an appearance change shows at once. Sizes are logical pixels; text sizes follow
// the font scale.
#pragma once

#include <cstdint>
#include <functional>

#include <QPushButton>
#include <QString>
#include <QWidget>

#include "vilo-ui/palette.h"
#include "vilo-ui/style.h"
#include "vilo-ui/workspaces.h"

class QPainter;

namespace vilo::ui {

// The tone chip's text: 12 px times the scale, weight 500.
QFont tone_chip_font();
// Padding 4 / 10 around the label.
QSize tone_chip_size(const QString& label);
// A pill in the tone's background with the label in the tone's text colour, filling `rect`.
void paint_tone_chip(QPainter& painter, const QRect& rect, Tone tone, const QString& label);

class ToneChip : public QWidget {
  public:
    ToneChip(Tone tone, const QString& label, QWidget* parent = nullptr);
    // A tone byte; 4 and above is Neutral.
    ToneChip(std::uint8_t tone, const QString& label, QWidget* parent = nullptr);

    void set_tone(Tone tone);
    void set_label(const QString& label);
    Tone tone() const { return tone_; }
    const QString& label() const { return label_; }

    QSize sizeHint() const override { return tone_chip_size(label_); }
    QSize minimumSizeHint() const override { return sizeHint(); }

  protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;

  private:
    Tone tone_;
    QString label_;
};

// An 8 x 8 dot in the tone's strong colour; Neutral is Success's green.
class StatusDot : public QWidget {
  public:
    explicit StatusDot(Tone tone, QWidget* parent = nullptr);
    void set_tone(Tone tone);
    Tone tone() const { return tone_; }

  protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;

  private:
    Tone tone_;
};

// A small bordered code tag: padding 1 / 6, radius 4, border in border_strong, IBM Plex Mono
// 12 px in text_muted. An empty text still draws the tag.
class MonoText : public QWidget {
  public:
    explicit MonoText(const QString& text, QWidget* parent = nullptr);
    void set_text(const QString& text);
    const QString& text() const { return text_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

  protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;

  private:
    QString text_;
};

struct KpiCardState {
    QString id;  // the card's object name
    QString label;
    QString value;  // already formatted by the screen
    QString note;
};

// A KPI card: at least 220 px wide (wider when its texts need it), padding 16, radius 10, border,
// surface; the label (13 px muted), the figure (IBM Plex Mono 24 px, weight 600) and the note (12
// px muted).
class KpiCard : public Box {
  public:
    explicit KpiCard(const KpiCardState& state, QWidget* parent = nullptr);
    void set_state(const KpiCardState& state);
    QSize minimumSizeHint() const override;

    Text* label() const { return label_; }
    Text* value() const { return value_; }
    Text* note() const { return note_; }

  private:
    Text* label_;
    Text* value_;
    Text* note_;
};

// A square tile with the workspace's icon at half its size, radius 10: the workspace's tint in
// light appearance, 18 % of its accent mixed into the dark surface in dark appearance.
class WorkspaceTile : public QWidget {
  public:
    WorkspaceTile(const WorkspaceDef& workspace, int size, QWidget* parent = nullptr);
    // The tile's colour in the appearance in force.
    std::uint32_t background() const;

  protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;

  private:
    const WorkspaceDef* workspace_;
    int size_;
};

// The footer of a prompt dialog, packed to the right, 8 apart, both buttons 40 high: Cancel
// closes the topmost dialog of the window's stack; the primary confirm button calls
// `on_confirm`.
class DialogFooter : public QWidget {
  public:
    DialogFooter(const QString& cancel_id, const QString& confirm_id, const QString& cancel_label,
                 const QString& confirm_label, std::function<void()> on_confirm,
                 QWidget* parent = nullptr);

    QPushButton* cancel() const { return cancel_; }
    QPushButton* confirm() const { return confirm_; }

  private:
    QPushButton* cancel_;
    QPushButton* confirm_;
};

}  // namespace vilo::ui
