// The settings of run-file jobs, copied from the preference set.
#include "files/file_job_settings.h"

#include <algorithm>

#include "config/preference_set.h"

namespace brunvel {

std::vector<ExperimentFieldText> ExperimentFieldTexts(const ExperimentDatabase& database) {
  std::vector<ExperimentFieldText> texts;
  const uint32_t n = std::min<uint32_t>(database.nFields, ExperimentDatabase::kMaxFields);
  for (uint32_t f = 0; f < n; ++f) {
    const ExperimentField& field = database.experimentFields[f];
    ExperimentFieldText& text = texts.emplace_back();
    text.name = field.name;
    text.kind = field.kind;
    for (int c = 0; c < std::min<int>(field.nChoices, ExperimentField::kMaxChoices); ++c) {
      if (field.code[c] != ExperimentField::kUnusedCode) text.choices.emplace(field.code[c], field.description[c]);
    }
  }
  return texts;
}

ScanReadSettings ScanReadSettingsFromPreferences(const PreferenceSet& p) {
  ScanReadSettings settings;
  settings.defaultCellInfo = p.defaultCellInfo;
  settings.stdDevAbsorbance = p.stdDevAbsorbanceScans;
  settings.stdDevInterference = p.stdDevInterferenceScans;
  settings.stdDevIntensity = p.stdDevIntensityScans;
  settings.stdDevFluorescence = p.stdDevFluorescenceScans;
  settings.stdDevOther = p.stdDevOtherScans;
  const int32_t choices[4] = {p.ComprChoiceDcdt, p.ComprChoiceWDA, p.ComprChoiceSE, p.ComprChoiceSV};
  const double values[4] = {p.ComprValueDcdt, p.ComprValueWDA, p.ComprValueSE, p.ComprValueSV};
  std::copy(std::begin(choices), std::end(choices), settings.compressibilityChoice);
  std::copy(std::begin(values), std::end(values), settings.compressibilityValue);
  return settings;
}

CellDataWriteSettings CellDataWriteSettingsFromPreferences(const PreferenceSet& p) {
  CellDataWriteSettings settings;
  settings.userDataDirectory = p.defPathData;
  settings.databaseKey = p.databaseKey;
  settings.compressionLevel = p.compressionRunFilesLevel;
  return settings;
}

CellDataJobSettings CellDataJobSettingsFromPreferences(const PreferenceSet& preferences,
                                                       const ExperimentDatabase& database) {
  CellDataJobSettings settings;
  settings.read = ScanReadSettingsFromPreferences(preferences);
  settings.write = CellDataWriteSettingsFromPreferences(preferences);
  settings.experimentDatabase = database;
  settings.experimentFields = ExperimentFieldTexts(database);
  settings.preferences = std::make_shared<const PreferenceValues>(preferences);
  return settings;
}

}  // namespace brunvel
