// Layout and answers of the message box with choices.
#include "ui/controls/message_box_dlg.h"


#include <QApplication>
#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include <algorithm>
#include <cctype>
#include <limits>

#include "core/data/services/prompt_services.h"
#include "ui/controls/dialog_units.h"
#include "ui/framework/active_window_return.h"
#include "ui/framework/interface_thread.h"
#include "ui/framework/prompt_service.h"

namespace {

constexpr int kDialogWidthDlu = 267;
constexpr int kDialogHeightDlu = 156;
constexpr int kIconSize = 32;

// Cuts toward zero, as the layout rules ask.
int Trunc(double value) { return static_cast<int>(value); }

QString ObjectName(int id) { return QString::number(id); }

}  // namespace

void MessageBoxItem::AlignSet(char letter) {
  const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
  if (upper == 'C' || upper == 'L' || upper == 'R') alignment = upper;
}

void MessageBoxItem::TextAdd(const std::string& added) {
  if (kind == kCombo || kind == kList) {
    choices.push_back(added);
  } else {
    text = added;
  }
}

CMessageBoxDlg::CMessageBoxDlg(QWidget* parent) : QDialog(parent) {
  setObjectName(ObjectName(999));
  setWindowTitle(QStringLiteral("Title will be filled in here"));
  defaultTextColour = brunvel::ColorRefOf(palette().color(QPalette::WindowText));
  defaultBackgroundColour = brunvel::ColorRefOf(palette().color(QPalette::Window));
  textColours.fill(defaultTextColour);
  backgroundColours.fill(defaultBackgroundColour);

  for (int i = 0; i < 4; ++i) {
    buttons_[i] = new QPushButton(this);
    buttons_[i]->setObjectName(ObjectName(kButtonFirst + i));
    buttons_[i]->setAutoDefault(false);
    buttonPlaces_[i] = ResourceRect(7 + 67 * i, 133, 50, 14);
    connect(buttons_[i], &QPushButton::clicked, this, [this, i] { ButtonPressed(i); });
  }
  buttons_[0]->setDefault(true);  // Enter presses button 0
  const std::array<Qt::Alignment, 3> alignments{Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignLeft};
  textPlaces_ = {ResourceRect(7, 6, 253, 11), ResourceRect(37, 21, 193, 20), ResourceRect(7, 46, 253, 37)};
  for (int i = 0; i < 3; ++i) {
    textLabels_[i] = new QLabel(this);
    textLabels_[i]->setObjectName(ObjectName(kTextFirst + i));
    textLabels_[i]->setAlignment(alignments[i] | Qt::AlignTop);
    textLabels_[i]->setGeometry(textPlaces_[i]);
  }
  iconLabels_[0] = new QLabel(this);
  iconLabels_[0]->setObjectName(ObjectName(kLeftIcon));
  iconLabels_[0]->setGeometry(ResourceRect(9, 18, 20, 20));
  iconLabels_[1] = new QLabel(this);
  iconLabels_[1]->setObjectName(ObjectName(kRightIcon));
  iconLabels_[1]->setGeometry(ResourceRect(243, 22, 20, 20));
  combo_ = new QComboBox(this);
  combo_->setObjectName(ObjectName(kChoiceCombo));
  comboPlace_ = ResourceRect(13, 96, 60, 30);
  combo_->setGeometry(comboPlace_.x(), comboPlace_.y(), comboPlace_.width(), combo_->sizeHint().height());
  combo_->hide();
  list_ = new QListWidget(this);
  list_->setObjectName(ObjectName(kChoiceList));
  listPlace_ = ResourceRect(103, 88, 48, 40);
  list_->setGeometry(listPlace_);
  list_->hide();
  const QRect whole = ResourceRect(0, 0, kDialogWidthDlu, kDialogHeightDlu);
  resize(whole.size());
}

// Dialog units of the resource to pixels of this dialog's font.
QRect CMessageBoxDlg::ResourceRect(int x, int y, int width, int height) const {
  return brunvel::DialogUnitsRect(font(), x, y, width, height);
}

// A text measured as a block of lines broken only at its line feeds.
QSize CMessageBoxDlg::Measured(const QString& text) const {
  if (text.isEmpty()) return QSize(0, 0);
  const QFontMetrics metrics(font());
  return metrics.boundingRect(QRect(), Qt::AlignLeft | Qt::AlignTop, text).size();
}

int CMessageBoxDlg::ItemAdd(int32_t kind) {
  MessageBoxItem item;
  item.kind = kind;
  items.push_back(item);
  return static_cast<int>(items.size()) - 1;
}

