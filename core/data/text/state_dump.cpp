// The state dump: every core record as a namelist group.
//
// Layout of a group:
//   &NAME
//    ITEM= v1, v2, 3*v3, ...
//    RECORD%FIELD= ...
//    /
// Values of arrays follow in index order, first index fastest; a run of equal
// values is written once with its repeat count (the concentration arrays hold
// some 30 million values each, mostly zero). Numbers are the shortest texts
// that read back to the same value, logicals T or F, texts quoted without
// their trailing blanks (a quote inside doubled). Fields of an array of
// records are listed per field across the records (EEX%IRXN holds IRXN of
// every EEX). An unallocated array is an item without values.
#include "core/data/text/state_dump.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cstdio>
#include <mutex>
#include <type_traits>

#include "core/data/records/claverie_records.h"
#include "core/data/records/common_unclassified.h"
#include "core/data/records/data_transfer_control.h"
#include "core/data/records/fit_info.h"
#include "core/data/records/kinetics_records.h"
#include "core/data/records/model_records.h"
#include "core/data/records/parameter_table.h"
#include "core/data/records/run_info.h"
#include "core/data/records/scan_data.h"
#include "core/data/records/self_association_records.h"
#include "core/data/records/species_records.h"
#include "core/data/services/log_services.h"
#include "core/data/services/whole_file_writer.h"
#include "core/data/text/blank_trim.h"

namespace {

// A logical word of a record, written as T or F.
struct Flag {
  // A type of its own lets overload resolution pick the T/F form of ValueText; a plain bool would
  // convert to int64_t and come out as 1 or 0.
  bool value;
};

std::string ValueText(int64_t value) { return std::to_string(value); }
std::string ValueText(Flag value) { return value.value ? "T" : "F"; }

// Takes float and double as they are. std::to_chars without a precision gives the shortest digits
// that identify the value within its own type, so a float 0.1 prints as 0.1, while the same value
// widened to double first would print as 0.10000000149011612. Callers therefore must not widen a
// float on the way here.
template <class Real>
requires std::is_floating_point_v<Real> std::string ValueText(Real value) {
  // Ample room: the longest shortest form of a double, such as -1.7976931348623157e+308, has 24
  // characters.
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

// Doubling the inner quote lets a reader tell it from the closing one: the stored text 5" rod,
// padded with blanks, becomes "5"" rod". An all-blank text becomes a pair of quotes with nothing
// between them, so it still counts as a value.
std::string ValueText(std::string_view text) {
  std::string quoted = "\"";
  for (const char c : brunvel::TrailingBlanksTrimmed(text)) {
    quoted += c;
    if (c == '"') quoted += c;
  }
  return quoted + "\"";
}

// Equal as stored: reals bit for bit, so that a run of NaNs or of -0 repeats.
template <class T>
bool Same(const T& a, const T& b) {
  // Plain == would fail both ways here: a NaN never equals itself, so a run of NaNs would be
  // written value by value, and 0.0 equals -0.0, so a sign would be lost inside a run. Comparing
  // bits also keeps NaNs with different payloads in separate runs.
  if constexpr (std::is_same_v<T, double>) {
    return std::bit_cast<uint64_t>(a) == std::bit_cast<uint64_t>(b);
  } else if constexpr (std::is_same_v<T, float>) {
    return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b);
  } else if constexpr (std::is_same_v<T, Flag>) {
    return a.value == b.value;
  } else {
    return a == b;
  }
}

// Builds the dump item by item. The typed methods wrap their argument in a generator for item(),
// which folds equal neighbours into runs and passes each run as text to emit(); emit() gathers
// them in line_ and hands full lines to line(). line_ and values_ belong to the one item in
// progress, so a generator must not start another item. The writer borrows the file, which has to
// outlive it.
class NamelistWriter {
 public:
  explicit NamelistWriter(brunvel::WholeFileWriter& file) : file_(file) {}

  void line(std::string_view text) {
    file_.write(text);
    file_.write("\n");
  }
  // Opens a group that the caller must close with end(); the items in between carry no group name
  // of their own.
  void group(std::string_view name) { line("&" + std::string(name)); }
  void end() { line(" /"); }

  // One item whose values `generate` hands to its argument in order, all of
  // type T, each with the number of times it repeats (1 unless given).
  template <class T, class Generate>
  void item(std::string_view name, Generate generate) {
    // For the values 0, 0, 0, 5 under the name KS, the text grows from " KS=" to " KS= 3*0" when
    // the 5 arrives and to " KS= 3*0, 5" at the final flush. A generator that hands over nothing
    // leaves " KS=", the form of an empty array.
    line_ = " " + std::string(name) + "=";
    values_ = 0;
    // Tells "no value yet" apart from a stored T{}. Without it an empty array would be written as
    // a single zero, F or empty text.
    bool have = false;
    T last{};
    int64_t count = 0;
    // Turns the pending run into text. The count is written only above 1, so a lone value stays
    // bare; ValueText runs once per run and not once per element.
    const auto flush = [&] {
      if (have) emit(count > 1 ? std::to_string(count) + "*" + ValueText(last) : ValueText(last));
    };
    // Receives the values in order. Equal neighbours are joined even when they come from separate
    // calls, so a generator may pass single values, whole runs or a mix and the output is the
    // same. Repeats must be at least 1.
    generate([&](const T& value, int64_t repeats = 1) {
      if (have && Same(value, last)) {
        count += repeats;
        return;
      }
      flush();
      // For texts this keeps a view and not a copy, so the characters handed over must stay in
      // place until the run is flushed. The generators below meet this by passing views of the
      // fields themselves.
      last = value;
      count = repeats;
      have = true;
    });
    // A run is otherwise flushed only when a different value follows it, so the last one is still
    // pending when the generator returns; without this call the final run would be missing.
    flush();
    line(line_);
  }

