// A test's job that hears the core's status posts: it holds the job gate and
// names a status sink that hands `heard` every post the job's screen would
// hear of (JobStatusPost::notify), on the posting thread.
//
//   std::vector<JobStatusPost> posts;
//   brunvel::testing::StatusPostsHeard job([&posts](const JobStatusPost& post) { posts.push_back(post); });
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>

#include "core/data/services/job_gate.h"

namespace brunvel::testing {

class StatusPostsHeard {
 public:
  explicit StatusPostsHeard(std::function<void(const JobStatusPost&)> heard) {
    std::string refusal;
    hold_ = JobGate::begin("The test job", 0, refusal);
    // A gate an earlier job still holds would leave every post unheard.
    EXPECT_TRUE(hold_) << refusal;
    hold_.statusTo([heard = std::move(heard)](const JobStatusPost& post) {
      if (post.notify) heard(post);
    });
  }
 private:
  JobGateHold hold_;
};

}  // namespace brunvel::testing
