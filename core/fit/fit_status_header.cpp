// The minimisers' fit description, criterion name and per-run status rows.
#include "core/fit/fit_status_header.h"

#include <algorithm>
#include <vector>

#include "core/data/records/fit_info.h"
#include "core/data/records/fit_status.h"
#include "core/data/records/parameter_table.h"
#include "core/data/text/fortran_format.h"
#include "core/data/text/text_formats.h"

namespace brunvel {

namespace {

// Builds the texts a minimiser shows about itself and sends the header and starting values to the
// status window. FITSTATUSHEADER is the entry point: it takes the description from
// FitDescriptionText, which asks ReplicateKind for the kind of replicate, and fills row 2 from
// StartingValuesRow. A fit calls it in mode 0 for the texts and header, then in another mode once
// FUNCVALUE(1) holds the starting criterion, because that call prints the value.
std::string ReplicateKind(int32_t fitRepeat) {
  switch (fitRepeat) {
    case 1: return "subset";
    case 2: return "Monte Carlo";
    case 3: return "F-statistics";
    default: return "*UNK ERR EST METH*";
  }
}

// "init  " and the values of the point as physical parameter values, each
// after a tab, in the user's number format; the criterion follows in mode 1.
std::string StartingValuesRow(std::span<const double> point, bool withCriterion) {
  using namespace COMMON_PARAMETERS;
  const FixedText<50> format = NumberFormatTemplateApply("('init  ', *(A, %))");
  // The shorter of NPARAMS and the point bounds the loop, so a short point gives a short row
  // instead of a read past its end.
  const int32_t n = std::min<int32_t>(NPARAMS, static_cast<int32_t>(point.size()));
  const ArrayView<const double, 1> x(point.data(), static_cast<int64_t>(point.size()));
  std::vector<FortranItem> items;
  for (int32_t i = 1; i <= n; ++i) {
    int32_t run = i <= PARAMTABLE.size() ? PARAMID_CELL(PARAMTABLE(i)) : 0;
    // A cell of 0, or an index beyond the table, falls back to run 1, so the value lookup gets a
    // nonzero run.
    if (run == 0) run = 1;
    items.insert(items.end(), {"\t", PARAMVECTOR_VALUE(x, i, run, 1, withCriterion ? 1 : 0)});
  }
  if (withCriterion) items.insert(items.end(), {"\t", FUNCVALUE.size() >= 1 ? FUNCVALUE(1) : 0.0});
  return FortranWriteItems(format.trimmed(), items);
}

}  // namespace

std::string FitDescriptionText(int32_t fitNumber) {
  if (fitNumber <= 0) return {};
  if (fitNumber == 1) return "Fitting original input";
  std::string text = "Fitting " + ReplicateKind(FITINFO::FITREPEAT) + " " + std::to_string(fitNumber - 1);
  // The fallback kind takes 18 characters, so fit 1001 would make 8 + 18 + 1 + 4 = 31 and lose its
  // last digit.
  if (text.size() > 30) text.resize(30);
  return text;
}

void FITSTATUSHEADER(int32_t mode, int32_t fitNumber, std::span<const double> point, FixedText<30>& description,
                     FixedText<11>& criterionName) {
  const bool simulation = FITINFO::SIMULATION != 0;
  if (mode != 0) {
    if (!simulation) FITSTATUS::FITSTATUSRUNLINE(2, StartingValuesRow(point, true), false);
    return;
  }
  description = FitDescriptionText(fitNumber);
  switch (FITINFO::FITTYPE) {
    case 1:
    case 3: criterionName = "std dev"; break;
    case 2: criterionName = "sum abs dev"; break;
    case 4: criterionName = "chi^2"; break;
    // An unlisted FITTYPE leaves the caller's criterion name as it was.
    default: break;
  }
  std::string header;
  if (FITINFO::KINETICCALCULATOR != 0) {
    header = "Kinetic calculator";
  } else if (simulation) {
    header = "Simulating";
  } else {
    header = "Iter ";
    for (int32_t i = 1; i <= COMMON_PARAMETERS::NPARAMS && i <= COMMON_PARAMETERS::PARAMNAME.size(); ++i)
      header += "\t   " + COMMON_PARAMETERS::PARAMNAME(i).trimmed();
    header += "\t";
    header += FITINFO::FITTYPENAME.view();
  }
  FITSTATUS::FITSTATUSRUNLINE(1, header, false);
  if (!simulation) FITSTATUS::FITSTATUSRUNLINE(2, StartingValuesRow(point, false), false);
}

}  // namespace brunvel
