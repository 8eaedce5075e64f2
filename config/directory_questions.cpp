// Asking for and creating a missing folder.
#include "config/directory_questions.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "core/data/services/prompt_services.h"

namespace brunvel {

namespace {

std::string InOtherWords(const std::string& given, const std::string& full) {
  return given == full ? std::string() : " (i e, " + full + ")";
}

PromptAnswer Ask(const std::string& text, PromptButtons buttons, PromptIcon icon) {
  PromptRequest request;
  request.text = text;
  request.buttons = buttons;
  request.icon = icon;
  return CorePrompt(request);
}

// Creates one level; on failure tells the user why and returns false.
bool CreateOneLevel(const std::string& given, const std::string& full) {
  std::error_code error;
  if (std::filesystem::create_directory(full, error) && !error) return true;
  if (!error) error = std::make_error_code(std::errc::file_exists);
  Ask("Error when attempting to create directory " + given + ": " + error.message(), PromptButtons::Ok,
      PromptIcon::Error);
  return false;
}

}  // namespace

bool DirectoryCreateAsk(const void* guard, const std::string& baseFolder, const std::string& folder) {
  if (guard != nullptr) return false;
  const std::string full = !folder.empty() && folder[0] == '/' ? folder : baseFolder + "/" + folder;
  std::error_code error;
  if (std::filesystem::is_directory(full, error)) return true;
  if (Ask("Directory " + folder + InOtherWords(folder, full) + " does not exist\n\nDo you want to create it?",
          PromptButtons::YesNo, PromptIcon::Question) != PromptAnswer::Yes)
    return false;
  return CreateOneLevel(folder, full);
}

int32_t OutputDirectoryCheck(bool ask, const std::string& givenFolder, const std::string& fullPath,
                             bool offerYesForAll) {
  std::error_code error;
  const auto status = std::filesystem::status(fullPath, error);
  if (std::filesystem::is_directory(status)) {
    if (!ask) return kOutputFolderUse;
    const std::string inOtherWords = InOtherWords(givenFolder, fullPath);
    const std::string question = "Do you want to use it, possibly overwriting files already in it?";
    if (offerYesForAll) {
      ChoiceRequest request;
      request.caption = "Output directory for scan files";
      request.texts = {"Directory " + givenFolder + " already exists", inOtherWords, question};
      request.buttons = {"Yes", "Yes for all", "No"};
      const int button = CoreChoice(request).button;
      return button == 0 ? kOutputFolderUse : button == 1 ? kOutputFolderUseForAll : kOutputFolderDeclined;
    }
    const std::string text = "Directory " + givenFolder + inOtherWords + " already exists\n\n" + question;
    return Ask(text, PromptButtons::YesNo, PromptIcon::Question) == PromptAnswer::Yes ? kOutputFolderUse
                                                                                      : kOutputFolderDeclined;
  }
  if (std::filesystem::exists(status)) {
    Ask("A file " + givenFolder + InOtherWords(givenFolder, fullPath) +
            " already exists,\nso you cannot have a directory with the same name.",
        PromptButtons::Ok, PromptIcon::Error);
    return kOutputFolderIsFile;
  }
  return CreateOneLevel(givenFolder, fullPath) ? kOutputFolderCreated : kOutputFolderCreateFailed;
}

}  // namespace brunvel
