// The modal dialog "Equations for dependent parameters": the model's (green)
// and the control file's (blue) equations read-only, the user's own custom
// equations editable, and a key of the symbols equations may use.
#include "ui/equations/eqn_dlg.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTextBlock>
#include <QTextCursor>
#include <QTimer>
#include <QTreeWidget>

#include "config/program_colours.h"
#include "equations/computed_symbol_refusal.h"
#include "ui/controls/colour_ref.h"
#include "ui/controls/dialog_units.h"
#include "ui/framework/prompt_service.h"

namespace brunvel {

namespace {

// Shows three blocks of equations in one text editor and lets the user change only the last. The
// model and control blocks come first and are protected by character position; ProtectedTextEdit
// undoes a change that begins before the custom block. The symbol key beside the editor is built
// from the same input. On OK the lines from the custom block to the end are parsed and checked,
// and only a list that passes replaces the caller's.
const QColor kModelColour(0, 128, 0);
const QColor kControlColour(0, 0, 255);

QLabel* BlockLabel(QWidget* parent, int id, const char* text, const QColor& colour, const QRect& where) {
  auto* label = new QLabel(QString::fromLatin1(text), parent);
  label->setObjectName(QString::number(id));
  label->setAlignment(Qt::AlignCenter);
  label->setGeometry(where);
  QPalette palette = label->palette();
  palette.setColor(QPalette::WindowText, colour);
  palette.setColor(QPalette::Window, Qt::white);
  label->setPalette(palette);
  // Needed for the white background to be painted. The text colour repeats that of the matching
  // block in the editor.
  label->setAutoFillBackground(true);
  return label;
}

}  // namespace

ProtectedTextEdit::ProtectedTextEdit(QWidget* parent) : QTextEdit(parent) {
  connect(document(), &QTextDocument::contentsChange, this, &ProtectedTextEdit::onContentsChange);
}

void ProtectedTextEdit::protectBefore(int end) {
  // Call this after the text is loaded and coloured, since protection is off until then. Clearing
  // the undo history keeps the user from undoing back past the loaded text.
  protectedEnd_ = end;
  protect_ = true;
  document()->clearUndoRedoStacks();
}

void ProtectedTextEdit::onContentsChange(int position, int removed, int added) {
  // Only the start of a change counts. With the protected part ending at 120, typing at 120 is
  // allowed, while a backspace there removes the character at 119 and is refused.
  if (!protect_ || refusing_ || (removed == 0 && added == 0) || position >= protectedEnd_) return;
  // One undo is already queued; further changes before it runs do not queue another.
  if (pending_) return;
  // The change is complete only when the action that made it returns; undo it then.
  pending_ = true;
  QTimer::singleShot(0, this, &ProtectedTextEdit::refuse);
}

void ProtectedTextEdit::refuse() {
  pending_ = false;
  // The undo itself changes the protected part and raises contentsChange again; without this flag
  // it would be taken for a new change to refuse.
  refusing_ = true;
  document()->undo();
  refusing_ = false;
}

CEqnDlg::CEqnDlg(const EqnDlgInput& input, std::vector<std::string>& customList, QWidget* parent)
    : QDialog(parent), input_(input), customList_(customList) {
  setObjectName(QStringLiteral("209"));
  setWindowTitle(QStringLiteral("Equations for dependent parameters"));
  const QFont& f = font();
  resize(DialogUnitsRect(f, 0, 0, 408, 277).size());

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Qt::Vertical, this);
  buttons->setGeometry(DialogUnitsRect(f, 324, 7, 50, 31));
  buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("1"));
  buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("2"));
  // OK goes to this class's accept, which may keep the dialog open; Cancel closes it without
  // touching the caller's list.
  connect(buttons, &QDialogButtonBox::accepted, this, &CEqnDlg::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  BlockLabel(this, kModelLabel, "Model", kModelColour, DialogUnitsRect(f, 18, 16, 30, 12));
  BlockLabel(this, kControlLabel, "Control", kControlColour, DialogUnitsRect(f, 95, 16, 30, 12));
  BlockLabel(this, kCustomLabel, "Custom", palette().color(QPalette::WindowText), DialogUnitsRect(f, 172, 16, 30, 12));

  edit_ = new ProtectedTextEdit(this);
  edit_->setObjectName(QString::number(kEditor));
  edit_->setGeometry(DialogUnitsRect(f, 18, 42, 190, 219));
  // Pasted text arrives without its formatting, so it cannot bring in colours that look like those
  // of the read-only blocks.
  edit_->setAcceptRichText(false);
  edit_->setLineWrapMode(QTextEdit::NoWrap);

  key_ = new QTreeWidget(this);
  key_->setObjectName(QString::number(kKeyTree));
  key_->setGeometry(DialogUnitsRect(f, 225, 49, 176, 203));
  key_->setColumnCount(2);
  key_->setHeaderHidden(true);
  key_->setRootIsDecorated(false);
  key_->setSelectionMode(QAbstractItemView::NoSelection);
  QPalette keyPalette = key_->palette();
  keyPalette.setColor(QPalette::Base, QColorOf(static_cast<COLORREF>(kNoticeBackColour)));
  key_->setPalette(keyPalette);

  OnInitDialog();
}

