// The application profile in place of the registry: integers and texts by
// section and key in an INI file in the per-user configuration folder.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

class QSettings;

namespace brunvel {

class AppProfile {
 public:
  // The profile of this user: "Brunvel.ini" in UserConfigDirectory().
  static AppProfile& Instance();

  // Opening removes the temporaries an earlier writer of the file left when
  // it was killed ("Brunvel.ini.XXXXXX" beside it), never while a writer of
  // the file holds its lock.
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

 private:
  // Writes the file now unless a ProfileWriteTogether is collecting writes.
  bool Sync();

  std::unique_ptr<QSettings> settings_;
  bool collecting_ = false;
};

}  // namespace brunvel
