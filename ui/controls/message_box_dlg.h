// The program's own message box: up to three coloured texts, up to four buttons
// with free captions and icons beside the middle text, or, in item mode, texts,
// buttons and lists to choose from laid out item by item.
#pragma once

#include <QDialog>
#include <QIcon>
#include <QRect>
#include <QString>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/data/services/prompt_types.h"
#include "ui/controls/colour_ref.h"

class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;

// One layout item of the item mode.
struct MessageBoxItem {
  enum Kind : int32_t { kText = 0, kCombo = 1, kList = 2, kButton = 3 };

  QRect controlRect;  // the resource place of the bound control, client coordinates
  QRect textRect;     // where the control goes, computed from the text
  char alignment = 'L';
  int32_t kind = kText;
  std::string text;
  QWidget* control = nullptr;
  std::vector<std::string> choices;  // combo and list items

  // Takes C, L or R in either case; other letters leave the alignment.
  void AlignSet(char letter);
  // The text of a text or button item; one more choice of a combo or list item.
  void TextAdd(const std::string& added);
};

class CMessageBoxDlg : public QDialog {
  Q_OBJECT

 public:
  // The window's controls by identifier (their object names).
  enum ControlId : int {
    kButtonFirst = 1000,  // the four buttons, left to right
    kTextFirst = 1004,    // the top line, the centred line beside the icons, the body
    kLeftIcon = 1007,
    kRightIcon = 1008,
    kChoiceCombo = 1010,
    kChoiceList = 1011,
  };

  // The modal result when the box was closed without a button.
  static constexpr int kCancelled = 4;

  explicit CMessageBoxDlg(QWidget* parent = nullptr);

  // Shows the box (or, when a test answerer is installed, asks it) and returns
  // the index of the button pressed (0..3) or kCancelled.
  int DoModal();
  // Appends an item of a kind and returns its index.
  int ItemAdd(int32_t kind);

  bool itemMode = false;
  std::vector<MessageBoxItem> items;
  QString caption;
  std::array<QString, 3> texts;  // texts 1 to 3; line feeds break lines
  std::array<COLORREF, 3> textColours{};
  std::array<COLORREF, 3> backgroundColours{};
  std::array<QString, 4> buttonCaptions;  // an empty caption hides its button
  int32_t captionAlignment = 0;           // 0 as given, 1 centred with leading blanks
  std::array<int32_t, 3> textAlignments{};  // 0 left, 1 centred, 2 right
  std::array<int32_t, 3> textXOffsets{};
  QIcon leftIcon;   // beside text 2; none when null
  QIcon rightIcon;
  float scale = 1.0f;  // the display scale factor
  int32_t comboSelection = -1;  // set when a button is pressed; -1 for none
  int32_t listSelection = -1;
  COLORREF defaultTextColour = 0;  // the system colours; equal colours are left to the system
  COLORREF defaultBackgroundColour = 0;

 public Q_SLOTS:
  void reject() override;

 private:
  void OnInitDialog();
  void CaptionShow(int clientWidth);
  void ItemsMakeRoom();
  void TextColoursApply();
  void FixedLayout();
  void ItemLayout();
  void ButtonPressed(int index);
  QSize Measured(const QString& text) const;
  QRect ResourceRect(int x, int y, int width, int height) const;

  std::array<QPushButton*, 4> buttons_{};
  std::array<QLabel*, 3> textLabels_{};
  std::array<QLabel*, 2> iconLabels_{};
  QComboBox* combo_ = nullptr;
  QListWidget* list_ = nullptr;
  // Resource places of the controls in client pixels.
  std::array<QRect, 4> buttonPlaces_;
  std::array<QRect, 3> textPlaces_;
  QRect comboPlace_;
  QRect listPlace_;
};

// The box for a request with choices: the texts and buttons in the fixed
// layout, or item by item when the request has lists. Interface thread only.
brunvel::ChoiceAnswer ChoiceBoxShow(const brunvel::ChoiceRequest& request);

namespace brunvel {

// Fills the core's prompt table: messages and notices through the prompt
// service, boxes with choices through ChoiceBoxShow on the interface thread.
void InstallPromptServices();

}  // namespace brunvel
