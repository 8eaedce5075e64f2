// Line-by-line walk over the bytes of an experiment database file, shared by
// its two readers: each line keeps its line feed, a CR before it is dropped,
// and the byte position in the file is known at every step.
#pragma once

#include <string>

namespace brunvel {

class DatabaseLines {
 public:
  explicit DatabaseLines(const std::string& contents) : contents_(contents) {}

  // The next line (with its line feed when it has one); false at the end.
  bool next(std::string& line) {
    if (at_ >= contents_.size()) return false;
    const size_t end = contents_.find('\n', at_);
    const size_t stop = end == std::string::npos ? contents_.size() : end + 1;
    line.assign(contents_, at_, stop - at_);
    at_ = stop;
    if (line.size() >= 2 && line[line.size() - 1] == '\n' && line[line.size() - 2] == '\r')
      line.erase(line.size() - 2, 1);
    return true;
  }
  size_t position() const { return at_; }
  void seek(size_t at) { at_ = at < contents_.size() ? at : contents_.size(); }

 private:
  const std::string& contents_;
  size_t at_ = 0;
};

}  // namespace brunvel
