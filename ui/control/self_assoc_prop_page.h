// "Indefinite self-association": the page that edits one infinitely
// self-associating reaction's n-mer limit, polymerization method and the
// coefficients a0..a3 of s(i) = s(1) exp(a3 x³ + a2 x² + a1 x + a0), x = ln i,
// kept as exact fractions; the sheet that holds one page per such reaction of
// the control screen's model. The page is also a page of the preferences.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "ui/framework/settings_form.h"
#include "ui/preferences/preference_page.h"

class QGroupBox;
class QLabel;
class QLineEdit;

namespace brunvel {

class ControlScreenModel;

// What the page shows of the reaction it edits.
struct SelfAssocPageData {
  // The analytic-solution code of the model's first reaction: only the
  // isodesmic schemes 9 and 10 let the method be chosen.
  int32_t modelCode = 0;
  std::string reactionName;
};

class CSelfAssocPropPage final : public CPreferencePage {
  Q_OBJECT

 public:
  // The page's controls by their template identifiers. Coefficient a_k is the fraction of the edits kCoefficientFirst
  // + 2k (numerator) and kCoefficientFirst + 2k + 1 (denominator); method m is kMethodFirst + m.
  enum ControlId : int {
    kHeading = 3102,
    kMaxNMersEdit = 3047,
    kMethodGroup = 3058,
    kMethodFirst = 3059,
    kCoefficientFirst = 3050,
  };

  explicit CSelfAssocPropPage(const QString& caption = "Indefinite self-association", QWidget* parent = nullptr);

  SelfAssocPageData data;
  // As a page of the preferences no model restricts the method.
  bool preferenceUse = false;

  // The page's copy of what it edits: maxNMers (-1 shows an empty box),
  // polyMeth (1 radius, 2 length, 3 length / radius conserved) and
  // expCoeffsS. The control screen's sheet puts a reaction's values in
  // before the page is shown and takes them after.
  const PreferenceValues& settings() const { return form_.settings(); }
  PreferenceValues& settings() { return form_.settings(); }

  void Load(const PreferenceSet& set) override;
  void Store(PreferenceSet& set) const override;
  void OnInitDialog() override;
  bool OnKillActive() override;

 private:
  QLabel* heading_ = nullptr;
  QLineEdit* nMers_ = nullptr;
  QGroupBox* methodGroup_ = nullptr;
  std::array<QLineEdit*, 4> numerators_{};
  std::array<QLineEdit*, 4> denominators_{};
  SettingsForm<PreferenceValues> form_;
};

// The preferences' page of the self-association defaults.
CSelfAssocPropPage* SelfAssociationPreferencePage();

// The control screen's "Indefinite self-ass'n ...": one page per infinite
// self-association of the model in use; OK copies back the pages that were
// shown. False when the sheet was cancelled or the model has none.
bool SelfAssociationEdit(ControlScreenModel& screen, QWidget* parent);

}  // namespace brunvel
