// The application profile in place of the registry: integers and texts by
// section and key in an INI file in the per-user configuration folder.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

class QSettings;
class QString;
class QVariant;

namespace brunvel {

class AppProfile {
 public:
  // The profile of this user: "Brunvel.ini" in UserConfigDirectory().
  static AppProfile& Instance();

  // Opening removes the temporaries an earlier writer of the file left when
  // it was killed ("Brunvel.ini.XXXXXX" beside it), never while a writer of
  // the file holds its lock. Something other than a regular file in the
  // file's place (a named pipe, a device, a folder) is never opened: the
  // profile then keeps its values for this session only, and refusal() says why.
  explicit AppProfile(const std::string& iniPath);
  ~AppProfile();
  AppProfile(const AppProfile&) = delete;
  AppProfile& operator=(const AppProfile&) = delete;

  // Keys may hold '\' as a level separator ("User_3\Path"), stored as subgroups.
  int ProfileIntGet(std::string_view section, std::string_view key, int defaultValue) const;
  std::string ProfileStringGet(std::string_view section, std::string_view key,
                               std::string_view defaultValue) const;
  // Written to the file at once; false when the file could not be written.
  bool ProfileIntWrite(std::string_view section, std::string_view key, int value);
  bool ProfileStringWrite(std::string_view section, std::string_view key, std::string_view value);
  // Runs writes (calls of the two above) and writes the file once at their
  // end instead of once per value; false when that write failed.
  bool ProfileWriteTogether(const std::function<void()>& writes);

  std::string filePath() const;
  // Why the file is not used (for a message naming it); empty when it is.
  const std::string& refusal() const { return refusal_; }

 private:
  // Writes the file now unless a ProfileWriteTogether is collecting writes.
  bool Sync();

  // The file's value of key, or this session's when the file is refused.
  QVariant Value(const QString& key) const;
  void ValueSet(const QString& key, const QVariant& value);

  std::string iniPath_;
  std::unique_ptr<QSettings> settings_;  // null when the file is refused
  std::map<std::string, std::string> sessionValues_;  // the values, as texts, while the file is refused
  std::string refusal_;
  bool collecting_ = false;
};

}  // namespace brunvel
