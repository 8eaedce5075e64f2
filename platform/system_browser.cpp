// xdg-open is the desktop-neutral way to show a file in the user's chosen program.
#include "platform/system_browser.h"

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QUrl>

namespace brunvel {

bool SystemBrowserOpen(const std::string& path) {
  const QString url = QUrl::fromLocalFile(QString::fromStdString(path)).toString();
  return QProcess::startDetached("xdg-open", QStringList{url});
}

}  // namespace brunvel
