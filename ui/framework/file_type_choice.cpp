// The file type a file dialog shows, chosen by the files of its folder.
#include "ui/framework/file_type_choice.h"

#include <QDir>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QRegularExpression>

namespace brunvel {

namespace {

// The patterns of one "Name (*.a *.b)" entry: those in its last parentheses.
QStringList PatternsOf(const QString& nameFilter) {
  static const QRegularExpression last(QStringLiteral("\\(([^()]*)\\)\\s*$"));
  const QRegularExpressionMatch match = last.match(nameFilter);
  return (match.hasMatch() ? match.captured(1) : nameFilter).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

bool CatchAll(const QStringList& patterns) {
  return patterns.contains(QStringLiteral("*")) || patterns.contains(QStringLiteral("*.*"));
}

// The type shown is one of the dialog's: not none, nor a wildcard the user
// typed as a name.
bool Listed(const QFileDialog& dialog, const QString& nameFilter) {
  return !nameFilter.isEmpty() && dialog.nameFilters().contains(nameFilter);
}

void TypeForFolder(QFileDialog& dialog, const QString& folder, const QString& fallback) {
  const QString shown = dialog.selectedNameFilter();
  const QString kind = NameFilterOfFolder(dialog.nameFilters(), folder);
  // The type shown stays while it shows files there, or while no other does.
  const bool shownHasFiles =
      Listed(dialog, shown) &&
      (CatchAll(PatternsOf(shown)) || !QDir(folder).entryList(PatternsOf(shown), QDir::Files).isEmpty());
  if (!kind.isEmpty() && !shownHasFiles) {
    dialog.selectNameFilter(kind);
  } else if (!Listed(dialog, shown) && !dialog.nameFilters().isEmpty()) {
    dialog.selectNameFilter(Listed(dialog, fallback) ? fallback : dialog.nameFilters().front());
  }
}

}  // namespace

QString NameFilterOfFolder(const QStringList& nameFilters, const QString& folder) {
  QString best;
  qsizetype most = 0;
  for (const QString& nameFilter : nameFilters) {
    const QStringList patterns = PatternsOf(nameFilter);
    if (patterns.isEmpty() || CatchAll(patterns)) continue;
    QDir dir(folder);
    dir.setFilter(QDir::Files);
    dir.setNameFilters(patterns);
    dir.setSorting(QDir::Unsorted);
    const qsizetype count = dir.entryList().size();
    if (count > most) {
      most = count;
      best = nameFilter;
    }
  }
  return best;
}

void FileTypeKeepShown(QFileDialog& dialog, const QString& remembered) {
  if (dialog.nameFilters().isEmpty()) return;
  if (Listed(dialog, remembered)) dialog.selectNameFilter(remembered);
  TypeForFolder(dialog, dialog.directory().absolutePath(), remembered);
  const auto follow = [&dialog, remembered](const QString& folder) { TypeForFolder(dialog, folder, remembered); };
  // The dialog's own file list follows every move, a typed folder's too; a
  // dialog of the desktop's own kind says when the user enters one.
  if (auto* files = dialog.findChild<QFileSystemModel*>())
    QObject::connect(files, &QFileSystemModel::rootPathChanged, &dialog, follow);
  else
    QObject::connect(&dialog, &QFileDialog::directoryEntered, &dialog, follow);
}

}  // namespace brunvel
