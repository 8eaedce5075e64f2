// Small pieces shared by the preference pages and dialogs: controls created
// with their identifiers as object names, check boxes whose captions wrap and
// columns that stand side by side or one below another as the page's width
// allows, number texts as the pages read and show them, and the warning and
// error boxes through the prompt service.
#pragma once

#include <QCheckBox>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QString>
#include <QVBoxLayout>
#include <QWidget>

#include <algorithm>
#include <cstdlib>
#include <utility>
#include <string>

#include "config/preference_set.h"
#include "ui/controls/colour_ref.h"
#include "ui/framework/flow_layout.h"
#include "ui/framework/prompt_service.h"

namespace brunvel::pages {

template <class Widget>
Widget* Named(Widget* widget, int id) {
  widget->setObjectName(QString::number(id));
  return widget;
}

inline QLineEdit* NewEdit(QWidget* parent, int id) { return Named(new QLineEdit(parent), id); }
inline QCheckBox* NewCheck(QWidget* parent, int id, const char* text) {
  return Named(new QCheckBox(QString::fromUtf8(text), parent), id);
}
inline QRadioButton* NewRadio(QWidget* parent, int id, const char* text) {
  return Named(new QRadioButton(QString::fromUtf8(text), parent), id);
}
inline QPushButton* NewButton(QWidget* parent, int id, const char* text) {
  return Named(new QPushButton(QString::fromUtf8(text), parent), id);
}
// A text; id -1 leaves it unnamed.
inline QLabel* NewLabel(QWidget* parent, const char* text, int id = -1) {
  auto* label = new QLabel(QString::fromUtf8(text), parent);
  if (id != -1) label->setObjectName(QString::number(id));
  return label;
}
inline QGroupBox* NewGroup(QWidget* parent, const char* title, int id = -1) {
  auto* group = new QGroupBox(QString::fromUtf8(title), parent);
  if (id != -1) group->setObjectName(QString::number(id));
  return group;
}

// The caption of a check box that wraps onto further lines where the page is
// narrow (a check box's own caption never wraps): a click on it is a click on
// the box, and it is greyed with the box.
class CheckCaption : public QLabel {
 public:
  CheckCaption(const char* text, QCheckBox* check, QWidget* parent)
      : QLabel(QString::fromUtf8(text), parent), check_(check) {
    setWordWrap(true);
    setBuddy(check);
    check->setAccessibleName(this->text());
    check->installEventFilter(this);
  }

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && check_->isEnabled())
      check_->click();
    QLabel::mouseReleaseEvent(event);
  }
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == check_ && event->type() == QEvent::EnabledChange) setEnabled(check_->isEnabled());
    return QLabel::eventFilter(watched, event);
  }

 private:
  QCheckBox* check_;
};

// A check box with a caption that wraps, in a row of its own added to layout.
inline QCheckBox* NewWrappingCheck(QWidget* parent, QBoxLayout* layout, int id, const char* text) {
  auto* row = new QHBoxLayout;
  QCheckBox* check = Named(new QCheckBox(parent), id);
  row->addWidget(check, 0, Qt::AlignTop);
  row->addWidget(new CheckCaption(text, check, parent), 1);
  layout->addLayout(row);
  return check;
}

// A column of a page's controls in a row that wraps (beside the row's other
// columns where the page is wide enough, below them otherwise), laid out by
// content, which the column takes with its controls.
inline void ColumnAdd(QWidget* page, FlowLayout* row, QLayout* content, int stretch = 0) {
  auto* column = new QWidget(page);
  content->setContentsMargins(0, 0, 0, 0);
  column->setLayout(content);
  row->addColumn(column, stretch);
}
// A new column of the row and its layout.
inline QVBoxLayout* NewColumn(QWidget* page, FlowLayout* row, int stretch = 0) {
  auto* layout = new QVBoxLayout;
  ColumnAdd(page, row, layout, stretch);
  return layout;
}

// The program's background colours of read-only cells (pale yellow), grid
// headings (pink) and notices (pale green), from the set's colour tables.
inline COLORREF ReadOnlyBackColour() { return static_cast<COLORREF>(thePreferences.panelColours[2]); }
inline COLORREF GridHeaderColour() { return static_cast<COLORREF>(thePreferences.singleColours[3]); }
inline COLORREF NoticeBackColour() { return static_cast<COLORREF>(thePreferences.panelColours[3]); }

inline std::string TextOf(const QLineEdit* edit) { return edit->text().toStdString(); }
inline void TextSet(QLineEdit* edit, const std::string& text) { edit->setText(QString::fromStdString(text)); }

// A decimal integer at the start of text after white space; 0 when there is none.
inline int32_t DecimalValue(const std::string& text) {
  const long value = std::strtol(text.c_str(), nullptr, 10);
  return static_cast<int32_t>(value < INT32_MIN ? INT32_MIN : value > INT32_MAX ? INT32_MAX : value);
}
// A decimal number at the start of text after white space; 0 when there is none.
inline double RealValue(const std::string& text) { return std::strtod(text.c_str(), nullptr); }

inline void Message(PromptIcon icon, const std::string& text, PromptButtons buttons = PromptButtons::Ok) {
  PromptRequest request;
  request.text = text;
  request.icon = icon;
  request.buttons = buttons;
  PromptService::Show(request);
}
inline void Warning(const std::string& text) { Message(PromptIcon::Warning, text); }
inline void Error(const std::string& text) { Message(PromptIcon::Error, text); }

// A text on the notice background.
inline void NoticeLook(QLabel* label) {
  label->setAutoFillBackground(true);
  QPalette palette = label->palette();
  palette.setColor(QPalette::Window, QColorOf(NoticeBackColour()));
  palette.setColor(QPalette::WindowText, Qt::black);
  label->setPalette(palette);
}

}  // namespace brunvel::pages

#include <QToolButton>

namespace brunvel::pages {

// A pair of arrow buttons: up reports +1, down -1. Its owner decides what a
// step does, so that one control serves a number field and a drawn sample alike.
class UpDownButtons : public QWidget {
  Q_OBJECT

 public:
  UpDownButtons(QWidget* parent, int id) : QWidget(parent) {
    setObjectName(QString::number(id));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (auto [arrow, step] : {std::pair{Qt::UpArrow, 1}, std::pair{Qt::DownArrow, -1}}) {
      auto* button = new QToolButton(this);
      button->setArrowType(arrow);
      button->setAutoRepeat(true);
      layout->addWidget(button);
      connect(button, &QToolButton::clicked, this, [this, s = step] { Q_EMIT stepped(s); });
    }
  }

 Q_SIGNALS:
  void stepped(int step);
};

// Steps the whole number in edit within [low, high] (a text that is no number steps from low).
inline void UpDownBuddy(UpDownButtons* upDown, QLineEdit* edit, int low, int high) {
  QObject::connect(upDown, &UpDownButtons::stepped, edit, [edit, low, high](int step) {
    bool ok = false;
    const int value = edit->text().trimmed().toInt(&ok);
    const int next = ok ? std::clamp(value + step, low, high) : low;
    edit->setText(QString::number(next));
  });
}

}  // namespace brunvel::pages
