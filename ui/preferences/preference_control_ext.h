// The "Control extended" page: no preference of its own, it hosts two sheets
// of embedded pages over the same place, "Advanced" (error estimation,
// Claverie and kinetics control, fitting, simulation defaults, non-ideality
// limits) and "Outputs" (the five fit-output pages), and two radio buttons
// that choose which of them shows.
#pragma once

#include <functional>
#include <vector>

#include "ui/preferences/preference_page.h"

class CPreferenceNonIdeality;
class QRadioButton;
class QTabWidget;

class CPreferenceControlExt : public CPreferencePage {
  Q_OBJECT

 public:
  // The page's controls by identifier (their object names).
  enum ControlId : int {
    kAdvancedButton = 1385,
    kOutputsButton = 3066,
    kSheetMarker = 3354,
  };

  enum class Sheet { kAdvanced, kOutputs };
  // Places in the Advanced sheet; the pages of other places are registered by
  // their own subsystems (the Outputs sheet is all registered, places 0-4).
  static constexpr int kErrorEstimationPlace = 0;
  static constexpr int kClaveriePlace = 1;
  static constexpr int kKineticsPlace = 2;
  static constexpr int kFittingPlace = 3;
  static constexpr int kSimulatingPlace = 4;
  static constexpr int kNonIdealityPlace = 5;
  static constexpr char kDefaultSpeciesName[] = "default to be used for all species";

  using PageMaker = std::function<CPreferencePage*()>;
  // Adds a page at place in a sheet of every Control extended page built
  // afterwards; called at start-up on the interface thread.
  static void PageRegister(Sheet sheet, int place, PageMaker make);

  explicit CPreferenceControlExt(QWidget* parent = nullptr);

  void Load(const brunvel::PreferenceSet& set) override;
  void Store(brunvel::PreferenceSet& set) const override;
  void OnInitDialog() override;
  void OnSetActive() override;
  // Every embedded page that has been shown takes its controls (their results
  // are not consulted); both sheets are hidden.
  bool OnKillActive() override;

  QTabWidget* advancedSheet() const { return advanced_; }
  QTabWidget* outputsSheet() const { return outputs_; }

 private:
  struct Embedded {
    CPropertyPage* page = nullptr;
    CPreferencePage* preferencePage = nullptr;  // null for the non-ideality page
    bool initialised = false;
  };
  QTabWidget* SheetBuild(Sheet sheet, std::vector<Embedded>& pages);
  void EmbeddedShown(std::vector<Embedded>& pages, int index);
  void SheetsShow();

  std::vector<Embedded> advancedPages_;
  std::vector<Embedded> outputsPages_;
  CPreferenceNonIdeality* nonIdeality_ = nullptr;
  QTabWidget* advanced_ = nullptr;
  QTabWidget* outputs_ = nullptr;
  QRadioButton* advancedButton_ = nullptr;
  QRadioButton* outputsButton_ = nullptr;
};
