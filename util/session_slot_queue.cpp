// Parsing and rewriting of the session slot queue.
#include "util/session_slot_queue.h"

#include <cctype>
#include <charconv>
#include <vector>

#include <fmt/format.h>

namespace brunvel {

namespace {

struct Token {
  size_t begin = 0;
  size_t end = 0;
  int32_t slot = 0;
};

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

// The slot numbers of a queue with their places; false when any piece is not a slot number.
bool Tokens(std::string_view queue, std::vector<Token>& tokens) {
  size_t i = 0;
  while (i < queue.size()) {
    if (IsBlank(queue[i])) {
      ++i;
      continue;
    }
    Token token;
    token.begin = i;
    while (i < queue.size() && !IsBlank(queue[i])) ++i;
    token.end = i;
    const auto [rest, error] = std::from_chars(queue.data() + token.begin, queue.data() + token.end, token.slot);
    if (error != std::errc() || rest != queue.data() + token.end || token.slot < 0 || token.slot >= kSessionSlots)
      return false;
    tokens.push_back(token);
  }
  return true;
}

}  // namespace

SessionIdContents SessionIdParse(std::string_view text) {
  SessionIdContents contents;
  size_t i = 0;
  while (i < text.size() && IsBlank(text[i])) ++i;
  // A number that is negative or too large counts as none: the numbering starts again.
  size_t digits = i;
  while (digits < text.size() && std::isdigit(static_cast<unsigned char>(text[digits]))) ++digits;
  int32_t id = 0;
  if (digits > i && std::from_chars(text.data() + i, text.data() + digits, id).ec == std::errc()) {
    contents.lastSessionId = id;
    i = digits;
  }
  // Line 1 was read with "%d\n", whose line-end matches every blank and line end
  // that follows, so the queue starts at the next non-blank character.
  while (i < text.size() && IsBlank(text[i])) ++i;
  if (i >= text.size()) return contents;
  size_t end = text.find('\n', i);
  if (end == std::string_view::npos) end = text.size();
  std::string_view line = text.substr(i, end - i);
  while (!line.empty() && (line.back() == ' ' || line.back() == '\r')) line.remove_suffix(1);
  std::vector<Token> tokens;
  if (Tokens(line, tokens)) {
    contents.queueState = SessionIdContents::Queue::Valid;
    contents.queue = std::string(line);
  } else {
    contents.queueState = SessionIdContents::Queue::Damaged;
  }
  return contents;
}

std::string SessionIdText(int32_t lastSessionId, std::string_view queue) {
  return fmt::format("{}\n{}\n", lastSessionId, queue);
}

std::string SlotQueueNew() {
  std::string queue;
  for (int32_t slot = 0; slot < kSessionSlots; ++slot) queue += fmt::format("{:3d}", slot);
  return queue;
}

SlotTaken SlotQueueTake(std::string_view queue, const std::function<bool(int32_t slot)>& claim) {
  std::vector<Token> tokens;
  Tokens(queue, tokens);
  for (size_t k = 0; k < tokens.size(); ++k) {
    if (!claim(tokens[k].slot)) continue;
    SlotTaken taken;
    taken.slot = tokens[k].slot;
    if (k == 0) {
      taken.queue = std::string(queue.substr(tokens[k].end));
    } else {
      // Without the number and the blanks before it.
      taken.queue = std::string(queue.substr(0, tokens[k - 1].end)) + std::string(queue.substr(tokens[k].end));
    }
    return taken;
  }
  SlotTaken taken;
  taken.queue = std::string(queue);
  for (int32_t slot = 0; slot < kSessionSlots; ++slot) {
    if (claim(slot)) {
      taken.slot = slot;
      break;
    }
  }
  return taken;
}

std::string SlotQueueReturn(std::string_view queue, int32_t slot) { return fmt::format("{} {}", queue, slot); }

}  // namespace brunvel
