// Line readers and commented-line writers shared by the program's text files.
#include "util/line_file.h"

#include <cstring>
#include <string>

#include "util/text_helpers.h"

namespace {

constexpr int kCommentColumn = 40;

}  // namespace

char* FileLineRead(char* buffer, int bufferSize, FILE* stream) {
  if (std::fgets(buffer, bufferSize, stream) == nullptr) return nullptr;
  size_t length = std::strlen(buffer);
  // Only a piece that holds the line feed is changed. For "ab\r\n" end moves from 3 to 2, and the
  // line feed and terminator are written at 2 and 3, never beyond the old end. A lone line feed
  // has nothing before it to remove.
  if (length >= 2 && buffer[length - 1] == '\n') {
    size_t end = length - 1;
    while (end > 0 && buffer[end - 1] == '\r') --end;
    buffer[end] = '\n';
    buffer[end + 1] = '\0';
  }
  return buffer;
}

int FileLineReadTrimmed(FILE* stream, char* buffer, int bufferSize, bool trimBlanks) {
  if (std::fgets(buffer, bufferSize, stream) == nullptr) return -1;
  size_t length = std::strlen(buffer);
  // The order matters: blanks before a carriage return are reached only once the line end is gone,
  // so "ab \r\n" with trimBlanks gives length 2. An empty line returns 0, which keeps it apart
  // from the -1 at the end of the file.
  if (length > 0 && buffer[length - 1] == '\n') --length;
  while (length > 0 && buffer[length - 1] == '\r') --length;
  while (trimBlanks && length > 0 && buffer[length - 1] == ' ') --length;
  buffer[length] = '\0';
  return static_cast<int>(length);
}

int FileLineReadUncommented(FILE* stream, char* buffer, int bufferSize) {
  if (FileLineRead(buffer, bufferSize, stream) == nullptr) return 1;
  TextCommentStrip(buffer);
  return 0;
}

int CommentedLineWrite(const char* text, const char* comment, FILE* stream, int column) {
  if (comment == nullptr || comment[0] == '\0') {
    std::fprintf(stream, "%s\n", text);
  } else {
    const int length = static_cast<int>(std::strlen(text));
    // The width given to %*c includes the blank it prints: a text of 10 with column 40 gets 30
    // blanks, putting the comment at position 40 counted from 0. Length is counted in bytes, so
    // UTF-8 text beyond ASCII shifts the comment left.
    const int padding = length < column ? column - length : 1;
    std::fprintf(stream, "%s%*c// %s\n", text, padding, ' ', comment);
  }
  // The indicator stays set until it is cleared, so an earlier error on the stream is reported
  // here too. Output is normally buffered, so an error may show only when the stream is flushed or
  // closed.
  return std::ferror(stream);
}

int QuotedLineWrite(const char* a, const char* comment, FILE* stream) {
  const std::string value = std::string("\"") + a + "\"";
  return CommentedLineWrite(value.c_str(), comment, stream, kCommentColumn);
}

int QuotedTripleLineWrite(const char* a, const char* b, const char* c, const char* comment, FILE* stream) {
  const std::string value = std::string("\"") + a + "\" \"" + b + "\" \"" + c + "\"";
  return CommentedLineWrite(value.c_str(), comment, stream, kCommentColumn);
}

int QuotedIntPairLineWrite(const char* a, int i, int j, const char* comment, FILE* stream) {
  // Five is a minimum width, so larger numbers print in full; two 32-bit integers take at most 22
  // characters and the terminator. The pair 12 and 7 becomes "   12    7".
  char pair[32];
  std::snprintf(pair, sizeof pair, "%5d%5d", i, j);
  const std::string value = std::string("\"") + a + "\"" + pair;
  return CommentedLineWrite(value.c_str(), comment, stream, kCommentColumn);
}
