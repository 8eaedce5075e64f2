// Where a control file lies.
#include "config/control_file_path.h"

#include <sys/stat.h>

#include <cctype>
#include <cerrno>

#include "core/data/services/prompt_services.h"
#include "util/text_helpers.h"

namespace brunvel {

namespace {

bool IsAbsolute(const std::string& name) {
  const bool drive = name.size() >= 2 && std::isalpha(static_cast<unsigned char>(name[0])) && name[1] == ':';
  return drive || name.compare(0, 2, "\\\\") == 0 || (!name.empty() && name[0] == '/');
}

std::string WithSlashes(std::string path) {
  for (char& c : path)
    if (c == '\\') c = '/';
  return path;
}

}  // namespace

int32_t ControlFilePathResolve(const std::string& referencePath, const std::string& dataRoot, std::string& name) {
  if (name.find_first_of("\\/") != std::string::npos) {
    if (!IsAbsolute(name)) {
      const std::string& root = dataRoot;
      const std::string local = WithSlashes(name);
      if (StringCompareNoCase(local.substr(0, root.size() + 1), root + "/") != 0) {
        if (name[0] == '\\') {
          PromptRequest warning;
          warning.text =
              "The partial path for a control file cannot begin with \"\\\"; it has been removed.\n"
              "The first part of the path in this case is the experiment folder.";
          warning.icon = PromptIcon::Warning;
          CorePrompt(warning);
          name.erase(0, 1);
        }
        name = root + "/" + name;
      }
    }
  } else {
    const size_t separator = referencePath.find_last_of("\\/");
    name = (separator == std::string::npos ? referencePath : referencePath.substr(0, separator)) + "/" + name;
  }
  name = WithSlashes(name);
  if (name.size() < 4 || name.compare(name.size() - 4, 4, ".abc") != 0) name += ".abc";

  struct stat status {};
  if (::stat(name.c_str(), &status) == 0) return 0;
  if (errno != ENOENT) return -1;
  // A missing file in an existing folder is a new file; a missing folder is an error.
  const std::string folder = name.substr(0, name.rfind('/'));
  return ::stat(folder.empty() ? "/" : folder.c_str(), &status) == 0 && S_ISDIR(status.st_mode) ? 1 : -1;
}

}  // namespace brunvel
