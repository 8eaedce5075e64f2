// The child process runs the executable the parent runs.
#include "tests/support/gui/child_test_process.h"

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>

namespace brunvel::testing {

FreshProcessRun TestsRunInFreshProcess(const std::string& filter,
                                       const std::vector<std::pair<std::string, std::string>>& environment,
                                       int milliseconds) {
  QProcessEnvironment childEnvironment = QProcessEnvironment::systemEnvironment();
  // A name already in the parent's environment takes the value given here.
  for (const auto& [name, value] : environment)
    childEnvironment.insert(QString::fromStdString(name), QString::fromStdString(value));
  QProcess child;
  child.setProcessEnvironment(childEnvironment);
  child.setProcessChannelMode(QProcess::MergedChannels);
  // Arguments go as a list without a shell, so wildcards in the filter reach googletest unchanged.
  child.start(QCoreApplication::applicationFilePath(),
              {QString::fromStdString("--gtest_filter=" + filter), "--gtest_also_run_disabled_tests"});
  FreshProcessRun run;
  run.ended = child.waitForFinished(milliseconds);
  // On a timeout the child is killed and given up to five seconds to go, so that the output
  // gathered so far can still be read.
  if (!run.ended) {
    child.kill();
    child.waitForFinished(5000);
  }
  run.output = child.readAll().toStdString();
  // A crashed or killed child keeps exit code -1.
  if (run.ended && child.exitStatus() == QProcess::NormalExit) run.exitCode = child.exitCode();
  return run;
}

}  // namespace brunvel::testing
