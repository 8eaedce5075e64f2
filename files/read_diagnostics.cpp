// Collected reader messages, and showing them.
#include "files/read_diagnostics.h"

#include <algorithm>
#include <utility>

#include "core/data/services/job_gate.h"
#include "core/data/services/prompt_services.h"
#include "util/box_list.h"

namespace brunvel {

void ReadDiagnosticAdd(ReadDiagnostics& diagnostics, PromptIcon icon, std::string text) {
  PromptRequest& request = diagnostics.emplace_back();
  request.text = std::move(text);
  request.caption = "Brunvel";
  request.icon = icon;
}

std::string BytesShown(std::string_view text, QuotedText kind) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string shown;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    const bool kept = kind == QuotedText::Line ? (byte >= 0x20 && byte < 0x7F) || byte == '\t'
                                               : byte >= 0x20 && byte != 0x7F;
    if (kept) {
      shown += c;
    } else {
      shown += "\\x";
      shown += kHex[byte >> 4];
      shown += kHex[byte & 0xF];
    }
  }
  return shown;
}

std::string LineForMessage(std::string_view line) {
  constexpr size_t kShownCharacters = 100;
  std::string shown;
  for (size_t k = 0; k < line.size(); ++k) {
    const std::string piece = BytesShown(line.substr(k, 1), QuotedText::Line);
    if (shown.size() + piece.size() > kShownCharacters) return shown + "...";
    shown += piece;
  }
  return shown;
}

namespace {

// The readers' messages told in the current job. A job reads the file of
// every run it names, so one missing file that 32 runs name would give 32
// equal boxes: a job tells a message once.
RefusalLedger& ReaderRefusals() {
  static RefusalLedger ledger;
  return ledger;
}

thread_local ReadMessagesOnceEach* innermostSpan = nullptr;
thread_local ReadMessagesByFile* innermostGathering = nullptr;

// Whether an OK box of this text was told already; counts it as told.
bool ToldBefore(RefusalLedger* told, const PromptRequest& request) {
  return told != nullptr && request.buttons == PromptButtons::Ok && told->Meet(request.text, request.caption).count > 1;
}

// The text with the file's name and its folder taken out: messages about
// different files that read alike but for them share it.
std::string WithoutFile(std::string text, const std::string& path) {
  const size_t cut = path.find_last_of("/\\");
  const std::string name = cut == std::string::npos ? path : path.substr(cut + 1);
  const std::string folder = cut == std::string::npos ? std::string() : path.substr(0, cut);
  for (const std::string& part : {path, name, folder}) {
    if (part.empty()) continue;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
      text.replace(at, part.size(), "\x01");
  }
  return text;
}

}  // namespace

ReadMessagesOnceEach::ReadMessagesOnceEach() : outer_(innermostSpan) { innermostSpan = this; }
ReadMessagesOnceEach::~ReadMessagesOnceEach() { innermostSpan = outer_; }

ReadMessagesByFile::ReadMessagesByFile() : outer_(innermostGathering) { innermostGathering = this; }

RefusalLedger* ReadMessagesByFile::TellingLedger() {
  if (innermostSpan != nullptr) return &innermostSpan->told_;
  if (JobGate::busy()) return &ReaderRefusals();
  return nullptr;
}

ReadMessagesByFile::~ReadMessagesByFile() {
  innermostGathering = outer_;
  // The messages in the order first met, those alike but for their file together.
  struct Group {
    std::string key;
    std::vector<const Kept*> members;
  };
  std::vector<Group> groups;
  for (const Kept& kept : kept_) {
    const std::string key = kept.path.empty() ? kept.request.text : WithoutFile(kept.request.text, kept.path);
    auto group = std::find_if(groups.begin(), groups.end(), [&](const Group& g) {
      return g.key == key && g.members.front()->request.caption == kept.request.caption &&
             g.members.front()->request.buttons == kept.request.buttons;
    });
    if (group == groups.end()) {
      groups.push_back({key, {&kept}});
    } else if (std::none_of(group->members.begin(), group->members.end(), [&](const Kept* k) {
                 return k->request.text == kept.request.text && k->path == kept.path;
               })) {
      group->members.push_back(&kept);
    }
  }
  RefusalLedger* told = TellingLedger();
  for (const Group& group : groups) {
    // Each file's own message counts as told, so a later read of one of the
    // files in the same job does not tell it again.
    bool toldAll = true;
    for (const Kept* member : group.members) toldAll = ToldBefore(told, member->request) && toldAll;
    if (toldAll) continue;
    PromptRequest request = group.members.front()->request;
    if (group.members.size() > 1) {
      // A message that names its file stands for the first; one that names
      // none is followed by every file it was met for.
      const std::string& first = group.members.front()->path;
      const bool namesFirst = request.text.find(first.substr(first.find_last_of("/\\") + 1)) != std::string::npos;
      std::vector<std::string> listed;
      for (size_t k = namesFirst ? 1 : 0; k < group.members.size(); ++k) listed.push_back(group.members[k]->path);
      while (!request.text.empty() && request.text.back() == '\n') request.text.pop_back();
      request.text += namesFirst ? "\n\nThe same holds for " + std::to_string(listed.size()) +
                                       (listed.size() == 1 ? " other file:\n" : " other files:\n")
                                 : "\n\nThis holds for " + std::to_string(listed.size()) + " files:\n";
      request.text += BoxListText(listed);
    }
    if (innermostGathering != nullptr)
      innermostGathering->kept_.push_back({request, {}});
    else
      CorePrompt(request);
  }
}

void ReadDiagnosticsShow(const ReadDiagnostics& diagnostics, const std::string& file) {
  if (innermostGathering != nullptr) {
    for (const PromptRequest& request : diagnostics) innermostGathering->kept_.push_back({request, file});
    return;
  }
  RefusalLedger* told = ReadMessagesByFile::TellingLedger();
  for (const PromptRequest& request : diagnostics)
    if (!ToldBefore(told, request)) CorePrompt(request);
}

void ReadDiagnosticsShowTogether(const std::string& heading, const ReadDiagnostics& diagnostics) {
  if (diagnostics.empty()) return;
  std::vector<std::string> texts;
  bool error = false;
  for (const PromptRequest& request : diagnostics) {
    std::string text = request.text;
    while (!text.empty() && text.back() == '\n') text.pop_back();
    texts.push_back(std::move(text));
    error = error || request.icon == PromptIcon::Error;
  }
  CoreMessageShow(error ? PromptIcon::Error : PromptIcon::Warning, heading + "\n\n" + BoxListText(texts));
}

}  // namespace brunvel
