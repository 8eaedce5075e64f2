// A user runs many jobs in one session; each job's answer must be the one it
// gives in a process that ran nothing before it. A velocity fit, an
// equilibrium fit, a kinetic calculation, a simulation, a dc/dt analysis, a
// wide distribution analysis, a Quorbin analysis and a deconvolution run in
// one process in several orders (the same fit again with another
// control file's fit between), and every answer is compared bit for bit with
// the same job run alone in a fresh process: the same executable started
// again for the one job, which hands its answer back in a file. The fresh
// process gets the same inputs (the same files) and the same profile (a new
// user with the same models), so nothing but what ran before may differ.
// Before each job every record family that the job's list leaves out is
// filled with poison: a job that reads a family its list does not name gives
// another answer (or fails), whatever the earlier job happened to leave there.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "core/data/services/record_families.h"
#include "tests/support/gui/child_test_process.h"
#include "tests/support/gui/job_answer.h"
#include "tests/support/gui/journey_jobs.h"

namespace brunvel {
namespace {

using namespace testing;
namespace fs = std::filesystem;

// What the parent tells the child: the job, the folder of its inputs and the
// file for its answer.
constexpr const char* kAloneJobVariable = "BRUNVEL_JOB_ALONE";
constexpr const char* kAloneInputsVariable = "BRUNVEL_JOB_ALONE_INPUTS";
constexpr const char* kAloneAnswerVariable = "BRUNVEL_JOB_ALONE_ANSWER";

class JobOrder : public JourneyJobs {
 protected:
  // The answer of the job run alone in a fresh process; empty, with a
  // failure, when the child did not give one.
  JobAnswer AloneAnswer(const std::string& job, const fs::path& inputs) {
    const fs::path answerFile = home_.path() / ("alone_" + job + ".txt");
    const FreshProcessRun child =
        TestsRunInFreshProcess("JobOrder.DISABLED_FreshProcessJobAlone",
                               {{kAloneJobVariable, job},
                                {kAloneInputsVariable, inputs.string()},
                                {kAloneAnswerVariable, answerFile.string()}},
                               180000);
    EXPECT_TRUE(child.ended && child.exitCode == 0) << job << " alone failed:\n" << child.output;
    const std::optional<JobAnswer> answer = JobAnswerRead(answerFile);
    EXPECT_TRUE(answer.has_value() && !answer->empty()) << job << " alone gave no answer:\n" << child.output;
    return answer.value_or(JobAnswer{});
  }
};

// The orders a session takes: the jobs one way and the other way round, the
// velocity fit twice with the other velocity fit between (a fit left values of
// its control file behind for the next), every kind of job before a fit, the
// simulation and the equilibrium fit twice, and the analyses of one run after
// another's.
// The record families each job of the session names as read: the gate puts
// those back to their initial values when it grants the job; every other
// family is poisoned before it.
CoreJobs JobReads(const std::string& job) {
  const std::map<std::string, CoreJobs> analyses = {
      {"dcdt", kDcdtJob}, {"wda", kWdaJob}, {"quorbin", kQuorbinJob}, {"deconvolution", kDeconvolutionJob}};
  const auto found = analyses.find(job);
  return found == analyses.end() ? kFitJob : found->second;
}

struct JobOrderCase {
  const char* name;
  std::vector<std::string> jobs;
};
const JobOrderCase kJobOrders[] = {
    {"forwards",
     {"velocity", "equilibrium", "kinetics", "simulation", "dcdt", "wda", "quorbin", "deconvolution"}},
    {"backwards",
     {"deconvolution", "quorbin", "wda", "dcdt", "simulation", "kinetics", "equilibrium", "velocity"}},
    {"one fit, another control file, the first again", {"velocity", "velocity-other", "velocity"}},
    {"everything before a fit", {"simulation", "dcdt", "quorbin", "kinetics", "deconvolution", "velocity-other",
                                 "equilibrium", "wda", "simulation", "velocity", "equilibrium"}},
    {"the analyses after each other", {"wda", "dcdt", "deconvolution", "wda", "quorbin", "dcdt", "quorbin"}},
};

TEST_F(JobOrder, EveryJobGivesTheAnswerItGivesAloneInAFreshProcessWhateverRanBefore) {
  ASSERT_TRUE(Start());
  JobModelsAdd();
  const fs::path inputs = DataFolder() / "jobs";
  JobInputsPrepare(inputs);
  ASSERT_FALSE(HasFailure());

  std::map<std::string, JobAnswer> alone;
  for (const std::string& job : kJourneyJobNames) alone[job] = AloneAnswer(job, inputs);
  ASSERT_FALSE(HasFailure());

  for (const JobOrderCase& order : kJobOrders) {
    for (size_t k = 0; k < order.jobs.size(); ++k) {
      const std::string& job = order.jobs[k];
      RecordFamiliesPoison(JobReads(job));
      const JobAnswer answer = JobRun(job, inputs);
      ASSERT_FALSE(HasFatalFailure()) << order.name << ", job " << k + 1 << ": " << job;
      std::string differences;
      for (const std::string& difference : JobAnswerDifferences(alone[job], answer)) differences += "\n  " + difference;
      EXPECT_TRUE(differences.empty()) << "order \"" << order.name << "\", job " << k + 1 << " (" << job
                                       << ") differs from the job alone:" << differences;
    }
  }
  EXPECT_TRUE(MessagesOtherThanJobQuestions().empty()) << MessagesOtherThanJobQuestions().front();
}

// Run only as the child of the test above (disabled otherwise): a new user
// with the same models runs the one job the parent names and writes its answer.
TEST_F(JobOrder, DISABLED_FreshProcessJobAlone) {
  const char* job = std::getenv(kAloneJobVariable);
  const char* inputs = std::getenv(kAloneInputsVariable);
  const char* answerFile = std::getenv(kAloneAnswerVariable);
  ASSERT_TRUE(job != nullptr && inputs != nullptr && answerFile != nullptr) << "run only by JobOrder's parent test";
  ASSERT_TRUE(Start());
  JobModelsAdd();
  // Control files are stored only inside the user's data folder: this user's
  // copy of the inputs (their cell data files stay where the parent made them).
  const fs::path ownInputs = DataFolder() / "jobs";
  fs::copy(inputs, ownInputs, fs::copy_options::recursive);
  const JobAnswer answer = JobRun(job, ownInputs);
  ASSERT_FALSE(HasFailure());
  EXPECT_TRUE(MessagesOtherThanJobQuestions().empty()) << MessagesOtherThanJobQuestions().front();
  ASSERT_TRUE(JobAnswerWrite(answer, answerFile));
}

}  // namespace
}  // namespace brunvel
