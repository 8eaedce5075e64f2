#include "platform/display_pipe.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/pipe_listener.h"
#include "tests/support/temp_dir.h"

namespace {

using Listener = brunvel::testing::PipeListener;
using namespace std::string_literals;

TEST(DisplayPipe, EachTextIsOneMessageWithItsZeroByteAfterTheHello) {
  brunvel::testing::TempDir dir;
  Listener listener(dir / "PlotMonitorPipe");
  brunvel::DisplayPipe pipe;
  EXPECT_EQ(pipe.Connect(dir / "PlotMonitorPipe", "hello"), 0);
  listener.Accept();
  EXPECT_TRUE(pipe.connected());
  EXPECT_EQ(pipe.Send("$D"), 1);
  EXPECT_EQ(pipe.Send(""), 1);
  EXPECT_EQ(pipe.Send("ReplotWide: scaleOnly=1"), 1);
  EXPECT_EQ(listener.Next(), "hello\0"s);
  EXPECT_EQ(listener.Next(), "$D\0"s);
  EXPECT_EQ(listener.Next(), "\0"s);
  EXPECT_EQ(listener.Next(), "ReplotWide: scaleOnly=1\0"s);
}

TEST(DisplayPipe, WithoutAListenerEverySendIsSkippedWithOne) {
  brunvel::testing::TempDir dir;
  brunvel::DisplayPipe pipe;
  EXPECT_EQ(pipe.Connect(dir / "PlotMonitorPipe", "hello"), 0);
  EXPECT_FALSE(pipe.connected());
  EXPECT_EQ(pipe.Send("MonitorInfoGet"), 1);
}

// A listener that never reads must not hold up the threads that write.
TEST(DisplayPipe, AStalledListenerNeverBlocksSendersOnSeveralThreads) {
  brunvel::testing::TempDir dir;
  Listener listener(dir / "PlotMonitorPipe");
  brunvel::DisplayPipe pipe;
  ASSERT_EQ(pipe.Connect(dir / "PlotMonitorPipe", "hello"), 0);
  listener.Accept();

  std::atomic<int> dropped{0};
  std::vector<std::thread> senders;
  const std::string line(200, 'x');
  for (int t = 0; t < 4; ++t) {
    senders.emplace_back([&] {
      for (int i = 0; i < 5000; ++i)
        if (pipe.Send(line) == 0) ++dropped;
    });
  }
  for (std::thread& sender : senders) sender.join();
  EXPECT_GT(dropped.load(), 0);  // the buffer filled and later texts were dropped, not waited for
  EXPECT_EQ(listener.Next(), "hello\0"s);
}

TEST(DisplayPipe, ThePathIsInTheRuntimeFolderWhenThereIsOne) {
  const char* saved = std::getenv("XDG_RUNTIME_DIR");
  const std::string restore = saved ? saved : "";
  ::setenv("XDG_RUNTIME_DIR", "/run/user/4242", 1);
  EXPECT_EQ(brunvel::DisplayPipePath(), std::filesystem::path("/run/user/4242/PlotMonitorPipe"));
  ::unsetenv("XDG_RUNTIME_DIR");
  EXPECT_EQ(brunvel::DisplayPipePath().filename(), "PlotMonitorPipe");
  EXPECT_NE(brunvel::DisplayPipePath().parent_path(), std::filesystem::path("/run/user/4242"));
  if (saved) ::setenv("XDG_RUNTIME_DIR", restore.c_str(), 1);
}

}  // namespace
