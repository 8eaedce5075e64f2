// The folder-selection dialog, through the prompt service.
#include "ui/files/folder_browse.h"

#include "ui/framework/prompt_service.h"

namespace brunvel {

// Puts one folder request to the prompt service and writes the answer over the caller's start
// folder, so a caller that needs the old path after a Cancel keeps its own copy.
void FolderBrowse(const std::string& title, std::string& folder) {
  FileDialogRequest request;
  request.kind = FileDialogKind::Folder;
  request.caption = title;
  request.directory = folder;
  if (const QWidget* anchor = FolderBrowseAnchor.data()) {
    const QPoint corner = anchor->mapToGlobal(QPoint(0, 0));
    request.placed = true;
    request.left = corner.x();
    request.top = corner.y();
  }
  folder = PromptService::FileDialog(request).value_or(std::string());
}

}  // namespace brunvel
