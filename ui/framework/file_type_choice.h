// The file type a file dialog shows: the kind of the files in the folder it
// shows, else the one the user chose there last; never none. A folder typed
// or entered whose files the type shown hides brings the type of its files.
#pragma once

#include <QString>
#include <QStringList>

class QFileDialog;

namespace brunvel {

// Of `nameFilters` ("Name (*.a *.b)" entries), the first that is not a
// catch-all ("*", "*.*") and shows the most files of `folder`; empty when
// none shows any.
QString NameFilterOfFolder(const QStringList& nameFilters, const QString& folder);

// Selects the type to open on (the folder's kind, else `remembered` when it
// is one of the dialog's types, else the first) and keeps a type shown as
// the user moves from folder to folder.
void FileTypeKeepShown(QFileDialog& dialog, const QString& remembered);

}  // namespace brunvel
