// xdg-open is the desktop-neutral way to show a file in the user's chosen program.
#include "platform/system_browser.h"

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <utility>

namespace brunvel {

bool SystemBrowserOpen(const std::string& path, std::function<void(int exitCode)> failed) {
  const QString url = QUrl::fromLocalFile(QString::fromStdString(path)).toString();
  // The opener's own messages still reach the terminal; its exit code is
  // the only word the program gets of a file it could not show.
  auto* process = new QProcess;
  process->setProgram("xdg-open");
  process->setArguments(QStringList{url});
  process->setProcessChannelMode(QProcess::ForwardedChannels);
  QObject::connect(process, &QProcess::finished, process,
                   [process, failed = std::move(failed)](int exitCode, QProcess::ExitStatus status) {
                     if ((status != QProcess::NormalExit || exitCode != 0) && failed) failed(exitCode);
                     process->deleteLater();
                   });
  process->start();
  if (process->waitForStarted()) return true;
  delete process;
  return false;
}

}  // namespace brunvel