int CMessageBoxDlg::DoModal() {
  OnInitDialog();
  if (brunvel::PromptAnswerer* answerer = brunvel::PromptService::Answerer()) {
    brunvel::ChoiceRequest request;
    request.caption = windowTitle().toStdString();
    request.buttons.assign(4, std::string());
    for (int i = 0; i < 4; ++i) {
      if (!buttons_[i]->isHidden()) request.buttons[i] = buttons_[i]->text().toStdString();
    }
    for (QLabel* label : textLabels_) {
      if (!label->isHidden()) request.texts.push_back(label->text().toStdString());
    }
    for (int i = 0; i < combo_->count(); ++i) request.comboChoices.push_back(combo_->itemText(i).toStdString());
    for (int i = 0; i < list_->count(); ++i) request.listChoices.push_back(list_->item(i)->text().toStdString());
    const brunvel::ChoiceAnswer answer = answerer->answerChoice(request);
    if (answer.button >= 0 && answer.button < 4) {
      comboSelection = answer.comboSelection;
      listSelection = answer.listSelection;
      return answer.button;
    }
    return kCancelled;
  }
  const brunvel::ActiveWindowReturn back(parentWidget());
  return exec();
}

void CMessageBoxDlg::OnInitDialog() {
  TextColoursApply();
  if (itemMode) {
    ItemLayout();
  } else {
    FixedLayout();
  }
}

// A colour equal to the system's is left to the system, so the box follows
// the desktop's colours unless the caller chose its own.
void CMessageBoxDlg::TextColoursApply() {
  for (int i = 0; i < 3; ++i) {
    QPalette palette = textLabels_[i]->palette();
    if (textColours[i] != defaultTextColour) {
      palette.setColor(QPalette::WindowText, brunvel::QColorOf(textColours[i]));
    }
    const bool ownBackground = backgroundColours[i] != defaultBackgroundColour;
    if (ownBackground) palette.setColor(QPalette::Window, brunvel::QColorOf(backgroundColours[i]));
    textLabels_[i]->setAutoFillBackground(ownBackground);
    textLabels_[i]->setPalette(palette);
  }
}

void CMessageBoxDlg::FixedLayout() {
  const double s = scale;
  const int margin = Trunc(12 * s);
  const int g12 = textPlaces_[1].top() - (textPlaces_[0].y() + textPlaces_[0].height());
  const int g23 = textPlaces_[2].top() - (textPlaces_[1].y() + textPlaces_[1].height());
  const int g3b = buttonPlaces_[0].top() - (textPlaces_[2].y() + textPlaces_[2].height());
  const int buttonHeight = buttonPlaces_[0].height();

  std::array<QSize, 3> sizes;
  int widest = 0;
  for (int i = 0; i < 3; ++i) {
    const QSize measured = Measured(texts[i]);
    sizes[i] = QSize(Trunc(measured.width() * s), Trunc(measured.height() * s));
    widest = std::max(widest, sizes[i].width());
    textLabels_[i]->setVisible(!texts[i].isEmpty());
  }

  const bool icons[2] = {!leftIcon.isNull(), !rightIcon.isNull()};
  int width = widest + 2 * Trunc(10 * s);
  int middleHeight = sizes[1].height();
  for (int i = 0; i < 2; ++i) {
    iconLabels_[i]->setVisible(icons[i]);
    if (!icons[i]) continue;
    width += Trunc(32 * s) + Trunc(20 * s);
    middleHeight = std::max(middleHeight, Trunc(32 * s));
  }

  int count = 0;
  int widestCaption = 0;
  int tallestCaption = 0;
  for (int i = 0; i < 4; ++i) {
    buttons_[i]->setVisible(!buttonCaptions[i].isEmpty());
    if (buttonCaptions[i].isEmpty()) continue;
    buttons_[i]->setText(buttonCaptions[i]);
    const QSize measured = Measured(buttonCaptions[i]);
    widestCaption = std::max(widestCaption, measured.width());
    tallestCaption = std::max(tallestCaption, measured.height());
    ++count;
  }
  const int bw = widestCaption + 6;
  const int bh = std::max(buttonHeight, tallestCaption) + (buttonHeight - Measured(QStringLiteral("X")).height());

  // Buttons are never narrower than the template's button, so the box is made
  // wide enough for them at that width with room between them.
  const int eachWidth = std::max(bw, buttonPlaces_[0].width());
  const int clientWidth = std::max(width, count * (eachWidth + 15));
  const int yB = margin + sizes[0].height() + g12 + middleHeight + g23 + sizes[2].height() + g3b;
  resize(clientWidth, yB + bh + margin);

  CaptionShow(clientWidth);

  int x0 = Trunc((clientWidth - widest) / 2.0);
  if (icons[0] && !icons[1]) x0 += kIconSize / 2 + 10;
  int y = margin;
  const std::array<int, 3> gapsBefore{0, g12, g23};
  const std::array<Qt::Alignment, 3> styles{Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight};
  for (int i = 0; i < 3; ++i) {
    y += gapsBefore[i];
    const int alignment = std::clamp(textAlignments[i], 0, 2);
    textLabels_[i]->setAlignment(styles[alignment] | Qt::AlignTop);
    textLabels_[i]->setGeometry(x0 + textXOffsets[i], y, widest, sizes[i].height());
    textLabels_[i]->setText(texts[i]);
    y += sizes[i].height();
  }

  const QRect middle = textLabels_[1]->geometry();
  const int iconTop = Trunc((middle.top() + middle.y() + middle.height()) / 2.0) - kIconSize / 2;
  const std::array<const QIcon*, 2> iconSources{&leftIcon, &rightIcon};
  const std::array<int, 2> iconLeft{10, clientWidth - 42};
  for (int i = 0; i < 2; ++i) {
    if (!icons[i]) continue;
    iconLabels_[i]->setPixmap(iconSources[i]->pixmap(kIconSize, kIconSize));
    iconLabels_[i]->setGeometry(iconLeft[i], iconTop, kIconSize, kIconSize);
  }

  const int eachHeight = std::max(bh, buttonHeight);
  const int gap = count > 0 ? Trunc((clientWidth - count * eachWidth) / double(count + 1)) : 0;
  int x = gap;
  for (int i = 0; i < 4; ++i) {
    if (buttonCaptions[i].isEmpty()) continue;
    buttons_[i]->setGeometry(x, yB, eachWidth, eachHeight);
    x += eachWidth + gap;
  }
}

