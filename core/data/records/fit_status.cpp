// Fit-status buffers, their flags and the posting to the main window.
#include "core/data/records/fit_status.h"

#include <algorithm>
#include <mutex>

#include "core/data/services/job_gate.h"
#include "core/data/services/progress_services.h"
#include "core/data/text/blank_trim.h"

namespace FITSTATUS {
namespace {

struct Buffer {
  std::mutex lock;
  std::atomic<uint8_t> changed{0};
  char* text = nullptr;
  size_t size = 0;  // bytes, the NUL included
};

// Static storage, like the records: 1.8 MB of pages costs nothing until used.
char gMainText[kStatusTextSize];
char gLines[kStatusLines][kStatusTextSize];
char gPages[kMaxStatusPages + 1][kStatusPageSize];

struct Buffers {
  Buffer main;
  Buffer lines[kStatusLines];
  Buffer pages[kMaxStatusPages + 1];
  Buffers() {
    main.text = gMainText;
    main.size = kStatusTextSize;
    for (int i = 0; i < kStatusLines; ++i) {
      lines[i].text = gLines[i];
      lines[i].size = kStatusTextSize;
    }
    for (int i = 0; i <= kMaxStatusPages; ++i) {
      pages[i].text = gPages[i];
      pages[i].size = kStatusPageSize;
    }
  }
};

Buffers& buffers() {
  static Buffers instance;
  return instance;
}

int32_t PageCount() { return std::clamp(NSTATUSPAGES.load(std::memory_order_relaxed), 0, kMaxStatusPages); }

// The text without its trailing blanks, at most the capacity, then a NUL;
// the main text's details, when given, change with it under its lock.
void Write(Buffer& buffer, std::string_view text, const std::array<double, 10>* progress = nullptr,
           const FITDETAILTYPE* detail = nullptr) {
  const std::string_view kept = brunvel::TrailingBlanksTrimmed(text).substr(0, buffer.size - 1);
  {
    const std::lock_guard guard(buffer.lock);
    std::copy(kept.begin(), kept.end(), buffer.text);
    buffer.text[kept.size()] = '\0';
    if (progress) FITPROGRESSCOPY = *progress;
    if (detail) FITDETAILCOPY = *detail;
  }
  buffer.changed.store(1, std::memory_order_release);
}

Buffer* Find(StatusBuffer kind, int32_t n) {
  Buffers& b = buffers();
  switch (kind) {
    case StatusBuffer::Line: return n >= 1 && n <= kStatusLines ? &b.lines[n - 1] : nullptr;
    case StatusBuffer::Page: return n >= 1 && n <= PageCount() + 1 ? &b.pages[n - 1] : nullptr;
    case StatusBuffer::Main: return n == 1 ? &b.main : nullptr;
  }
  return nullptr;
}

// Every write goes to the job's status sink; the screen is to hear of it
// when it asked for a refresh or the writer insists. A write it does not
// hear of is still in the buffers that the screen's next frame takes.
void Post(int32_t reset, int32_t pages, bool force) {
  const auto& shown = brunvel::progressServices().fitScreenShown;
  const bool notify = force || (shown && shown() != 0);
  brunvel::JobGate::status({.reset = reset != 0, .pages = (pages & 1) != 0, .notify = notify});
}

// The common path of the four setting routines; kind < 0 or > 2 sets nothing.
void Set(int32_t kind, int32_t n, std::string_view text, bool force) {
  Buffers& b = buffers();
  if (n == 0) {
    Write(b.main, "");
    for (Buffer& line : b.lines) Write(line, text);
    Write(b.main, text);
    return Post(1, 0, force);
  }
  if (n < 0) {
    for (int32_t page = 1; page <= PageCount(); ++page) Write(b.pages[page - 1], text);
    return Post(0, 1, force);
  }
  switch (kind) {
    case 0: Write(b.lines[std::min(n, kStatusLines) - 1], text); break;
    case 1: Write(b.pages[std::min(n, PageCount() + 1) - 1], text); break;
    case 2: Write(b.main, text); break;
    default: return;
  }
  Post(0, 0, force);
}

}  // namespace

void FITSTATUSEXPORT() {
  const auto& exportTo = brunvel::progressServices().fitStatusExport;
  if (!exportTo) return;
  brunvel::FitStatusLayout layout;
  layout.lineSize = kStatusTextSize;
  layout.lineCount = kStatusLines;
  layout.pageSize = kStatusPageSize;
  layout.pageCount = PageCount() + 1;
  layout.mainSize = kStatusTextSize;
  layout.mainCount = 1;
  exportTo(layout);
}

void FITFAILURESET(std::string_view text) {
  std::string coded(1, '\b');
  coded += text;
  FITSTATUSSET(coded);
}

void FITSTATUSSET(std::string_view text, const std::array<double, 10>* progress, const FITDETAILTYPE* detail) {
  Write(buffers().main, text, progress, detail);
  Post(0, 0, false);
}

void FITSTATUSLINE(int32_t n, std::string_view text, bool force) { Set(0, n, text, force); }
void FITSTATUSRUNLINE(int32_t n, std::string_view text, bool force) { Set(1, n, text, force); }
void FITSTATUSMAINLINE(int32_t n, std::string_view text, bool force) { Set(2, n, text, force); }
void FITSTATUSTEXTSET(int32_t kind, int32_t n, std::string_view text, bool force) { Set(kind, n, text, force); }

void FITSTATUSLINEGET(brunvel::FixedText<1000>& result, int32_t n) {
  result.clear();
  Buffer* line = Find(StatusBuffer::Line, n);
  if (!line) return;
  const std::lock_guard guard(line->lock);
  result = std::string_view(line->text, std::find(line->text, line->text + line->size, '\0') - line->text);
}

bool FitStatusChanged(StatusBuffer kind, int32_t n) {
  const Buffer* buffer = Find(kind, n);
  return buffer && buffer->changed.load(std::memory_order_acquire) != 0;
}

FitAlert FitAlertTake() {
  Buffer& main = buffers().main;
  const std::lock_guard guard(main.lock);
  main.changed.store(0, std::memory_order_relaxed);
  return {std::string(main.text, std::find(main.text, main.text + main.size, '\0') - main.text), FITPROGRESSCOPY,
          FITDETAILCOPY};
}

std::string FitAlertText() {
  Buffer& main = buffers().main;
  const std::lock_guard guard(main.lock);
  return std::string(main.text, std::find(main.text, main.text + main.size, '\0') - main.text);
}

std::string FitStatusTake(StatusBuffer kind, int32_t n) {
  Buffer* buffer = Find(kind, n);
  if (!buffer) return {};
  const std::lock_guard guard(buffer->lock);
  buffer->changed.store(0, std::memory_order_relaxed);
  return std::string(buffer->text, std::find(buffer->text, buffer->text + buffer->size, '\0') - buffer->text);
}

}  // namespace FITSTATUS