  // Scalars and arrays of numbers and texts.
  template <class Number>
  void number(std::string_view name, Number value) {
    using Value = std::conditional_t<std::is_floating_point_v<Number>, Number, int64_t>;
    // Floating types pass through unchanged and everything else is widened to int64_t, so one
    // integer form of ValueText serves the integer fields of all widths.
    item<Value>(name, [&](auto put) { put(static_cast<Value>(value)); });
  }
  // Any nonzero word counts as true, whatever width or bit pattern the record stores it with.
  void logical(std::string_view name, int64_t word) {
    item<Flag>(name, [&](auto put) { put(Flag{word != 0}); });
  }
  template <size_t N>
  void text(std::string_view name, const brunvel::FixedText<N>& value) {
    item<std::string_view>(name, [&](auto put) { put(value.view()); });
  }
  // Every element of an array (fixed or allocatable); integers widen, reals
  // keep their kind.
  template <class Array>
  void numbers(std::string_view name, const Array& array) {
    using Element = std::remove_cvref_t<decltype(*array.begin())>;
    using Value = std::conditional_t<std::is_floating_point_v<Element>, Element, int64_t>;
    // The concentration arrays hold some 30 million values: runs of equal
    // values are found here, without handing over each element.
    item<Value>(name, [&](auto put) {
      // The scan works on plain pointers, so the array must lie contiguous in memory in index
      // order. When begin() equals end() the loop is not entered, and the item gets no values.
      const Element* const end = array.end();
      for (const Element* first = array.begin(); first != end;) {
        // Stays within the array or one past its end, because first is not yet end here.
        const Element* next = first + 1;
        while (next != end && Same(*next, *first)) ++next;
        // The pointer distance is the run length: 0, 0, 0, 5 gives put(0, 3) and then put(5, 1).
        // Comparison happens on the stored element and the widening once per run.
        put(static_cast<Value>(*first), next - first);
        first = next;
      }
    });
  }
  template <class Array>
  void logicals(std::string_view name, const Array& array) {
    // Each element is reduced to true or false before runs are compared, so the stored words 1 and
    // -1 join into 2*T. numbers() on the same array would show them as two different values.
    item<Flag>(name, [&](auto put) {
      for (const auto& element : array) put(Flag{element != 0});
    });
  }
  template <class Array>
  void texts(std::string_view name, const Array& array) {
    // Compares the views at full width; the blanks are trimmed only when a run is turned into
    // text.
    item<std::string_view>(name, [&](auto put) {
      for (const auto& element : array) put(element.view());
    });
  }
  // A field of every element of an array of fractions.
  template <class Array>
  void fractions(std::string_view name, const Array& array) {
    // Two passes over the array produce two items, matching the per-field layout. The fractions
    // 1/2, 1/2, 2/3 give the numerators 2*1, 2 and the denominators 2*2, 3, so the runs of the two
    // items need not line up.
    item<int64_t>(std::string(name) + "%NUMERATOR", [&](auto put) {
      for (const FRACTION& f : array) put(f.NUMERATOR);
    });
    item<int64_t>(std::string(name) + "%DENOMINATOR", [&](auto put) {
      for (const FRACTION& f : array) put(f.DENOMINATOR);
    });
  }

 private:
  // Receives one finished run, with any repeat count already in front. values_ counts such runs
  // over the whole item, not array elements and not values on the current line.
  void emit(const std::string& value) {
    // Added before the length test, so that a broken line ends with the comma and the next one
    // starts with a value.
    if (values_ > 0) line_ += ",";
    // Breaks only between values, never inside one. The first value stays beside the item's name
    // however long it is, and a longer one than the limit gets a continuation line to itself. The
    // blank added below and the next comma are not counted, so a line may reach 122 characters.
    if (line_.size() + value.size() > 120 && values_ > 0) {
      line(line_);
      line_ = "  ";
    }
    line_ += " " + value;
    ++values_;
  }

