// The one process-wide table of the expression language's symbols, with the
// typed storage of array symbols.
#include "equations/symbol_table.h"

#include <cmath>

#include "core/data/values/core_capacities.h"
#include "equations/expr_builtins.h"

namespace brunvel {

// Keeps the symbols in a fixed array of records, with the live ones packed from 0 to count - 1,
// and gives array symbols a typed block of their own. A symbol is found or defined by name to get
// its index; SymbolArrayCreate then attaches a block, SymbolSubscriptOffset turns subscripts into
// an offset, and the element functions read or write there. An index holds only until a deletion
// shifts the records, which the generation counter reveals. Nothing here locks the mutex, so
// callers must hold it themselves when threads share the table.
int64_t SymbolArrayBlock::elementCount() const {
  int64_t count = 1;
  for (size_t k = 0; k < low.size(); ++k) count *= static_cast<int64_t>(high[k]) - low[k] + 1;
  return count;
}

// Recursive, so a thread that already holds it for an evaluation can lock it again in a nested
// call.
std::recursive_mutex& SymbolTableMutex() {
  static std::recursive_mutex mutex;
  return mutex;
}

namespace {

// Also rejects the -1 of a failed SymbolFind or SymbolDefine, so their results can be passed on
// unchecked.
bool IndexValid(int32_t index) { return index >= 0 && index < TheSymbolTable().count; }

// Fills only the vector of the element type, with that type's unset marker. Booleans and times
// have no marker: fresh elements read false and the zero instant.
void BlockAllocate(SymbolArrayBlock& block, size_t count) {
  switch (block.elementType) {
    case kExprInteger: block.integers.assign(count, kExprUnsetInteger); break;
    case kExprReal: block.reals.assign(count, NO_VALUE); break;
    case kExprBoolean: block.booleans.assign(count, 0); break;
    case kExprTime: block.times.assign(count, ExprTime{}); break;
    case kExprString: block.strings.assign(count, std::nullopt); break;
    default: break;  // nothing is ever stored in an array of another type
  }
}

// The bytes one element of the type takes; a string element with room for
// the longest text a value may hold (99 characters).
int64_t ElementBytes(int32_t elementType) {
  switch (elementType) {
    case kExprInteger: return sizeof(int32_t);
    case kExprReal: return sizeof(double);
    case kExprBoolean: return sizeof(uint8_t);
    case kExprTime: return sizeof(ExprTime);
    case kExprString: return sizeof(std::optional<std::string>) + 100;
    default: return 0;
  }
}

}  // namespace

// Worked out afresh from the bounds on each call, so there is no running total to keep in step
// when blocks are made, moved or dropped. An array of 1000 reals counts 8000 bytes.
int64_t SymbolArraysBytes() {
  const SymbolTable& table = TheSymbolTable();
  int64_t bytes = 0;
  for (int32_t i = 0; i < table.count; ++i) {
    if (const SymbolArrayBlock* block = table.records[i].block.get())
      bytes += block->elementCount() * ElementBytes(block->elementType);
  }
  return bytes;
}

int32_t SymbolFind(std::string_view name) {
  SymbolTable& table = TheSymbolTable();
  // Names are unique among the live records, so a place that still holds the
  // name is the one a scan would find. Every evaluation looks its symbols up
  // by name: a scan of hundreds of names each time was most of a fit's time.
  if (const auto place = table.places.find(name); place != table.places.end()) {
    const int32_t i = place->second;
    // Both tests are needed: the place may lie beyond the live records or now hold another name.
    if (i < table.count && table.records[i].name == name) return i;
  }
  for (int32_t i = 0; i < table.count; ++i) {
    if (table.records[i].name == name) {
      // Renews the hint, so the next lookup of this name needs no scan.
      table.places.insert_or_assign(std::string(name), i);
      return i;
    }
  }
  return -1;
}

// An existing name keeps its value and kind, and the arguments are ignored; use SymbolValueSet to
// change a value. Returns -1 when the table is full.
int32_t SymbolDefine(std::string_view name, const ExprValue& value, int32_t kind) {
  const int32_t found = SymbolFind(name);
  if (found >= 0) return found;
  SymbolTable& table = TheSymbolTable();
  if (table.count >= kSymbolCapacity) return -1;
  SymbolRecord& record = table.records[table.count];
  record.name = std::string(name);
  record.kind = kind;
  record.value = value;
  // A new symbol has no block yet, whatever the value passed in says; SymbolArrayCreate sets the
  // flag.
  record.value.isArray = false;
  record.block.reset();
  ++table.generation;
  // The count before the increment is the new record's index, so this must come before the count
  // is raised.
  table.places.insert_or_assign(record.name, table.count);
  return table.count++;
}

void SymbolValueSet(int32_t index, const ExprValue& value) {
  if (!IndexValid(index)) return;
  SymbolRecord& record = TheSymbolTable().records[index];
  record.value = value;
  // A single value replaces an array: the block goes with it.
  if (!value.isArray && record.block) {
    record.block.reset();
    // Element addresses kept by callers died with the block; the new generation tells them so.
    ++TheSymbolTable().generation;
  }
  // The flag follows the block, not the argument: an array-flagged value given to a symbol without
  // a block is stored as a single value.
  record.value.isArray = record.block != nullptr;
}

ArrayCreateResult SymbolArrayCreate(int32_t index, int32_t n, const int32_t* subscripts, int32_t* low, int32_t* high,
                                    int32_t elementType) {
  if (!IndexValid(index)) return ArrayCreateResult::TooLarge;
  SymbolRecord& record = TheSymbolTable().records[index];
  // An existing block is kept as it is, even if the bounds or element type asked for differ; low
  // and high are not updated either.
  if (record.block) return ArrayCreateResult::Ok;
  if (n < 0 || n > kArrayMaxSubscripts) return ArrayCreateResult::TooLarge;
  int64_t count = 1;
  for (int32_t k = 0; k < n; ++k) {
    // Picks default bounds around the first subscript seen: 7 gives 0..10, 50 gives 0..100 and 250
    // gives 200..299. Without subscripts it is 0..10.
    if (low[k] < 0) {
      const int64_t d = subscripts != nullptr ? subscripts[k] : 0;
      int64_t lo = 0, hi = 10;
      if (d > 100) {
        lo = d / 100 * 100;
        hi = lo + 99;
      } else if (d > 10) {
        hi = 100;
      }
      // Worked out in 64 bits: subscript 2147483647 would need an upper bound of 2147483699, which
      // does not fit.
      if (hi > INT32_MAX) return ArrayCreateResult::TooLarge;
      low[k] = static_cast<int32_t>(lo);
      high[k] = static_cast<int32_t>(hi);
    }
    // Bounds in reverse order give an extent below 1 and are refused.
    const int64_t extent = static_cast<int64_t>(high[k]) - low[k] + 1;
    if (extent < 1) return ArrayCreateResult::TooLarge;
    count *= extent;
    // Checked after every factor, so the product stays far inside 64 bits however many subscripts
    // follow.
    if (count > kArrayMaxElements) return ArrayCreateResult::TooLarge;
  }
  if (SymbolArraysBytes() + count * ElementBytes(elementType) > kSymbolArraysMaxBytes)
    return ArrayCreateResult::MemoryFull;
  auto block = std::make_unique<SymbolArrayBlock>();
  block->elementType = elementType;
  block->low.assign(low, low + n);
  block->high.assign(high, high + n);
  BlockAllocate(*block, static_cast<size_t>(count));
  // The block is attached only once filled, so a failed allocation leaves the symbol unchanged.
  record.block = std::move(block);
  ++TheSymbolTable().generation;
  record.value.isArray = true;
  return ArrayCreateResult::Ok;
}

// Null means either a bad index or a symbol that is no array. The symbol still owns the block, so
// the pointer must not be deleted or kept past a change of generation.
SymbolArrayBlock* SymbolBlock(int32_t index) {
  return IndexValid(index) ? TheSymbolTable().records[index].block.get() : nullptr;
}

// Row-major: with bounds 0..2 and 0..10, subscripts (1, 4) give 1 * 11 + 4 = 15. A subscript out
// of bounds is replaced by its lower bound, in the caller's array too, which keeps the offset
// inside the block.
int32_t SymbolSubscriptOffset(int32_t n, int32_t* subscripts, const SymbolArrayBlock& block) {
  int64_t offset = 0;
  for (int32_t k = 0; k < n && k < block.subscriptCount(); ++k) {
    if (subscripts[k] < block.low[k] || subscripts[k] > block.high[k]) subscripts[k] = block.low[k];
    offset = offset * (static_cast<int64_t>(block.high[k]) - block.low[k] + 1) + (subscripts[k] - block.low[k]);
  }
  return static_cast<int32_t>(offset);
}

// Updates out in place: only the type, the array flag and the matching field are written, so other
// fields may still hold earlier contents. A bad index or offset sets just the type, to undefined.
void SymbolElementGet(int32_t index, int32_t offset, ExprValue& out) {
  const SymbolArrayBlock* block = SymbolBlock(index);
  if (block == nullptr || offset < 0 || offset >= block->elementCount()) {
    out.type = kExprUndefined;
    return;
  }
  const auto at = static_cast<size_t>(offset);
  out.type = block->elementType;
  out.isArray = false;
  switch (block->elementType) {
    case kExprInteger: out.integer = block->integers[at]; break;
    case kExprReal: out.real = block->reals[at]; break;
    case kExprBoolean: out.boolean = block->booleans[at] != 0; break;
    case kExprTime: out.time = block->times[at]; break;
    case kExprString:
      // An unset string still has the string type and is recognised only by this text; a stored
      // one is returned cut to 100 characters.
      out.text = block->strings[at] ? block->strings[at]->substr(0, 100) : std::string("[undefined]");
      break;
    default: out.type = kExprUndefined; break;
  }
}

ElementSetResult SymbolElementSet(int32_t index, int32_t offset, const ExprValue& value) {
  SymbolArrayBlock* block = SymbolBlock(index);
  if (block == nullptr || offset < 0 || offset >= block->elementCount() || value.isArray)
    return ElementSetResult::TypeMismatch;
  const auto at = static_cast<size_t>(offset);
  switch (block->elementType) {
    case kExprInteger:
      // Reals are truncated towards zero, so 2.9 becomes 2 and -2.9 becomes -2. NaN, infinities
      // and magnitudes from 2147483648 up store the unset marker, because casting them would be
      // undefined behaviour.
      if (value.type == kExprInteger) block->integers[at] = value.integer;
      else if (value.type == kExprReal && std::isfinite(value.real) && std::fabs(value.real) < 2147483648.0)
        block->integers[at] = static_cast<int32_t>(value.real);
      else if (value.type == kExprReal) block->integers[at] = kExprUnsetInteger;
      else return ElementSetResult::TypeMismatch;
      break;
    case kExprReal:
      if (value.type == kExprReal) block->reals[at] = value.real;
      else if (value.type == kExprInteger) block->reals[at] = value.integer;
      else return ElementSetResult::TypeMismatch;
      break;
    case kExprBoolean:
      if (value.type != kExprBoolean) return ElementSetResult::TypeMismatch;
      block->booleans[at] = value.boolean ? 1 : 0;
      break;
    case kExprTime:
      if (value.type != kExprTime) return ElementSetResult::TypeMismatch;
      block->times[at] = value.time;
      break;
    case kExprString:
      if (value.type != kExprString) return ElementSetResult::TypeMismatch;
      block->strings[at] = value.text;
      break;
    default: return ElementSetResult::TypeMismatch;
  }
  // Reached only after a successful store; a refused one leaves the record's type alone. The
  // generation stays, since the storage has not moved.
  TheSymbolTable().records[index].value.type = block->elementType;
  return ElementSetResult::Ok;
}

// Returns -1 only for an unknown name. Otherwise the index comes back whether or not a value was
// stored, for instance when the number of subscripts differs.
int32_t SymbolElementSetByName(std::string_view name, int32_t n, int32_t* subscripts, const ExprValue& value) {
  const int32_t index = SymbolFind(name);
  if (index < 0) return -1;
  const SymbolArrayBlock* block = SymbolBlock(index);
  if (block == nullptr || block->subscriptCount() != n) return index;
  SymbolElementSet(index, SymbolSubscriptOffset(n, subscripts, *block), value);
  return index;
}

// Closes the gap by moving later records down: deleting 5 of 8 records' indices 0..7 turns 6 into
// 5 and 7 into 6. Callers must look up any higher index again.
void SymbolDelete(int32_t index) {
  if (!IndexValid(index)) return;
  SymbolTable& table = TheSymbolTable();
  for (int32_t i = index; i + 1 < table.count; ++i) {
    SymbolRecord& to = table.records[i];
    SymbolRecord& from = table.records[i + 1];
    to.name = std::move(from.name);
    to.kind = from.kind;
    to.value = std::move(from.value);
    to.block = std::move(from.block);
  }
  SymbolRecord& last = table.records[table.count - 1];
  // Clears the vacated slot; when the deleted symbol was the last one, this is what releases its
  // block.
  last = SymbolRecord{};
  --table.count;
  // Places after the deleted record are now one too high; SymbolFind fills the map again as names
  // are looked up.
  table.places.clear();
  ++table.generation;
}

int32_t BuiltinSymbolsDefine() {
  SymbolDefine("true", ExprValue::Boolean(true), kSymbolKindOrdinary);
  SymbolDefine("false", ExprValue::Boolean(false), kSymbolKindOrdinary);
  for (const BuiltinFunction& function : BuiltinFunctions()) {
    ExprValue code;
    // The value's type stays undefined; the kind is what marks the integer as a function code.
    code.integer = function.code;
    SymbolDefine(function.name, code, kSymbolKindFunction);
  }
  // This counts the built-ins alone only if the table was empty beforehand, as
  // SymbolTableReinitialise ensures.
  return TheSymbolTable().count;
}

void SymbolTableReinitialise() {
  SymbolTable& table = TheSymbolTable();
  // Must run before count is zeroed, which would leave the old blocks allocated.
  for (int32_t i = 0; i < table.count; ++i) table.records[i] = SymbolRecord{};
  table.SymbolOptions = 17;
  table.count = 0;
  table.places.clear();
  // Raised rather than reset to 0, so a generation kept from before does not match again.
  ++table.generation;
  table.SymbolBuiltinCount = BuiltinSymbolsDefine();
}

}  // namespace brunvel
