// The updates page. A version text from the downloaded index becomes part of
// an address only when it has the form of a version number, and only pages of
// the HTTPS update site are fetched; they are shown as rich text, with
// nothing in them run or loaded.
#include "ui/preferences/preferences_updates.h"

#include <QFont>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>

#include <fstream>

#include "platform/update_index.h"
#include "ui/preferences/page_controls.h"
#include "ui/controls/keyboard_list.h"
#include "ui/preferences/release_notes_view.h"
#include "util/program_texts.h"

using namespace brunvel;
using namespace brunvel::pages;

namespace {

// Fills the updates page from a version index on disk and picks the release notes shown beside it.
// OnInitDialog turns the index named by the installed provider into table rows and chooses the
// first page; a click on a row goes to OnVersionClick, which chooses another. Both pass a site
// path to the page's PageShow, the one place where it is joined to the provider's address and
// checked. The provider pointer is shared by all of this and not owned, so the object must stay
// alive until it is replaced or removed.
const UpdateIndexProvider* installedProvider = nullptr;

// A COLORREF keeps red in its lowest byte, so this is full red and not blue.
constexpr COLORREF kRed = 0x0000FF;
// Used twice: to cut index lines into rows, and to limit the text compared with the running
// version.
constexpr size_t kPieceLength = 99;

}  // namespace

void UpdateIndexProviderSet(const UpdateIndexProvider* provider) { installedProvider = provider; }

Preferences_Updates::Preferences_Updates(QWidget* parent) : CPreferencePage("Brunvel updates", parent) {
  auto* layout = new QGridLayout(this);
  version_ = NewEdit(this, kCurrentVersionEdit);
  version_->setReadOnly(true);
  version_->setAlignment(Qt::AlignCenter);
  versions_ = Named(new CListCtrlKeyboard(this), kVersionList);
  versions_->setSelectionBehavior(QAbstractItemView::SelectRows);
  versions_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  versions_->verticalHeader()->hide();
  notes_ = Named(new ReleaseNotesView(this), kReleaseNotes);
  connect(versions_, &QTableWidget::cellClicked, this, [this](int row, int) { OnVersionClick(row); });

  layout->addWidget(NewLabel(this, "Your current Brunvel version:"), 0, 0);
  layout->addWidget(version_, 1, 0);
  layout->addWidget(NewLabel(this, "Available updates"), 2, 0);
  layout->addWidget(versions_, 3, 0);
  layout->addWidget(NewLabel(this, "Release notes"), 0, 1);
  layout->addWidget(notes_, 1, 1, 3, 1);
  layout->setColumnStretch(1, 1);
  layout->setRowStretch(3, 1);
  versions_->setMinimumWidth(230);
  notes_->setMinimumSize(380, 300);
}