  brunvel::WholeFileWriter& file_;
  std::string line_;
  int64_t values_ = 0;
};

void WriteFitInfo(NamelistWriter& w) {
  using namespace FITINFO;
  w.group("FITINFO_NL");
  // number() takes its argument by value and a std::atomic cannot be copied, so atomic fields are
  // loaded into a plain value first.
  w.number("GRAND_TOTAL_COUNT", GRAND_TOTAL_COUNT.load());
  w.number("TOTAL_ITERATIONS", TOTAL_ITERATIONS);
  w.number("RRSIZE", RRSIZE);
  w.number("FITTYPE", FITTYPE);
  w.number("FITREPEAT", FITREPEAT);
  w.number("NFITS", NFITS);
  w.number("NPERTURBMIN", NPERTURBMIN);
  w.number("NPERTURBMAX", NPERTURBMAX);
  w.number("FNFRACTCHGPERTURB", FNFRACTCHGPERTURB);
  w.number("CLAVDTINITIAL", CLAVDTINITIAL);
  w.number("MONTECARLOMEAN", MONTECARLOMEAN);
  w.number("MONTECARLOSTDDEV", MONTECARLOSTDDEV);
  w.logicals("DEVELOPEROPTIONS", DEVELOPEROPTIONS);
  w.logical("SXLOG", SXLOG);
  w.logical("LMLOG", LMLOG);
  w.logical("GNLOG", GNLOG);
  w.logical("SHOWSYMBOLS", SHOWSYMBOLS);
  w.logical("FSLOG", FSLOG);
  w.logical("SIMULATION", SIMULATION);
  w.logical("WRITEMINFILES", WRITEMINFILES);
  w.logical("FSTATISTICSWANTED", FSTATISTICSWANTED);
  w.logical("DEVELOPER", DEVELOPER);
  w.logical("EQUILIBRIUMFIT", EQUILIBRIUMFIT);
  w.text("FITTYPENAME", FITTYPENAME);
  w.text("FITCRITERION", FITCRITERION);
  w.end();
}

void WriteRunInfo(NamelistWriter& w) {
  using namespace RUNINFO;
  w.group("RUNINFO_NL");
  // Relaxed order is enough, since the value is just printed and nothing else is read on the
  // strength of it.
  w.number("NRUNS", NRUNS.load(std::memory_order_relaxed));
  w.numbers("NPOINTSCALC", NPOINTSCALC);
  w.numbers("NSCANS", NSCANS);
  w.numbers("NPOINTSEXP", NPOINTSEXP);
  w.numbers("NSTART", NSTART);
  w.numbers("NCUTOFF", NCUTOFF);
  w.numbers("RM", RM);
  w.numbers("RB", RB);
  w.numbers("RPM", RPM);
  w.numbers("YOFFSET", YOFFSET);
  w.numbers("RRANGE0", RRANGE0);
  w.numbers("RRANGE1", RRANGE1);
  w.numbers("OMSQT", OMSQT);
  w.numbers("TAVG", TAVG);
  w.numbers("WAVELENGTHNM", WAVELENGTHNM);
  w.numbers("DENSITY", DENSITY);
  w.numbers("VISCOSITYRATIO", VISCOSITYRATIO);
  w.texts("CELLDATAFILEPATH", CELLDATAFILEPATH);
  w.texts("RUNDESCRIPTION", RUNDESCRIPTION);
  w.texts("RUNDATE", RUNDATE);
  w.texts("RUNTIME", RUNTIME);
  w.end();
}

void WriteParameterRecords(NamelistWriter& w) {
  using COMMON_PARAMETERS::NPARAMTABLE;
  using COMMON_PARAMETERS::PARAMTABLE;
  // Without a table no parameter group is written at all, unlike the unallocated arrays elsewhere,
  // which still leave an item with their name.
  if (!PARAMTABLE.allocated()) return;
  // The smaller of the counter and the real size bounds the loop: with a counter of 12 and a table
  // of 10 entries, 10 groups are written. A counter of 0 or less gives none.
  const int64_t records = std::min<int64_t>(NPARAMTABLE, PARAMTABLE.size());
  for (int64_t i = 1; i <= records; ++i) {
    const PARAMETERDATATYPE& p = PARAMTABLE(i);
    // Every record gets a group with the same name and the same item names; IPAR, the 1-based
    // index, is what tells them apart.
    w.group("PARAMETERDATATYPE_ONE_NL");
    w.number("IPAR", i);
    w.number("MOLKINPAR_ONE%PTYPE", p.PTYPE);
    w.number("MOLKINPAR_ONE%ID", p.ID);
    w.logical("MOLKINPAR_ONE%FIT", p.FIT);
    w.number("MOLKINPAR_ONE%CONCUNITS", p.CONCUNITS);
    w.number("MOLKINPAR_ONE%USERVALUE", p.USERVALUE);
    w.number("MOLKINPAR_ONE%VALUE", p.VALUE);
    w.number("MOLKINPAR_ONE%PARAMLIMITLO", p.PARAMLIMITLO);
    w.number("MOLKINPAR_ONE%PARAMLIMITHI", p.PARAMLIMITHI);
    w.number("MOLKINPAR_ONE%INITVALUE", p.INITVALUE);
    w.number("MOLKINPAR_ONE%BESTVALUE", p.BESTVALUE);
    w.number("MOLKINPAR_ONE%BESTVALUE0", p.BESTVALUE0);
    w.number("MOLKINPAR_ONE%SUM", p.SUM);
    w.number("MOLKINPAR_ONE%SUM2", p.SUM2);
    w.number("MOLKINPAR_ONE%CALCTYPE", p.CALCTYPE);
    w.number("MOLKINPAR_ONE%PARAMCONVERT", p.PARAMCONVERT);
    w.number("MOLKINPAR_ONE%PERTURBTYPE", p.PERTURBTYPE);
    w.logical("MOLKINPAR_ONE%USELOG", p.USELOG);
    // item<float> fixes the printed type here: the field is converted to float as it is handed to
    // put, whereas number() would take the type from the field's declaration.
    w.item<float>("MOLKINPAR_ONE%FPROB", [&](auto put) { put(p.FPROB); });
    w.item<float>("MOLKINPAR_ONE%FPRECISION", [&](auto put) { put(p.FPRECISION); });
    w.logical("MOLKINPAR_ONE%FINITIALGUESS%ABSOLUTE", p.FINITIALGUESS.ABSOLUTE);
    w.logicals("MOLKINPAR_ONE%FINITIALGUESS%PAD3", p.FINITIALGUESS.PAD3);
    w.number("MOLKINPAR_ONE%FINITIALGUESS%VALUE", p.FINITIALGUESS.VALUE);
    w.text("MOLKINPAR_ONE%BRIEFNAME", p.BRIEFNAME);
    w.text("MOLKINPAR_ONE%SYMBOL", p.SYMBOL);
    w.number("MOLKINPAR_ONE%DERIVEDEQN", p.DERIVEDEQN);
    w.end();
  }
}

void WriteKinetics(NamelistWriter& w) {
  using namespace KINETICS;
  w.group("KINETICS_NL");
  w.number("NRXNS", NRXNS);
  w.numbers("STOICH", STOICH);
  w.number("NRXNGROUPS", NRXNGROUPS);
  w.numbers("KINETICMODEL", KINETICMODEL);
  w.numbers("SPECIESSUBSET", SPECIESSUBSET);
  w.numbers("RXNSUBSET", RXNSUBSET);
  w.numbers("KINETICANALYTICMODEL", KINETICANALYTICMODEL);
  w.numbers("KF", KF);
  w.numbers("KR", KR);
  w.numbers("KEQ", KEQ);
  // Shown as T or F, while the KINETICMODEL array above goes through numbers() and shows its
  // stored integers. The choice of method decides which of the two a reader of the dump sees.
  w.logical("NOKINETICS", NOKINETICS);
  w.number("CONCCHGFRACTION", CONCCHGFRACTION);
  w.number("CONCCHGTOLERANCE", CONCCHGTOLERANCE);
  w.number("AKIN%MAXKINTSTEPS", AKIN.MAXKINTSTEPS);
  w.number("AKIN%NRFCHGMIN", AKIN.NRFCHGMIN);
  w.number("AKIN%NRCHGMIN", AKIN.NRCHGMIN);
  w.number("AKIN%KINTACCURACY", AKIN.KINTACCURACY);
  w.number("AKIN%MINKINTSTEP", AKIN.MINKINTSTEP);
  w.number("AKIN%KREQUILIBRIUM", AKIN.KREQUILIBRIUM);
  w.number("AKIN%EQUILMAXCHG", AKIN.EQUILMAXCHG);
  w.number("AKIN%STEPCHGLIMIT", AKIN.STEPCHGLIMIT);
  w.number("AKIN%STEPSIZEHALVED", AKIN.STEPSIZEHALVED);
  w.number("AKIN%NUMSTEPSDOUBLED", AKIN.NUMSTEPSDOUBLED);
  w.numbers("AKIN%INITIALEQUILKINMETH", AKIN.INITIALEQUILKINMETH);
  w.numbers("AKIN%RUNEQUILKINMETH", AKIN.RUNEQUILKINMETH);
  w.numbers("AKIN%EQUILIBFITEQUILKINMETH", AKIN.EQUILIBFITEQUILKINMETH);
  w.number("KINETICSTEPDIVISOR", KINETICSTEPDIVISOR);
  w.number("KINETICSTEPMULTIPLIER", KINETICSTEPMULTIPLIER);
  w.numbers("KINTERRORCOUNT", KINTERRORCOUNT);
  w.end();
}

// The fields of an array of equilibrium expressions, each across the array.
template <class Expressions>
void WriteExpressions(NamelistWriter& w, const std::string& name, const Expressions& expressions) {
  // Each field is a separate pass over all expressions, so values belonging to one expression are
  // found by position within each item, not side by side.
  w.item<int64_t>(name + "%IRXN", [&](auto put) {
    for (const auto& e : expressions) put(e.IRXN);
  });
  w.item<int64_t>(name + "%ISPECIES", [&](auto put) {
    for (const auto& e : expressions) put(e.ISPECIES);
  });
  w.item<int64_t>(name + "%P%NUMERATOR", [&](auto put) {
    for (const auto& e : expressions) put(e.P.NUMERATOR);
  });
  w.item<int64_t>(name + "%P%DENOMINATOR", [&](auto put) {
    for (const auto& e : expressions) put(e.P.DENOMINATOR);
  });
  // Gives four items for each array, with the numerators and denominators of R first and then
  // those of Q.
  for (const char* field : {"R", "Q"}) {
    // The two fields have names one letter long, so the first character settles which member the
    // passes below read.
    const bool isR = field[0] == 'R';
    // Walks the chosen member of expression 1, then of expression 2 and so on, with part picking
    // the numerator or denominator. Runs join across expressions: two expressions with three zero
    // numerators each come out as 6*0, so a reader needs the member's length to split them again.
    const auto each = [&](auto put, auto part) {
      for (const auto& e : expressions) {
        if (isR) {
          for (const FRACTION& f : e.R) put(part(f));
        } else {
          for (const FRACTION& f : e.Q) put(part(f));
        }
      }
    };
    // The braces in the lambda's result refuse a narrowing conversion, so a field type that
    // int64_t cannot hold in full would stop the build instead of printing altered values.
    w.item<int64_t>(name + "%" + field + "%NUMERATOR",
                    [&](auto put) { each(put, [](const FRACTION& f) { return int64_t{f.NUMERATOR}; }); });
    w.item<int64_t>(name + "%" + field + "%DENOMINATOR",
                    [&](auto put) { each(put, [](const FRACTION& f) { return int64_t{f.DENOMINATOR}; }); });
  }
}

void WriteModel(NamelistWriter& w) {
  // A reference, so this large record is read in place and not copied.
  const MODELINFO::MODELDATATYPE& m = MODELINFO::MODEL;
  w.group("MODELDATATYPE_NL");
  w.number("MODEL%NRXNS", m.NRXNS);
  w.number("MODEL%NSPECIES", m.NSPECIES);
  w.number("MODEL%NCOMP", m.NCOMP);
  w.number("MODEL%NINTERMEDIATES", m.NINTERMEDIATES);
  w.number("MODEL%NCONSTRAINTS", m.NCONSTRAINTS);
  w.number("MODEL%PARPERSPECIES", m.PARPERSPECIES);
  w.number("MODEL%LASTMODYR", m.LASTMODYR);
  w.number("MODEL%LASTMODMON", m.LASTMODMON);
  w.number("MODEL%LASTMODDAY", m.LASTMODDAY);
  w.number("MODEL%LASTMODHR", m.LASTMODHR);
  w.number("MODEL%LASTMODMIN", m.LASTMODMIN);
  w.number("MODEL%LASTMODSEC", m.LASTMODSEC);
  w.text("MODEL%MODELNAME", m.MODELNAME);
  w.texts("MODEL%SPECIESPARAMETERNAME", m.SPECIESPARAMETERNAME);
  w.texts("MODEL%SPECIESPARAMETERBRIEFNAME", m.SPECIESPARAMETERBRIEFNAME);
  w.texts("MODEL%SPECIESPARAMETERSYMBOL", m.SPECIESPARAMETERSYMBOL);
  w.texts("MODEL%SPECIESNAME", m.SPECIESNAME);
  w.texts("MODEL%RXNNAME", m.RXNNAME);
  w.logical("MODEL%KINETICMODEL", m.KINETICMODEL);
  w.numbers("MODEL%STOICH", m.STOICH);
  w.number("MODEL%NRXNGROUPS", m.NRXNGROUPS);
  w.numbers("MODEL%RXNGROUP", m.RXNGROUP);
  w.numbers("MODEL%RXNGROUPSPECIES", m.RXNGROUPSPECIES);
  w.numbers("MODEL%PTYPE", m.PTYPE);
  w.numbers("MODEL%PARAMISCALCULATED", m.PARAMISCALCULATED);
  w.numbers("MODEL%PARAMDEFAULT", m.PARAMDEFAULT);
  w.numbers("MODEL%MOLPARSCALE", m.MOLPARSCALE);
  w.numbers("MODEL%KINETICANALYTICMODEL", m.KINETICANALYTICMODEL);
  w.numbers("MODEL%KINETICPARSOURCE", m.KINETICPARSOURCE);
  w.logical("MODEL%ALLOWMENISCUSFIT", m.ALLOWMENISCUSFIT);
  w.logical("MODEL%ALLOWBASEFIT", m.ALLOWBASEFIT);
  w.number("MODEL%NSELFASSN", m.NSELFASSN);
  w.numbers("MODEL%SELFASSNRXN", m.SELFASSNRXN);
  w.numbers("MODEL%SELFASSNSPECIES", m.SELFASSNSPECIES);
  // Expands to the two items CON%NUMERATOR and CON%DENOMINATOR. The two WriteExpressions calls
  // after it add eight items each to the same group, which must therefore still be open.
  w.fractions("MODEL%EQINFO%CON", m.EQINFO.CON);
  WriteExpressions(w, "MODEL%EQINFO%EEX", m.EQINFO.EEX);
  WriteExpressions(w, "MODEL%EQINFO%J", m.EQINFO.J);
  w.end();
}

void WriteSelfAssociation(NamelistWriter& w) {
  using namespace SELFASSOCINFO;
  w.group("SELFASSOCINFO_NL");
  w.number("NSELFASSN", NSELFASSN);
  w.numbers("SELFASSNRXN", SELFASSNRXN);
  w.numbers("SELFASSNSPECIES", SELFASSNSPECIES);
  w.numbers("SPECIESSELFASSN", SPECIESSELFASSN);
  w.numbers("SELFASSNNCONS", SELFASSNNCONS);
  w.numbers("SELFASSNCONS", SELFASSNCONS);
  w.numbers("SEDA0", SEDA0);
  w.numbers("SEDA1", SEDA1);
  w.numbers("SEDA2", SEDA2);
  w.numbers("SEDA3", SEDA3);
  w.numbers("MAXNMERS", MAXNMERS);
  w.numbers("SIGNMERS", SIGNMERS);
  w.numbers("POLYMETH", POLYMETH);
  w.numbers("EPSNMER", EPSNMER);
  w.numbers("CONCNMER", CONCNMER);
  w.numbers("CONCTOTALNMER", CONCTOTALNMER);
  w.numbers("CONCTOTALNMERIN", CONCTOTALNMERIN);
  w.numbers("SNMER", SNMER);
  w.numbers("SMONOMER", SMONOMER);
  w.numbers("DNMER", DNMER);
  w.numbers("DMONOMER", DMONOMER);
  w.numbers("SWEIGHTED", SWEIGHTED);
  w.numbers("DWEIGHTED", DWEIGHTED);
  w.numbers("THETA", THETA);
  w.numbers("KRATIO", KRATIO);
  w.end();
}

void WriteScanData(NamelistWriter& w) {
  using namespace SCANDATA;
  w.group("SCANDATA_NL");
  w.number("MAXRADII", MAXRADII);
  w.number("MAXSCANS", MAXSCANS);
  w.number("MAXRUNS", MAXRUNS);
  w.numbers("SCANSEQ", SCANSEQ);
  w.numbers("DCDTMIN", DCDTMIN);
  w.numbers("DCDTMAX", DCDTMAX);
  w.numbers("SCANSEQMIN", SCANSEQMIN);
  w.numbers("SCANSEQMAX", SCANSEQMAX);
  w.end();
}

void WriteClaverie(NamelistWriter& w) {
  using namespace CLAVERIEINFO;
  w.group("CLAVERIEINFO_NL");
  w.numbers("CM", CM);
  w.number("NRADII", NRADII);
  w.numbers("SCANSEQHAT", SCANSEQHAT);
  w.numbers("NOISEYSTDDEV", NOISEYSTDDEV);
  w.number("CONCCHANGE", CONCCHANGE);
  w.number("CONCFRACLIMIT", CONCFRACLIMIT);
  w.number("DTCHANGE0", DTCHANGE0);
  w.number("DTCHANGE1", DTCHANGE1);
  w.number("NTIMESTEPTRIES", NTIMESTEPTRIES);
  w.logical("NEGATIVECONTINUE", NEGATIVECONTINUE);
  w.number("NHALVETIMESTEP", NHALVETIMESTEP);
  w.number("NBADSTEPS", NBADSTEPS);
  w.numbers("DR", DR);
  w.numbers("NSPACINGS", NSPACINGS);
  w.numbers("KCHG", KCHG);
  w.numbers("FRACTDIST", FRACTDIST);
  w.numbers("GRIDDENS", GRIDDENS);
  w.logicals("DEBUGOUTPUTENABLED", DEBUGOUTPUTENABLED);
  w.logical("WANTBANDSOLVE", WANTBANDSOLVE);
  w.logicals("DUMPWRITTEN", DUMPWRITTEN);
  w.end();
}

// Adds the items of one switch to the group the caller has open and neither opens nor closes one
// itself. The name becomes the prefix, as in XF_OPARMIN%KIND, which keeps the five switches of the
// transfer group apart.
void WriteOutputSwitch(NamelistWriter& w, const std::string& name, const OUTPUTSWITCHTYPE& s) {
  w.number(name + "%KIND", s.KIND);
  w.number(name + "%TYPE", s.TYPE);
  w.number(name + "%PRODUCE2", s.PRODUCE2);
  w.logical(name + "%PRODUCE", s.PRODUCE);
  w.logical(name + "%NUMBERSEQ", s.NUMBERSEQ);
  // One T or F per stored byte, so padding content shows up in the dump as well; equal neighbours
  // are folded as usual.
  w.item<Flag>(name + "%UNUSED", [&](auto put) {
    for (const brunvel::Logical1 b : s.UNUSED) put(Flag{b != 0});
  });
  w.number(name + "%R0", s.R0);
  w.number(name + "%R1", s.R1);
  w.number(name + "%FREQ", s.FREQ);
  w.number(name + "%PAD4", s.PAD4);
}

void WriteTransferControl(NamelistWriter& w) {
  using namespace DATAXFERCONTROL;
  w.group("DATAXFERCONTROL_NL");
  // This item, SIMULATION and the AKIN fields below are read from FITINFO and KINETICS, not from
  // the transfer record. They repeat values already written in earlier groups, so an item name is
  // unique only together with its group.
  w.logicals("DEVELOPEROPTIONS", FITINFO::DEVELOPEROPTIONS);
  w.number("XF_RRSIZE", XF_RRSIZE);
  w.number("XF_CLAVDTINITIAL", XF_CLAVDTINITIAL);
  w.number("XF_IFIT", XF_IFIT);
  w.numbers("XF_MOLPAR", XF_MOLPAR);
  w.numbers("XF_MOLPARLO", XF_MOLPARLO);
  w.numbers("XF_MOLPARHI", XF_MOLPARHI);
  w.logicals("XF_MOLPAR_FIT", XF_MOLPAR_FIT);
  w.numbers("XF_KEQ", XF_KEQ);
  w.numbers("XF_KF", XF_KF);
  w.numbers("XF_KR", XF_KR);
  w.numbers("XF_KEQLO", XF_KEQLO);
  w.numbers("XF_KEQHI", XF_KEQHI);
  w.numbers("XF_KFLO", XF_KFLO);
  w.numbers("XF_KFHI", XF_KFHI);
  w.numbers("XF_KRLO", XF_KRLO);
  w.numbers("XF_KRHI", XF_KRHI);
  w.logicals("XF_KEQ_FIT", XF_KEQ_FIT);
  w.logicals("XF_KF_FIT", XF_KF_FIT);
  w.logicals("XF_KR_FIT", XF_KR_FIT);
  w.number("XF_TOTAL_ITERATIONS", XF_TOTAL_ITERATIONS);
  w.number("XF_RUNS", XF_RUNS);
  w.numbers("XF_IBITS", XF_IBITS);
  w.texts("XF_CELLDATAFILEPATH", XF_CELLDATAFILEPATH);
  w.text("XF_USERDATADIR", XF_USERDATADIR);
  w.numbers("XF_SCANSTOFIT", XF_SCANSTOFIT);
  w.numbers("XF_MASTERCELL", XF_MASTERCELL);
  w.numbers("XF_COMPONENTISSPECIES", XF_COMPONENTISSPECIES);
  w.numbers("XF_LOADCONC", XF_LOADCONC);
  w.numbers("XF_LOADCONCLO", XF_LOADCONCLO);
  w.numbers("XF_LOADCONCHI", XF_LOADCONCHI);
  w.logicals("XF_LOADCONCCONSTANTRATIO", XF_LOADCONCCONSTANTRATIO);
  w.numbers("XF_YOFFSET", XF_YOFFSET);
  w.numbers("XF_YOFFSETLO", XF_YOFFSETLO);
  w.numbers("XF_YOFFSETHI", XF_YOFFSETHI);
  w.logical("XF_USEDELETEDPOINTS", XF_USEDELETEDPOINTS);
  w.numbers("XF_NSPACINGS", XF_NSPACINGS);
  w.numbers("XF_FRACTDIST", XF_FRACTDIST);
  w.numbers("XF_GRIDDENS", XF_GRIDDENS);
  w.numbers("XF_MENISCUS", XF_MENISCUS);
  w.numbers("XF_MENISCUSLO", XF_MENISCUSLO);
  w.numbers("XF_MENISCUSHI", XF_MENISCUSHI);
  w.numbers("XF_BASE", XF_BASE);
  w.numbers("XF_BASELO", XF_BASELO);
  w.numbers("XF_BASEHI", XF_BASEHI);
  w.numbers("XF_LOADCONCCALCTYPE", XF_LOADCONCCALCTYPE);
  w.numbers("XF_LOADCONCUNITS", XF_LOADCONCUNITS);
  w.logicals("XF_LOADCONC_FIT", XF_LOADCONC_FIT);
  w.logicals("XF_YOFFSET_FIT", XF_YOFFSET_FIT);
  w.logicals("XF_MENISCUSFITTABLE", XF_MENISCUSFITTABLE);
  w.logicals("XF_BASEFITTABLE", XF_BASEFITTABLE);
  w.logicals("XF_MENISCUS_FIT", XF_MENISCUS_FIT);
  w.logicals("XF_BASE_FIT", XF_BASE_FIT);
  // The same record that WriteKinetics lists. A field added to AKINTYPE has to be added in both
  // places if the two groups are to stay alike.
  const KINETICS::AKINTYPE& akin = KINETICS::AKIN;
  w.number("AKIN%MAXKINTSTEPS", akin.MAXKINTSTEPS);
  w.number("AKIN%NRFCHGMIN", akin.NRFCHGMIN);
  w.number("AKIN%NRCHGMIN", akin.NRCHGMIN);
  w.number("AKIN%KINTACCURACY", akin.KINTACCURACY);
  w.number("AKIN%MINKINTSTEP", akin.MINKINTSTEP);
  w.number("AKIN%KREQUILIBRIUM", akin.KREQUILIBRIUM);
  w.number("AKIN%EQUILMAXCHG", akin.EQUILMAXCHG);
  w.number("AKIN%STEPCHGLIMIT", akin.STEPCHGLIMIT);
  w.number("AKIN%STEPSIZEHALVED", akin.STEPSIZEHALVED);
  w.number("AKIN%NUMSTEPSDOUBLED", akin.NUMSTEPSDOUBLED);
  w.numbers("AKIN%INITIALEQUILKINMETH", akin.INITIALEQUILKINMETH);
  w.numbers("AKIN%RUNEQUILKINMETH", akin.RUNEQUILKINMETH);
  w.numbers("AKIN%EQUILIBFITEQUILKINMETH", akin.EQUILIBFITEQUILKINMETH);
  w.number("XF_NTIMESTEPTRIES", XF_NTIMESTEPTRIES);
  w.logical("XF_NEGATIVECONTINUE", XF_NEGATIVECONTINUE);
  w.number("XF_SIMPLEXINITMETHOD", XF_SIMPLEXINITMETHOD);
  w.number("XF_RELSTDDEVTOEXIT", XF_RELSTDDEVTOEXIT);
  w.number("XF_CLAVCONCCHANGE", XF_CLAVCONCCHANGE);
  w.number("XF_CLAVCONCFRACLIMIT", XF_CLAVCONCFRACLIMIT);
  w.number("XF_CLAVDTCHANGE0", XF_CLAVDTCHANGE0);
  w.number("XF_CLAVDTCHANGE1", XF_CLAVDTCHANGE1);
  w.number("XF_ERRESTMETHOD", XF_ERRESTMETHOD);
  w.number("XF_NSUBSETS", XF_NSUBSETS);
  w.number("XF_MONTECARLOMEAN", XF_MONTECARLOMEAN);
  w.number("XF_MONTECARLOSTDDEV", XF_MONTECARLOSTDDEV);
  w.number("XF_CONFIDENCELEVEL", XF_CONFIDENCELEVEL);
  w.numbers("XF_KEQFSTATCONFLEVEL", XF_KEQFSTATCONFLEVEL);
  w.numbers("XF_KFFSTATCONFLEVEL", XF_KFFSTATCONFLEVEL);
  w.numbers("XF_KRFSTATCONFLEVEL", XF_KRFSTATCONFLEVEL);
  w.numbers("XF_MOLPARFSTATCONFLEVEL", XF_MOLPARFSTATCONFLEVEL);
  w.numbers("XF_LOADCONCFSTATCONFLEVEL", XF_LOADCONCFSTATCONFLEVEL);
  w.numbers("XF_MENISCUSFSTATCONFLEVEL", XF_MENISCUSFSTATCONFLEVEL);
  w.numbers("XF_BASEFSTATCONFLEVEL", XF_BASEFSTATCONFLEVEL);
  w.numbers("XF_YOFFSETFSTATCONFLEVEL", XF_YOFFSETFSTATCONFLEVEL);
  w.logical("SIMULATION", FITINFO::SIMULATION);
  w.text("XF_DESCRIPTION", XF_DESCRIPTION);
  w.number("XF_OPTICS", XF_OPTICS);
  w.number("XF_TOTALSCANS", XF_TOTALSCANS);
  w.number("XF_TIME0", XF_TIME0);
  w.number("XF_TIMEINTERVAL", XF_TIMEINTERVAL);
  w.number("XF_MENISCUSSIM", XF_MENISCUSSIM);
  w.number("XF_BASESIM", XF_BASESIM);
  w.number("XF_SPEED", XF_SPEED);
  w.number("XF_NOISESTDDEV", XF_NOISESTDDEV);
  w.number("XF_TEMPERATURE", XF_TEMPERATURE);
  w.fractions("XF_SEDAI", XF_SEDAI);
  w.numbers("XF_POLYMETH", XF_POLYMETH);
  w.numbers("XF_MAXNMERS", XF_MAXNMERS);
  w.number("XF_PERTURBMIN", XF_PERTURBMIN);
  w.number("XF_PERTURBMAX", XF_PERTURBMAX);
  w.number("XF_PERTURBFRACTCHG", XF_PERTURBFRACTCHG);
  w.logical("XF_FSTATISTICSWANTED", XF_FSTATISTICSWANTED);
  WriteOutputSwitch(w, "XF_OPARREPT", XF_OPARREPT);
  WriteOutputSwitch(w, "XF_OPARMIN", XF_OPARMIN);
  WriteOutputSwitch(w, "XF_OPARCONCR", XF_OPARCONCR);
  WriteOutputSwitch(w, "XF_OPARCONCT", XF_OPARCONCT);
  WriteOutputSwitch(w, "XF_OPARLOGS", XF_OPARLOGS);
  w.end();
}

void WriteConcentrations(NamelistWriter& w) {
  using namespace COMMON_CONCENTRATIONL;
  // The cost here is mostly the scan in numbers(): text is built once per run, so an array that is
  // all zero takes one short entry, while one whose neighbours all differ is written value by
  // value.
  w.group("COMMON_CONCENTRATIONL_NL");
  w.numbers("CONCLOAD", CONCLOAD);
  w.numbers("CONCLOADPREV", CONCLOADPREV);
  w.numbers("CONCINIT", CONCINIT);
  w.numbers("CONC", CONC);
  w.numbers("CTOT", CTOT);
  w.end();
}

void WriteSpecies(NamelistWriter& w) {
  using namespace COMMON_SPECIES;
  w.group("COMMON_SPECIES_NL");
  w.numbers("MOLARMASS", MOLARMASS);
  w.numbers("EXTCOEFF", EXTCOEFF);
  w.numbers("DIFF0", DIFF0);
  w.numbers("SED0", SED0);
  w.numbers("PARSPVOL", PARSPVOL);
  w.numbers("DENSINCR", DENSINCR);
  w.numbers("KS", KS);
  w.numbers("KS2", KS2);
  w.numbers("BM1", BM1);
  w.numbers("CM1", CM1);
  w.number("NSPECIES", NSPECIES);
  w.number("NCOMPONENTS", NCOMPONENTS);
  w.numbers("COMPONENTISSPECIES", COMPONENTISSPECIES);
  // This field and the next are written as stored integers, whereas LOADCONCCONSTANTRATIO below is
  // reduced to T or F.
  w.numbers("SCONCDEPENDENTUSED", SCONCDEPENDENTUSED);
  w.numbers("DCONCDEPENDENTUSED", DCONCDEPENDENTUSED);
  w.logicals("LOADCONCCONSTANTRATIO", LOADCONCCONSTANTRATIO);
  w.texts("SPECIESNAME", SPECIESNAME);
  w.end();
}

void WriteParameters(NamelistWriter& w) {
  using namespace COMMON_PARAMETERS;
  w.group("COMMON_PARAMETERS_NL");
  w.numbers("PARAMS", PARAMS);
  w.numbers("FUNCVALUE", FUNCVALUE);
  w.number("RELSTDDEVTOEXIT", RELSTDDEVTOEXIT);
  w.number("NPARAMS", NPARAMS);
  w.logicals("LOGTRANSFORMLOADCONC", LOGTRANSFORMLOADCONC);
  w.numbers("PARAMPERTURBTYPE", PARAMPERTURBTYPE);
  w.numbers("ITER", ITER);
  w.number("SIMPLEXINITMETHOD", SIMPLEXINITMETHOD);
  w.numbers("PARAMINDEX", PARAMINDEX);
  w.texts("PARAMNAME", PARAMNAME);
  w.end();
}

void WriteUnclassified(NamelistWriter& w) {
  using namespace COMMON_UNCLASSIFIED;
  w.group("COMMON_UNCLASSIFIED_NL");
  w.number("ITERATIONS_SO_FAR", ITERATIONS_SO_FAR.load());
  w.number("MAXITERATIONS", MAXITERATIONS);
  w.numbers("SCANTIME", SCANTIME);
  w.numbers("PLOTSCAN", PLOTSCAN);
  // The four flags are loaded one after another, so they are separate readings and not one joint
  // state if another thread changes them in between.
  w.logical("STOPWANTED", STOPWANTED.load(std::memory_order_relaxed));
  w.logical("EQUILIBRIUMFITU", EQUILIBRIUMFITU.load(std::memory_order_relaxed));
  w.logical("SIMULATIONU", SIMULATIONU.load(std::memory_order_relaxed));
  w.logical("ISAEQUILIBRIUM", ISAEQUILIBRIUM.load(std::memory_order_relaxed));
  w.end();
}

// Runs simulated in parallel dump one at a time.
std::mutex dumpMutex;

}  // namespace

