// QSettings in INI form under the per-user configuration folder.
#include "platform/app_profile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QRegularExpression>
#include <QSettings>
#include <QString>
#include <QVariant>

#include "core/data/services/regular_file_open.h"
#include "platform/paths.h"

namespace brunvel {

namespace {

QString SettingsKey(std::string_view section, std::string_view key) {
  QString path = QString::fromUtf8(section.data(), static_cast<qsizetype>(section.size()));
  path += '/';
  path += QString::fromUtf8(key.data(), static_cast<qsizetype>(key.size()));
  path.replace('\\', '/');
  return path;
}

// QSettings replaces its file through a temporary named after it with six
// letters or digits appended, and holds "<file>.lock" while it writes. A
// leftover is removed only under that lock, and only once it is older than
// any write in progress could make it.
constexpr int kLockWaitMilliseconds = 500;
constexpr qint64 kLeftoverAgeSeconds = 60;

// The temporaries a killed writer left beside the profile: old enough that no
// write in progress can own them.
QFileInfoList KilledWritersTemporaries(const QFileInfo& ini) {
  const QRegularExpression own('^' + QRegularExpression::escape(ini.fileName()) + "\\.[A-Za-z0-9]{6}$");
  const QDateTime oldest = QDateTime::currentDateTimeUtc().addSecs(-kLeftoverAgeSeconds);
  QFileInfoList found;
  for (const QFileInfo& entry :
       ini.absoluteDir().entryInfoList({ini.fileName() + ".*"}, QDir::Files | QDir::Hidden | QDir::NoSymLinks)) {
    if (own.match(entry.fileName()).hasMatch() && entry.lastModified().toUTC() < oldest) found.append(entry);
  }
  return found;
}

void KilledWritersTemporariesRemove(const QString& iniPath) {
  const QFileInfo ini(iniPath);
  if (!ini.absoluteDir().exists()) return;
  // Taking the lock writes and syncs a file: a start that finds nothing to
  // remove, nearly every start, looks without it.
  if (KilledWritersTemporaries(ini).isEmpty()) return;
  QLockFile lock(iniPath + ".lock");
  if (!lock.tryLock(kLockWaitMilliseconds)) return;
  for (const QFileInfo& entry : KilledWritersTemporaries(ini)) QFile::remove(entry.absoluteFilePath());
}

// The refusal of the file at iniPath when it exists and is not a regular
// file; empty otherwise. Looked at before QSettings opens it, which would
// wait on a pipe for good.
std::string ProfileFileRefusal(const std::string& iniPath) {
  const int error = RegularFileOpenError(iniPath);
  if (RefusalSentence(error).empty()) return {};
  return "The settings file " + iniPath + " cannot be used: " + OpenFailureReason(error) +
         ".\n\nBrunvel keeps its settings for this session only. Remove or rename it so that Brunvel can make a "
         "new one.";
}

}  // namespace

AppProfile& AppProfile::Instance() {
  static AppProfile profile((UserConfigDirectory() / "Brunvel.ini").string());
  return profile;
}

AppProfile::AppProfile(const std::string& iniPath) : iniPath_(iniPath), refusal_(ProfileFileRefusal(iniPath)) {
  if (!refusal_.empty()) return;
  settings_ = std::make_unique<QSettings>(QString::fromStdString(iniPath), QSettings::IniFormat);
  KilledWritersTemporariesRemove(QString::fromStdString(iniPath));
}

QVariant AppProfile::Value(const QString& key) const {
  if (settings_) return settings_->value(key);
  const auto found = sessionValues_.find(key.toStdString());
  return found == sessionValues_.end() ? QVariant() : QVariant(QString::fromStdString(found->second));
}

void AppProfile::ValueSet(const QString& key, const QVariant& value) {
  if (settings_)
    settings_->setValue(key, value);
  else
    sessionValues_[key.toStdString()] = value.toString().toStdString();
}

AppProfile::~AppProfile() = default;

int AppProfile::ProfileIntGet(std::string_view section, std::string_view key, int defaultValue) const {
  bool ok = false;
  const int value = Value(SettingsKey(section, key)).toInt(&ok);
  return ok ? value : defaultValue;
}

std::string AppProfile::ProfileStringGet(std::string_view section, std::string_view key,
                                         std::string_view defaultValue) const {
  const QVariant value = Value(SettingsKey(section, key));
  if (!value.isValid()) return std::string(defaultValue);
  return value.toString().toStdString();
}

bool AppProfile::ProfileIntWrite(std::string_view section, std::string_view key, int value) {
  ValueSet(SettingsKey(section, key), value);
  return Sync();
}

bool AppProfile::ProfileStringWrite(std::string_view section, std::string_view key, std::string_view value) {
  ValueSet(SettingsKey(section, key), QString::fromUtf8(value.data(), static_cast<qsizetype>(value.size())));
  return Sync();
}

bool AppProfile::ProfileWriteTogether(const std::function<void()>& writes) {
  const bool outer = !collecting_;
  collecting_ = true;
  writes();
  if (!outer) return true;
  collecting_ = false;
  return Sync();
}

bool AppProfile::Sync() {
  if (collecting_) return true;
  // A file refused at the start, or put in the file's place since, is not touched.
  if (!settings_ || !RefusalSentence(RegularFileOpenError(iniPath_)).empty()) return false;
  settings_->sync();
  return settings_->status() == QSettings::NoError;
}

std::string AppProfile::filePath() const { return settings_ ? settings_->fileName().toStdString() : iniPath_; }

}  // namespace brunvel
