// The folder-selection dialog of the preference pages and the dialogs that
// ask for an output or control-file folder.
#pragma once

#include <QPointer>
#include <QWidget>

#include <string>

namespace brunvel {

// A dialog that calls FolderBrowse may point this at a placeholder control of
// its own; the folder dialog then opens with its top-left corner on the
// control's. It clears itself when the control is destroyed.
inline QPointer<QWidget> FolderBrowseAnchor;

// Opens the folder dialog at `folder` with `title`; on OK `folder` holds the
// chosen folder, on Cancel it is emptied.
void FolderBrowse(const std::string& title, std::string& folder);

}  // namespace brunvel