// The base may be a blank-padded text, so its trailing blanks are cut before the suffix is added:
// "fit   " with run 3 gives "fit_Run03_Dump.txt". A base that is empty or all blanks gives
// "_Run03_Dump.txt". The run is not checked here.
std::string STATE_DUMP_PATH(std::string_view outputBase, const int32_t& run) {
  const std::string_view::size_type end = outputBase.find_last_not_of(' ');
  // Enough for any int32_t, which needs at most 11 characters and the closing NUL.
  char number[16];
  // Two digits are a minimum and not a limit: 7 becomes 07, and 120 stays 120.
  std::snprintf(number, sizeof number, "%02d", run);
  return std::string(end == std::string_view::npos ? std::string_view() : outputBase.substr(0, end + 1)) + "_Run" +
         number + "_Dump.txt";
}

// Writes one file holding the whole shared state. The run number enters only the file name and the
// range check; the group writers do not receive it, so the arrays are dumped for all runs.
// Failures are reported through CoreTrace and the function returns normally, so a caller gets no
// sign of them.
void STATE_NAMELIST_DUMP(const int32_t& run, std::string_view outputBase, std::span<const std::string> headerLines) {
  // Checked before the lock and before a file is opened, so a bad number leaves no trace on disk.
  if (run < 1 || run > brunvel::kMaxRuns) {
    brunvel::CoreTrace("State dump: run " + std::to_string(run) + " is outside 1.." +
                       std::to_string(brunvel::kMaxRuns) + "; nothing written");
    return;
  }
  // Taken before the file is opened and, being declared first, released after the writer is
  // destroyed, so one dump is finished with its file before the next begins. The mutex is private
  // to these functions: it holds back other dumps but not code that changes the records meanwhile.
  const std::lock_guard lock(dumpMutex);
  brunvel::WholeFileWriter file(STATE_DUMP_PATH(outputBase, run));
  if (!file.ok()) {
    brunvel::CoreTrace("State dump: " + file.error());
    return;
  }
  NamelistWriter w(file);
  // Header lines go in front of the first group as they are, less their trailing blanks. For a
  // blank or empty line find_last_not_of gives npos, and npos + 1 wraps to 0, so an empty line is
  // written.
  for (const std::string& header : headerLines) w.line(header.substr(0, header.find_last_not_of(' ') + 1));
  // The order of these calls is the order of the groups in the file. Each writer opens and closes
  // its own groups, so a new one can be placed between any two of them.
  WriteFitInfo(w);
  WriteRunInfo(w);
  WriteParameterRecords(w);
  WriteKinetics(w);
  WriteModel(w);
  WriteSelfAssociation(w);
  WriteScanData(w);
  WriteClaverie(w);
  WriteTransferControl(w);
  WriteConcentrations(w);
  WriteSpecies(w);
  WriteParameters(w);
  WriteUnclassified(w);
  // Has to follow the last group, as it completes the file; a failure at this point is traced with
  // the writer's own error text.
  if (!file.commit()) brunvel::CoreTrace("State dump: " + file.error());
}
