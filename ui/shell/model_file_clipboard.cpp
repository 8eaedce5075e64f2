// The model file's clipboard writer: the text goes onto the clipboard on the
// interface thread, whichever thread stores the model.
#include "ui/shell/model_file_clipboard.h"

#include <QClipboard>
#include <QGuiApplication>

#include "models/model_file.h"
#include "ui/framework/interface_thread.h"

namespace brunvel {

void InstallModelFileClipboard() {
  ModelFileClipboardWriter() = [](const std::string& text) {
    return OnInterfaceThread<bool>([&text] {
      QClipboard* clipboard = QGuiApplication::clipboard();
      if (clipboard == nullptr) return false;
      clipboard->setText(QString::fromLocal8Bit(text.data(), static_cast<qsizetype>(text.size())));
      return true;
    });
  };
}

}  // namespace brunvel