void CMessageBoxDlg::CaptionShow(int clientWidth) {
  if (captionAlignment == 1) {
    const QFontMetrics captionMetrics(QApplication::font("QMdiSubWindowTitleBar"));
    const int blank = std::max(1, captionMetrics.horizontalAdvance(QLatin1Char(' ')));
    const int blanks = Trunc(Trunc((clientWidth - captionMetrics.horizontalAdvance(caption)) / 2.0) / double(blank));
    setWindowTitle(QString(std::max(0, blanks), QLatin1Char(' ')) + caption);
  } else {
    setWindowTitle(caption);
  }
}

// Texts longer than their places push the choices and buttons down and
// widen the box, so that every line stays readable.
void CMessageBoxDlg::ItemsMakeRoom() {
  const int gap = Trunc(8 * scale);
  int textBottom = 0, textRight = 0, controlsTop = std::numeric_limits<int>::max();
  for (const MessageBoxItem& item : items) {
    if (item.control == nullptr) continue;
    if (item.kind == MessageBoxItem::kText) {
      textBottom = std::max(textBottom, item.textRect.bottom());
      textRight = std::max(textRight, item.textRect.right());
    } else {
      controlsTop = std::min(controlsTop, item.textRect.top());
    }
  }
  const int shift = controlsTop == std::numeric_limits<int>::max() ? 0 : std::max(0, textBottom + gap - controlsTop);
  int controlsRight = 0, controlsBottom = 0;
  for (MessageBoxItem& item : items) {
    if (item.control == nullptr || item.kind == MessageBoxItem::kText) continue;
    item.textRect.translate(0, shift);
    item.control->move(item.textRect.topLeft());
    controlsRight = std::max(controlsRight, item.textRect.right());
    controlsBottom = std::max(controlsBottom, item.textRect.bottom());
  }
  resize(std::max({width(), textRight + gap, controlsRight + gap}),
         std::max({height() + shift, textBottom + gap, controlsBottom + gap}));
}

