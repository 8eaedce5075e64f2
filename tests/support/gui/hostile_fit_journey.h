// What the journeys of damaged input and failing disks share: a small
// velocity run written as the instrument writes its scan files, preprocessed
// from the main menu, and fitted once from the control screen with the
// one-species model, as a user does before anything goes wrong.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "tests/support/gui/journey_fit.h"

namespace brunvel::testing {

class HostileFitJourney : public FitJourneyTest {
 protected:
  // Three scans of a moving boundary in folder (created).
  static std::vector<std::filesystem::path> VelocityScans(const std::filesystem::path& folder);
  // The scans of folder preprocessed into a stored run named `name` in it;
  // empty, with a failure, when none was stored or a message was shown.
  std::filesystem::path StoredVelocityRun(const std::filesystem::path& folder, const char* name);
  // Fits the sedimentation coefficient of the stored run with the model
  // "Ideal" (added to the user's models), the control file `control`. Returns
  // the fit screen's current values (empty when the fit did not end).
  std::map<std::string, double> VelocityFit(const std::filesystem::path& run, const std::filesystem::path& control);
  // The files in folder by name, with their sizes.
  static std::map<std::string, uintmax_t> FilesIn(const std::filesystem::path& folder);
};

}  // namespace brunvel::testing
