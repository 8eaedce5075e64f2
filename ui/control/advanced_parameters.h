// The control screen's "Advanced parameters" sheet: error estimation,
// Claverie and kinetic-integration control, fitting, simulation and
// non-ideality pages over the working control record.
#pragma once

#include <functional>

#include "ui/framework/property_sheet.h"

class CPreferenceFitting;
class CPreferenceNonIdeality;
class CPreferenceSimulating;

namespace brunvel {

struct ControlFileRecord;
struct ErrorEstPageData;
struct ModelRecord;
class CClavParams;
class CErrorEstParams;
class CKinIntParams;

class CAdvancedParameters final : public CPropertySheet {
  Q_OBJECT

 public:
  explicit CAdvancedParameters(QWidget* parent = nullptr);

  CErrorEstParams* errorEstimation = nullptr;
  CClavParams* claverie = nullptr;
  CKinIntParams* kinetics = nullptr;
  CPreferenceFitting* fitting = nullptr;
  CPreferenceSimulating* simulating = nullptr;
  CPreferenceNonIdeality* nonIdeality = nullptr;
};

// The "Advanced ..." command: runs the sheet over the record (the grid regions
// of data set 1, the statistic to minimise from the preferences, the ratio
// limits of the model's species). After OK everything is stored back, the
// grid regions into every data set, and the confidence-level question asked;
// the result is true. Otherwise the record is untouched.
// testGrid, when given, is what the error-estimation page's developer button
// "Test FStat grid" shows with the page's increments.
bool AdvancedParametersEdit(ControlFileRecord& record, const ModelRecord& model, QWidget* parent = nullptr,
                            std::function<void(const ErrorEstPageData&)> testGrid = {});

}  // namespace brunvel