void CMessageBoxDlg::ItemLayout() {
  const double s = scale;
  int textsBound = 0;
  int buttonsBound = 0;
  bool comboBound = false;
  bool listBound = false;
  combo_->clear();
  list_->clear();
  for (MessageBoxItem& item : items) {
    item.control = nullptr;
    switch (item.kind) {
      case MessageBoxItem::kText:
        if (textsBound < 3) {
          item.control = textLabels_[textsBound];
          item.controlRect = textPlaces_[textsBound++];
        }
        break;
      case MessageBoxItem::kCombo:
        if (!comboBound) {
          comboBound = true;
          item.control = combo_;
          for (const std::string& choice : item.choices) combo_->addItem(QString::fromStdString(choice));
          // As wide as its longest choice, so that each choice reads whole
          // (the box widens to hold it).
          combo_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
          combo_->resize(std::max(comboPlace_.width(), combo_->sizeHint().width()), combo_->height());
          item.controlRect = combo_->geometry();
        }
        break;
      case MessageBoxItem::kList:
        if (!listBound) {
          listBound = true;
          item.control = list_;
          item.controlRect = listPlace_;
          for (const std::string& choice : item.choices) list_->addItem(QString::fromStdString(choice));
        }
        break;
      case MessageBoxItem::kButton:
        if (buttonsBound < 4) {
          item.control = buttons_[buttonsBound];
          item.controlRect = buttonPlaces_[buttonsBound++];
        }
        break;
      default: break;
    }
    item.textRect = item.controlRect;
    const bool textual = item.kind == MessageBoxItem::kText || item.kind == MessageBoxItem::kButton;
    if (textual && !item.text.empty()) {
      const QSize measured = Measured(QString::fromStdString(item.text));
      item.textRect = QRect(item.controlRect.topLeft(),
                            QSize(Trunc(measured.width() * s) + 10, Trunc(measured.height() * s) + 10));
    }
  }

  for (QPushButton* button : buttons_) button->hide();
  for (QLabel* label : textLabels_) label->hide();
  for (QLabel* label : iconLabels_) label->hide();
  combo_->hide();
  list_->hide();

  for (MessageBoxItem& item : items) {
    if (item.control == nullptr) continue;
    const QString text = QString::fromStdString(item.text);
    if (item.kind == MessageBoxItem::kText || item.kind == MessageBoxItem::kButton) {
      const int across = Trunc(item.controlRect.width() * s);
      const int width = item.textRect.width();
      if (item.alignment == 'C' && width < across) item.textRect.moveLeft(Trunc((across - width) / 2.0));
      if (item.alignment == 'R' && width < across) item.textRect.moveLeft(across - width);
      item.control->setGeometry(item.textRect);
      if (auto* label = qobject_cast<QLabel*>(item.control)) label->setText(text);
      if (auto* button = qobject_cast<QPushButton*>(item.control)) button->setText(text);
      if (item.kind == MessageBoxItem::kButton && text.isEmpty()) continue;
    } else if (item.kind == MessageBoxItem::kCombo) {
      combo_->setPlaceholderText(QStringLiteral("Choose speed"));
      if (combo_->count() > 0) combo_->setCurrentIndex(0);
    } else if (list_->count() > 0) {
      list_->setCurrentRow(0);
    }
    item.control->show();
  }
  ItemsMakeRoom();
  if (!caption.isEmpty()) CaptionShow(width());
}

void CMessageBoxDlg::ButtonPressed(int index) {
  comboSelection = combo_->currentIndex();
  listSelection = list_->currentRow();
  done(index);
}

// Escape and the close box end the box without a button.
void CMessageBoxDlg::reject() { done(kCancelled); }

brunvel::ChoiceAnswer ChoiceBoxShow(const brunvel::ChoiceRequest& request) {
  CMessageBoxDlg box(QApplication::activeWindow());
  box.caption = QString::fromStdString(request.caption);
  if (request.comboChoices.empty() && request.listChoices.empty()) {
    for (size_t i = 0; i < request.texts.size() && i < box.texts.size(); ++i) {
      box.texts[i] = QString::fromStdString(request.texts[i]);
    }
    for (size_t i = 0; i < request.buttons.size() && i < box.buttonCaptions.size(); ++i) {
      box.buttonCaptions[i] = QString::fromStdString(request.buttons[i]);
    }
  } else {
    box.itemMode = true;
    for (const std::string& text : request.texts) box.items[box.ItemAdd(MessageBoxItem::kText)].text = text;
    if (!request.comboChoices.empty()) box.items[box.ItemAdd(MessageBoxItem::kCombo)].choices = request.comboChoices;
    if (!request.listChoices.empty()) box.items[box.ItemAdd(MessageBoxItem::kList)].choices = request.listChoices;
    // Every button slot is added, empty ones too, so a button keeps its index.
    for (size_t i = 0; i < 4; ++i) {
      box.items[box.ItemAdd(MessageBoxItem::kButton)].text = i < request.buttons.size() ? request.buttons[i] : "";
    }
  }
  brunvel::ChoiceAnswer answer;
  answer.button = box.DoModal();
  answer.comboSelection = box.comboSelection;
  answer.listSelection = box.listSelection;
  return answer;
}

namespace brunvel {

void InstallPromptServices() {
  PromptServices& services = promptServices();
  services.message = PromptService::Show;
  services.choice = [](const ChoiceRequest& request) {
    return OnInterfaceThread<ChoiceAnswer>([&] { return ChoiceBoxShow(request); });
  };
  services.notice = PromptService::Notify;
}

}  // namespace brunvel
