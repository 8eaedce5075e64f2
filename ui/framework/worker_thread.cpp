// Worker threads through POSIX threads, whose attributes carry the stack size.
#include "ui/framework/worker_thread.h"

#include <sys/resource.h>
#include <unistd.h>

#include <exception>
#include <memory>
#include <system_error>
#include <utility>

namespace brunvel {

namespace {

// Carries settings and job through the single void pointer that pthread_create passes on. Both are
// held by value, so the constructor's arguments may go before the thread starts.
struct Start {
  WorkerThreadSettings settings;
  std::function<void()> body;
};

void* Trampoline(void* argument) {
  // Owning the block from the first line frees it once the body has returned.
  const std::unique_ptr<Start> start(static_cast<Start*>(argument));
  // Linux gives each thread its own nice value, inherited by the threads it creates.
  if (start->settings.lowestPriority) setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), workerLowestNiceness);
  start->body();
  return nullptr;
}

// Attributes destroyed with their scope.
class Attributes {
 public:
  Attributes() { pthread_attr_init(&attributes_); }
  ~Attributes() { pthread_attr_destroy(&attributes_); }
  Attributes(const Attributes&) = delete;
  Attributes& operator=(const Attributes&) = delete;
  pthread_attr_t* get() { return &attributes_; }

 private:
  pthread_attr_t attributes_;
};

}  // namespace

WorkerThread::WorkerThread(const WorkerThreadSettings& settings, std::function<void()> body) {
  Attributes attributes;
  if (settings.stackBytes > 0) {
    // The pthread calls return their error number instead of setting errno. A refused size throws
    // here, before any thread exists.
    if (const int error = pthread_attr_setstacksize(attributes.get(), settings.stackBytes); error != 0)
      throw std::system_error(error, std::generic_category(), "worker thread stack size");
  }
  auto start = std::make_unique<Start>(Start{settings, std::move(body)});
  // The unique_ptr still owns the block during the call, so a failed creation frees it as the
  // exception leaves.
  if (const int error = pthread_create(&handle_, attributes.get(), &Trampoline, start.get()); error != 0)
    throw std::system_error(error, std::generic_category(), "worker thread");
  // release() only forgets the pointer, so it does not matter if the thread has already finished
  // and freed the block.
  start.release();  // the thread owns it now
  joinable_ = true;
}

// Only the flag is cleared in the source; its old handle stays behind, unused because join, detach
// and the destructor test joinable_ first.
WorkerThread::WorkerThread(WorkerThread&& other) noexcept
    : handle_(other.handle_), joinable_(std::exchange(other.joinable_, false)) {}

WorkerThread& WorkerThread::operator=(WorkerThread&& other) noexcept {
  if (joinable_) std::terminate();
  handle_ = other.handle_;
  joinable_ = std::exchange(other.joinable_, false);
  return *this;
}

WorkerThread::~WorkerThread() {
  if (joinable_) std::terminate();
}

void WorkerThread::join() {
  // Unlike std::thread, which throws here, a second join or one on an empty object does nothing.
  if (!joinable_) return;
  pthread_join(handle_, nullptr);
  joinable_ = false;
}

void WorkerThread::detach() {
  if (!joinable_) return;
  pthread_detach(handle_);
  joinable_ = false;
}

}  // namespace brunvel
