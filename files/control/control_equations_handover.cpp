// Rewrites the model's constraints and packs the equation texts for the core.
#include "files/control/control_equations_handover.h"

#include <algorithm>
#include <cctype>
#include <fmt/format.h>

#include "core/data/records/data_transfer_control.h"
#include "core/data/records/model_records.h"
#include "core/data/records/run_model_arrays.h"

namespace brunvel {

// Prepares a model's texts for the core. ConstraintsHandOver turns quotients of rate constants
// into relations between equilibrium constants; EquationsPack lays the model, kinetic and user
// equations one after another into XF_EQUATIONS, repeating model equations for each data set where
// they refer to data set 0. EquationUsageFlagsSet then reads that buffer back and marks the
// equations that are needed, so it must run after the packing. Trouble is reported through
// HandOverStatus, and the work goes on with what can still be handed over.
void HandOverStatus::Set(int32_t newCode, std::string text) {
  // Codes 4 and 5 stay: once one is set, later reports change neither code nor message. Any other
  // code is replaced by the next report.
  if (code == 4 || code == 5) return;
  code = newCode;
  message = std::move(text);
}

namespace {

// Reads "kf(n)" or "kr(n)" at `at`; blanks and a sign may precede n.
bool RateTermRead(std::string_view text, size_t& at, int32_t reactionCount, bool& forward, int32_t& reaction) {
  // at may equal the text's length, where substr gives an empty piece and the term is refused. at
  // moves only when a whole term was read.
  if (text.substr(at, 3) != "kf(" && text.substr(at, 3) != "kr(") return false;
  forward = text[at + 1] == 'f';
  size_t p = at + 3;
  while (p < text.size() && text[p] == ' ') ++p;
  bool negative = false;
  if (p < text.size() && (text[p] == '+' || text[p] == '-')) negative = text[p++] == '-';
  const size_t digits = p;
  int64_t n = 0;
  // Stops once n passes kMaxReactions, so a long row of digits cannot overflow; such a number is
  // refused below.
  while (p < text.size() && std::isdigit(static_cast<unsigned char>(text[p])) && n <= kMaxReactions)
    n = n * 10 + (text[p++] - '0');
  if (p == digits || p >= text.size() || text[p] != ')') return false;
  if (negative) n = -n;
  if (n < 0 || n >= reactionCount) return false;
  reaction = static_cast<int32_t>(n);
  at = p + 1;
  return true;
}

// "(" product ")" at `at`; the kf terms become K(n + 1) joined by "*".
bool ProductRead(std::string_view text, size_t& at, int32_t reactionCount, std::string& out) {
  if (at >= text.size() || text[at] != '(') return false;
  ++at;
  if (at < text.size() && text[at] == ')') {
    ++at;
    return true;
  }
  for (;;) {
    bool forward = false;
    int32_t reaction = 0;
    if (!RateTermRead(text, at, reactionCount, forward, reaction)) return false;
    // The kr terms are checked but add nothing to the output: "(kf(0)*kr(1)*kf(2))" gives "K1*K3".
    if (forward) out += (out.empty() ? "K" : "*K") + std::to_string(reaction + 1);
    if (at >= text.size()) return false;
    if (text[at] == ')') {
      ++at;
      return true;
    }
    if (text[at++] != '*') return false;
  }
}

// Letters, digits and "_" may stand before a "(0)" that refers to data set 0.
bool NameCharacter(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// A blank is not punctuation, so UsedAsWord relies on texts that went through WithoutBlanks. "_"
// does count as punctuation here, unlike in NameCharacter.
bool Punctuation(char c) { return std::isgraph(static_cast<unsigned char>(c)) && !std::isalnum(static_cast<unsigned char>(c)); }

std::string WithoutBlanks(std::string_view text) {
  std::string out;
  for (char c : text)
    if (c != ' ') out += c;
  return out;
}

// Whether name occurs in expression with punctuation (or an end) on both sides.
bool UsedAsWord(const std::string& name, const std::string& expression) {
  if (name.empty()) return false;
  // One failed place does not end the search: "a" in "ab+a" fails at 0, where "b" follows, and
  // matches at 3.
  for (size_t at = expression.find(name); at != std::string::npos; at = expression.find(name, at + 1)) {
    const bool before = at == 0 || Punctuation(expression[at - 1]);
    const size_t end = at + name.size();
    const bool after = end == expression.size() || Punctuation(expression[end]);
    if (before && after) return true;
  }
  return false;
}

// Writes into XF_EQUATIONS and counts what was packed.
class EquationPacker {
 public:
  explicit EquationPacker(HandOverStatus& status) : status_(status), buffer_(DATAXFERCONTROL::XF_EQUATIONS.data()) {
    buffer_[0] = '\0';
  }

  int32_t total() const { return total_; }
  bool full() const { return refused_; }

  // Packs text whole; false (status 3) when it does not fit.
  bool PackWhole(std::string_view text) {
    if (!RoomForOneMore()) return false;
    // The 2 is for the text's own null and the one that ends the list.
    if (w_ + text.size() + 2 > kCapacity) {
      status_.Set(3, "The equations do not fit into the core's equation text.");
      return false;
    }
    std::copy(text.begin(), text.end(), buffer_ + w_);
    Close(text.size());
    return true;
  }

  // Packs text with each data-set-0 reference numbered `dataSet`.
  void PackNumbered(std::string_view text, int32_t dataSet) {
    if (!RoomForOneMore()) return;
    if (w_ + 2 > kCapacity) {
      status_.Set(1, "A model equation does not fit into the core's equation text.");
      refused_ = true;
      return;
    }
    const std::string digits = std::to_string(dataSet);
    size_t held = 0;
    std::string_view rest = text;
    for (;;) {
      const std::optional<size_t> ref = CellZeroRefFind(rest);
      // The piece includes the "(", then the number is written and the "0" skipped. For data set
      // 3, "c(0)*2" goes out as "c(", "3" and ")*2".
      const std::string_view piece = rest.substr(0, ref ? *ref + 1 : rest.size());
      if (w_ + held + piece.size() + 2 > kCapacity) {
        status_.Set(1, "A model equation does not fit into the core's equation text.");
        refused_ = true;  // the buffer is full: nothing after this text is packed
        break;
      }
      std::copy(piece.begin(), piece.end(), buffer_ + w_ + held);
      held += piece.size();
      if (!ref) break;
      if (w_ + held + digits.size() + 2 > kCapacity) {
        status_.Set(2, "A data-set number does not fit into the core's equation text.");
        refused_ = true;
        break;
      }
      std::copy(digits.begin(), digits.end(), buffer_ + w_ + held);
      held += digits.size();
      rest = rest.substr(*ref + 2);  // past the "(0"
    }
    // The checks above leave two characters free past held, so Close stays inside the buffer even
    // for a text cut short.
    Close(held);
  }

 private:
  static constexpr size_t kCapacity = static_cast<size_t>(DATAXFERCONTROL::kEquationsLength);

  bool RoomForOneMore() {
    if (refused_) return false;
    if (total_ < kMaxPackedEquations) return true;
    refused_ = true;
    status_.Set(5, fmt::format("The set-up holds more than {} equations, more than the core evaluates.",
                               kMaxPackedEquations));
    return false;
  }

  // Ends the text of `length` characters at w_ and the list after it.
  void Close(size_t length) {
    // Keeps the buffer a list of null-terminated texts ended by an empty one. After "ab" it holds
    // a, b, null, null and w_ is 3, so the next text overwrites the second null.
    buffer_[w_ + length] = '\0';
    w_ += length + 1;
    buffer_[w_] = '\0';
    ++total_;
  }

  HandOverStatus& status_;
  char* buffer_;
  size_t w_ = 0;
  int32_t total_ = 0;
  bool refused_ = false;
};

}  // namespace

// The whole text must be one product, "/" and another product. With two reactions
// "(kf(0)*kr(1))/(kr(0)*kf(1))" becomes "K1 = K2"; a trailing character or an unknown reaction
// gives nullopt.
std::optional<std::string> ConstraintRewrite(std::string_view text, int32_t reactionCount) {
  std::string left, right;
  size_t at = 0;
  if (!ProductRead(text, at, reactionCount, left)) return std::nullopt;
  if (at >= text.size() || text[at++] != '/') return std::nullopt;
  if (!ProductRead(text, at, reactionCount, right) || at != text.size()) return std::nullopt;
  return left + " = " + right;
}

void ConstraintsHandOver(const std::vector<std::string>& constraints, int32_t reactionCount, HandOverStatus& status) {
  const int32_t n = static_cast<int32_t>(constraints.size());
  MODELINFO_ALLOCATE(n);
  for (int32_t i = 1; i <= n; ++i) {
    const std::string& text = constraints[static_cast<size_t>(i - 1)];
    const std::optional<std::string> relation = ConstraintRewrite(text, reactionCount);
    // A constraint that cannot be rewritten is reported and skipped, and the later ones are still
    // handed over under their own numbers.
    if (!relation) {
      status.Set(5, fmt::format("Constraint {} of the model is not a quotient of rate constants: {}", i, text));
      continue;
    }
    char buffer[1000] = {};
    std::copy_n(relation->data(), std::min<size_t>(relation->size(), sizeof buffer - 1), buffer);
    MODELINFO_SET(i, buffer);
  }
}

std::optional<size_t> CellZeroRefFind(std::string_view text) {
  const size_t comma = text.find("(0,");
  size_t closed = text.find("(0)");
  // "(0)" after an operator or a bracket is the plain number 0, as in "2*(0)", and no reference;
  // "(0," counts whatever stands before it.
  if (closed != std::string_view::npos && closed > 0 && !NameCharacter(text[closed - 1])) closed = std::string_view::npos;
  const size_t first = std::min(comma, closed);
  if (first == std::string_view::npos) return std::nullopt;
  return first;
}

void EquationsPack(const EquationSources& sources, int32_t dataSets, HandOverStatus& status) {
  using namespace DATAXFERCONTROL;
  EquationPacker packer(status);
  const auto pack = [&](const std::vector<std::string>& texts, bool model) {
    const int32_t before = packer.total();
    for (const std::string& text : texts) {
      // An empty text ends its list, so texts behind it are not packed.
      if (text.empty() || packer.full()) break;
      if (!model || !CellZeroRefFind(text)) {
        if (!packer.PackWhole(text)) break;
        continue;
      }
      // With four data sets, a model equation with a reference is packed four times and counts as
      // four in XF_NMODELEQNS.
      for (int32_t j = 1; j <= dataSets; ++j) packer.PackNumbered(text, j);
    }
    return packer.total() - before;
  };
  XF_NMODELEQNS = pack(sources.model, true);
  XF_NEQNS = pack(sources.kinetic, false);
  XF_NEQNSU = pack(sources.user, false);
  EquationUsageFlagsSet(XF_NMODELEQNS + XF_NEQNS + XF_NEQNSU);
}

void EquationUsageFlagsSet(int32_t count) {
  using namespace DATAXFERCONTROL;
  count = std::clamp<int32_t>(count, 0, static_cast<int32_t>(XF_EQNNEEDED.size()));
  std::vector<std::string> names, expressions;
  const char* at = XF_EQUATIONS.data();
  for (int32_t i = 0; i < count; ++i) {
    const std::string_view text(at);
    at += text.size() + 1;
    const size_t equals = text.find('=');
    // A text without "=" still adds an empty name and expression, which keeps the indices in step
    // with the packed texts; its flag becomes 0.
    names.push_back(equals == std::string_view::npos ? std::string() : WithoutBlanks(text.substr(0, equals)));
    expressions.push_back(equals == std::string_view::npos ? std::string() : WithoutBlanks(text.substr(equals + 1)));
  }
  // The commas at both ends let the search match whole entries only: "K(3)" is cut to "K" and
  // found, "k" is not.
  static constexpr std::string_view kSymbols = ",K,kf,kr,s,D,F,th,Ks,BM1,Ks2,CM1,volFrac,vfc,p,v,T,L,SBfr,e,d,m,b,y,";
  for (int32_t i = 0; i < count; ++i) {
    const std::string& name = names[static_cast<size_t>(i)];
    const std::string base = name.substr(0, name.find('('));
    bool needed = kSymbols.find("," + base + ",") != std::string_view::npos;
    // Only the expressions of later equations are searched: "a=2" is needed when "x=a*3" follows
    // it.
    for (int32_t k = i + 1; k < count && !needed; ++k) needed = UsedAsWord(name, expressions[static_cast<size_t>(k)]);
    XF_EQNNEEDED(i + 1) = needed ? -1 : 0;
  }
}

}  // namespace brunvel