void Preferences_Updates::OnInitDialog() {
  // Stays false without a provider, so the index is never opened and the two notice rows are added
  // instead.
  const bool available = installedProvider != nullptr && installedProvider->UpdateIndexAvailable();
  PageShow(available ? "/BrunvelUpdates/Working.htm" : std::string());
  QFont bold("Tahoma");
  // Converts 14 points to pixels at 72 points to the inch, rounding down: at 96 dpi, 1344 / 72
  // gives 18.
  bold.setPixelSize(logicalDpiY() * 14 / 72);
  bold.setBold(true);
  version_->setFont(bold);
  version_->setText(QString::fromStdString(VersionText()));
  // Taken after the font and text are set, so that the hint fits the larger type.
  version_->setMinimumHeight(version_->sizeHint().height());
  QPalette palette = version_->palette();
  palette.setColor(QPalette::Base, QColorOf(ReadOnlyBackColour()));
  version_->setPalette(palette);

  versions_->clear();
  // QTableWidget's clear empties the cells but keeps the table's size, so the rows must go too or
  // a second call would append to them.
  versions_->setRowCount(0);
  versions_->setColumnCount(2);
  versions_->setHorizontalHeaderLabels({"Version", "Release date"});
  std::ifstream index;
  if (available) index.open(installedProvider->UpdateIndexPath(), std::ios::binary);
  auto rowAdd = [this](const std::string& version, const std::string& date) {
    const int row = versions_->rowCount();
    versions_->insertRow(row);
    versions_->setItem(row, 0, new QTableWidgetItem(QString::fromStdString(version)));
    versions_->setItem(row, 1, new QTableWidgetItem(QString::fromStdString(date)));
    return row;
  };
  if (index.is_open()) {
    std::string line;
    while (std::getline(index, line)) {
      // The index is read in pieces as a fixed line buffer would take it.
      for (size_t at = 0; at == 0 || at < line.size(); at += kPieceLength) {
        // The test for at == 0 lets an empty line through once, giving a row with empty cells. A
        // line of 250 characters gives pieces of 99, 99 and 52, so three rows.
        std::string piece = line.substr(at, kPieceLength);
        // The file is opened as binary, so a line ended by CR LF still carries its CR here.
        piece = piece.substr(0, piece.find_first_of("\r\n"));
        const size_t space = piece.find(' ');
        const std::string version = piece.substr(0, space);
        std::string date;
        // Without a space the whole piece is the version and the date stays empty. A run of spaces
        // counts as one gap, and later spaces remain part of the date.
        if (space != std::string::npos) {
          const size_t first = piece.find_first_not_of(' ', space);
          if (first != std::string::npos) date = piece.substr(first);
        }
        rowAdd(version, date);
      }
    }
    if (versions_->rowCount() > 0) {
      const int last = versions_->rowCount() - 1;
      versions_->CellStyleAdd(CListCtrlKeyboard::kTextColour, last, -1, COLORREF{0});
      versions_->CellStyleAdd(CListCtrlKeyboard::kBackground, last, -1, ReadOnlyBackColour());
    }
    // Row 0 is taken as the newest version. If the index had no lines, the row has no item and the
    // second page is chosen.
    PageShow(RowIsRunningVersion(0) ? "/BrunvelUpdates/YouHaveTheLatestVersion.htm"
                                    : "/BrunvelUpdates/ClickAVersionToSeeItsReleaseNotes.htm");
  } else {
    versions_->CellStyleAdd(CListCtrlKeyboard::kTextColour, rowAdd("Update information", "file not available."), -1,
                            kRed);
    rowAdd("Requires internet", "connection.");
  }
  versions_->ColumnsAutoSize();
}

// Compares numbers, not texts: "17.01" becomes "1701" before it is read. A text that does not then
// start with a digit, such as the notice rows', is refused before the conversion.
bool Preferences_Updates::RowIsRunningVersion(int row) const {
  const QTableWidgetItem* item = versions_->item(row, 0);
  if (item == nullptr) return false;
  std::string text = item->text().toStdString().substr(0, kPieceLength);
  const size_t dot = text.find('.');
  if (dot != std::string::npos) text.erase(dot, 1);
  if (text.empty() || text[0] < '0' || text[0] > '9') return false;
  return DecimalValue(text) == kProgramVersion;
}

void Preferences_Updates::OnVersionClick(int row) {
  const QTableWidgetItem* item = versions_->item(row, 0);
  if (item == nullptr) return;
  // Tested before the version's form, so the running version leads to a fixed page and not to its
  // own change notes.
  if (RowIsRunningVersion(row)) {
    PageShow(row == 0 ? "/BrunvelUpdates/YouHaveTheLatestVersion.htm" : "/BrunvelUpdates/UseHelp.htm");
    return;
  }
  std::string version = item->text().toStdString();
  if (!UpdateVersionTextValid(version)) return;
  // Relies on the check above to let through only texts with a dot, since erase throws when find
  // returns npos. "17.01" leads to Changes1701.htm.
  version.erase(version.find('.'), 1);
  PageShow("/BrunvelUpdates/Changes" + version + ".htm");
}

const QUrl& Preferences_Updates::releaseNotesPage() const { return notes_->page(); }

void Preferences_Updates::PageShow(const std::string& sitePath) {
  QUrl page;
  if (!sitePath.empty() && installedProvider != nullptr) {
    // Strict mode makes a malformed address invalid instead of repairing it. Unless every test
    // below passes, page stays empty and the view is blanked.
    const QUrl url(QString::fromStdString(installedProvider->UpdateSiteAddress() + sitePath), QUrl::StrictMode);
    if (url.isValid() && url.scheme() == "https" && !url.host().isEmpty()) page = url;
  }
  notes_->PageShow(page, installedProvider != nullptr ? installedProvider->ExtraCaCertificates()
                                                      : std::vector<std::string>{});
}
