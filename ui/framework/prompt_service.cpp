// Marshalling of prompts to the interface thread and their Qt dialogs.
#include "ui/framework/prompt_service.h"

#include <QApplication>
#include <QFileDialog>

#include <atomic>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "ui/framework/active_window_return.h"
#include "ui/framework/file_type_choice.h"
#include "ui/framework/interface_thread.h"
#include "ui/framework/message_box_window.h"

namespace brunvel {

namespace {

std::atomic<PromptAnswerer*> installedAnswerer{nullptr};

// The window a prompt belongs to. Just after another dialog closed (a Save
// As) no window is active yet: the prompt then goes to the modal window the
// user is in, else to a visible window. A prompt without a parent would be a
// main window of its own, and with the main menu hidden closing it would end
// the program.
QWidget* PromptParent() {
  if (QWidget* active = QApplication::activeWindow()) return active;
  if (QWidget* modal = QApplication::activeModalWidget()) return modal;
  for (QWidget* window : QApplication::topLevelWidgets())
    if (window->isVisible() && window->windowType() != Qt::Popup && window->windowType() != Qt::ToolTip) return window;
  return nullptr;
}

PromptAnswer ShowOnInterfaceThread(const PromptRequest& request) {
  if (PromptAnswerer* answerer = installedAnswerer.load()) return answerer->answerMessage(request);
  MessageBoxWindow box(request, PromptParent());
  return box.Ask();
}

// The file type each list of filters showed last, by the list's text: a file
// dialog opens on the kind of the files in its folder, else on the type the
// user chose there last in this session.
std::map<std::string, QString>& LastFilterChoices() {
  static std::map<std::string, QString> choices;
  return choices;
}

// The paths chosen in the file dialog of `request`; empty for Cancel. A
// proposed name with wildcards is left out: the filter already shows those files.
QStringList FilesChosen(const FileDialogRequest& request) {
  QFileDialog dialog(PromptParent(), QString::fromStdString(request.caption), QString::fromStdString(request.directory),
                     QString::fromStdString(request.filter));
  dialog.setAttribute(Qt::WA_QuitOnClose, false);
  switch (request.kind) {
    case FileDialogKind::Open:
      // Several names typed or picked are all taken by the dialog, so that
      // the refusal below can tell the user; a one-file dialog would keep one
      // of them without a word.
      dialog.setFileMode(QFileDialog::ExistingFiles);
      break;
    case FileDialogKind::OpenSeveral:
      dialog.setFileMode(QFileDialog::ExistingFiles);
      break;
    case FileDialogKind::Save:
      dialog.setAcceptMode(QFileDialog::AcceptSave);
      dialog.setFileMode(QFileDialog::AnyFile);
      break;
    case FileDialogKind::Folder:
      dialog.setFileMode(QFileDialog::Directory);
      dialog.setOption(QFileDialog::ShowDirsOnly);
      break;
  }
  dialog.setDefaultSuffix(QString::fromStdString(request.defaultExtension));
  if (!request.fileName.empty() && request.fileName.find_first_of("*?") == std::string::npos) {
    dialog.selectFile(QString::fromStdString(request.fileName));
  }
  if (request.placed) {
    // A dialog of the desktop's own kind places itself; ours goes where asked.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.move(request.left, request.top);
  }
  const auto last = LastFilterChoices().find(request.filter);
  FileTypeKeepShown(dialog, last != LastFilterChoices().end() ? last->second : QString());
  // A chooser of one file given several names (typed in quotes) says so and
  // asks again, rather than keep the first without a word.
  int result = QDialog::Rejected;
  for (;;) {
    {
      const ActiveWindowReturn back(dialog.parentWidget());
      result = dialog.exec();
    }
    const qsizetype picked = dialog.selectedFiles().size();
    if (result != QDialog::Accepted || request.kind == FileDialogKind::OpenSeveral || picked <= 1) break;
    ShowOnInterfaceThread({"Only one file can be chosen here, and " + std::to_string(picked) +
                               " were picked. Choose one of them.",
                           request.caption, PromptButtons::Ok, PromptIcon::Information, 1});
  }
  // A wildcard typed as a name leaves no type chosen: the last chosen one stays.
  if (!request.filter.empty() && dialog.nameFilters().contains(dialog.selectedNameFilter()))
    LastFilterChoices()[request.filter] = dialog.selectedNameFilter();
  if (result != QDialog::Accepted) return {};
  return dialog.selectedFiles();
}

std::optional<std::vector<std::string>> FileDialogOnInterfaceThread(const FileDialogRequest& request) {
  if (PromptAnswerer* answerer = installedAnswerer.load()) {
    if (request.kind == FileDialogKind::OpenSeveral) return answerer->answerFiles(request);
    std::optional<std::string> path = answerer->answerFile(request);
    if (!path) return std::nullopt;
    return std::vector<std::string>{std::move(*path)};
  }
  const QStringList chosen = FilesChosen(request);
  if (chosen.isEmpty()) return std::nullopt;
  std::vector<std::string> paths;
  for (const QString& path : chosen) paths.push_back(path.toStdString());
  return paths;
}

// The notices waiting to be shown. drainPosted is set while a call of
// NoticesShow is queued or running, so one runs at a time: a notice queued
// while a notice box is open (its event loop running) waits until that box
// is closed, and the boxes come one after another, never stacked.
struct NoticeQueue {
  std::mutex mutex;
  std::deque<PromptRequest> waiting;
  bool drainPosted = false;
};

NoticeQueue& Notices() {
  static NoticeQueue queue;
  return queue;
}

// Runs on the interface thread until the queue is empty.
void NoticesShow() {
  NoticeQueue& queue = Notices();
  for (;;) {
    PromptRequest request;
    {
      const std::lock_guard lock(queue.mutex);
      if (queue.waiting.empty()) {
        queue.drainPosted = false;
        break;
      }
      request = std::move(queue.waiting.front());
      queue.waiting.pop_front();
    }
    ShowOnInterfaceThread(request);
  }
}

}  // namespace

void PromptService::Notify(const PromptRequest& request) {
  QCoreApplication* application = QCoreApplication::instance();
  if (application == nullptr) {
    Show(request);
    return;
  }
  NoticeQueue& queue = Notices();
  bool post = false;
  {
    const std::lock_guard lock(queue.mutex);
    queue.waiting.push_back(request);
    post = !queue.drainPosted;
    queue.drainPosted = true;
  }
  if (post) QMetaObject::invokeMethod(application, NoticesShow, Qt::QueuedConnection);
}

PromptAnswer PromptService::Show(const PromptRequest& request) {
  if (QCoreApplication::instance() == nullptr && installedAnswerer.load() == nullptr) return DefaultAnswer(request);
  return OnInterfaceThread<PromptAnswer>([&] { return ShowOnInterfaceThread(request); });
}

std::optional<std::string> PromptService::FileDialog(const FileDialogRequest& request) {
  std::optional<std::vector<std::string>> paths = FileDialogSeveral(request);
  if (!paths || paths->empty()) return std::nullopt;
  return std::move(paths->front());
}

std::optional<std::vector<std::string>> PromptService::FileDialogSeveral(const FileDialogRequest& request) {
  if (QCoreApplication::instance() == nullptr && installedAnswerer.load() == nullptr) return std::nullopt;
  return OnInterfaceThread<std::optional<std::vector<std::string>>>(
      [&] { return FileDialogOnInterfaceThread(request); });
}

void PromptService::SetAnswerer(PromptAnswerer* answerer) { installedAnswerer.store(answerer); }

PromptAnswerer* PromptService::Answerer() { return installedAnswerer.load(); }

}  // namespace brunvel
