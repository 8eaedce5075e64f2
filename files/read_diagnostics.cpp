// Collected reader messages, and showing them.
#include "files/read_diagnostics.h"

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

}  // namespace

ReadMessagesOnceEach::ReadMessagesOnceEach() : outer_(innermostSpan) { innermostSpan = this; }
ReadMessagesOnceEach::~ReadMessagesOnceEach() { innermostSpan = outer_; }

void ReadDiagnosticsShow(const ReadDiagnostics& diagnostics) {
  RefusalLedger* told = nullptr;
  if (innermostSpan != nullptr)
    told = &innermostSpan->told_;
  else if (JobGate::busy())
    told = &ReaderRefusals();
  for (const PromptRequest& request : diagnostics) {
    const bool again =
        told != nullptr && request.buttons == PromptButtons::Ok && told->Meet(request.text, request.caption).count > 1;
    if (!again) CorePrompt(request);
  }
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