void CEqnDlg::OnInitDialog() {
  editor_ = EqnDlgEditorBuild(input_);
  edit_->setPlainText(QString::fromStdString(editor_.text));
  // Kept from before the colouring, as the base for the block colours and as the format for what
  // the user types.
  const QTextCharFormat plain = edit_->currentCharFormat();
  const auto colour = [this, &plain](int begin, int end, const QColor& colour) {
    // An empty block starts where the next one does, so its end less one lies before its start,
    // and nothing is coloured.
    if (end <= begin) return;
    QTextCursor cursor(edit_->document());
    cursor.setPosition(begin);
    cursor.setPosition(end, QTextCursor::KeepAnchor);
    QTextCharFormat format = plain;
    format.setForeground(colour);
    cursor.setCharFormat(format);
  };
  // Each read-only block is coloured without its final line break, so text
  // typed at the custom block's start never takes a block's colour.
  const int32_t* start = editor_.blockStartChar;
  // With the model block at 0 and the control block at 40, positions 0 to 38 turn green and the
  // line break at 39 stays plain.
  colour(start[kEqnModelBlock], start[kEqnControlBlock] - 1, kModelColour);
  colour(start[kEqnControlBlock], start[kEqnCustomBlock] - 1, kControlColour);
  QTextCursor end(edit_->document());
  end.movePosition(QTextCursor::End);
  edit_->setTextCursor(end);
  edit_->setCurrentCharFormat(plain);
  // Has to come after the colouring, because a format change is reported as a content change too
  // and would be undone as an edit of the protected part.
  edit_->protectBefore(start[kEqnCustomBlock]);
  KeyListFill();
}

// Fills the tree twice. The first pass gives the first column its natural width; the room left
// beside it then decides where long rows are split, and the second pass shows the split rows.
void CEqnDlg::KeyListFill() {
  std::vector<EqnKeyRow> rows = EqnDlgKeyRows(input_, editor_);
  const auto fill = [this](const std::vector<EqnKeyRow>& all) {
    key_->clear();
    for (const EqnKeyRow& row : all)
      new QTreeWidgetItem(key_, {QString::fromStdString(row.first), QString::fromStdString(row.second)});
  };
  key_->setColumnWidth(0, 70);
  key_->setColumnWidth(1, 150);
  fill(rows);
  key_->resizeColumnToContents(0);
  const QFontMetrics metrics(key_->font());
  // A viewport 260 pixels wide with a first column of 80 leaves 180 for the second text, measured
  // in the tree's own font.
  const int room = key_->viewport()->width() - key_->columnWidth(0);
  EqnDlgKeyRowsSplit(rows, room,
                     [&metrics](const std::string& text) { return metrics.horizontalAdvance(QString::fromStdString(text)); });
  fill(rows);
  key_->resizeColumnToContents(1);
}

void CEqnDlg::accept() {
  std::vector<std::string> lines;
  // The first custom line keeps its number because changes to the lines above it are undone.
  // Everything from there to the end of the document is read.
  for (QTextBlock block = edit_->document()->findBlockByNumber(editor_.blockStartLine[kEqnCustomBlock]);
       block.isValid(); block = block.next())
    lines.push_back(block.text().toStdString());
  const auto custom = EqnDlgCustomEquations(lines);
  // An equation that sets what a control equation computes could not hold.
  const std::optional<std::string> refusal =
      custom ? ComputedSymbolRefusal(*custom, input_.controlEquations) : std::optional<std::string>(kCustomEquationsTooLong);
  // A list that is too long has no value and always sets a refusal, so below this point custom
  // holds one. The dialog stays open with the user's text.
  if (refusal) {
    PromptRequest request;
    request.text = *refusal;
    request.caption = "Brunvel";
    request.icon = PromptIcon::Warning;
    PromptService::Show(request);
    return;
  }
  // The only place where the caller's list is written.
  customList_ = *custom;
  QDialog::accept();
}

QTextEdit* RichEditCreate(QWidget* parent, int x, int y, int width, int height) {
  auto* edit = new QTextEdit(parent);
  edit->setPlainText(QStringLiteral("Type here"));
  edit->setGeometry(x, y, width, height);
  edit->setFrameShape(QFrame::Box);
  edit->setFocusPolicy(Qt::StrongFocus);
  // A child added to a parent that is already visible stays hidden until it is shown. The parent,
  // when given, owns the editor and deletes it.
  edit->show();
  return edit;
}

}  // namespace brunvel
