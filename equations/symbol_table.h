// The one process-wide table of the expression language's symbols, with the
// typed storage of array symbols.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "equations/expr_value.h"

namespace brunvel {

inline constexpr int32_t kSymbolCapacity = 400;
inline constexpr int32_t kSymbolKindOrdinary = 0;
inline constexpr int32_t kSymbolKindFunction = 12;
// Limits of one array: the number of subscripts and of elements.
inline constexpr int32_t kArrayMaxSubscripts = 10;
inline constexpr int64_t kArrayMaxElements = 1000000;
// The most memory all arrays together may take, in bytes, each string element
// counted with room for its longest text. Far above any real use (a full
// array of a million reals takes 8 MB), it keeps a file of equations that
// each make a huge array from taking all the machine's memory.
inline constexpr int64_t kSymbolArraysMaxBytes = int64_t{256} << 20;

// The storage of one array symbol. Elements are kept in the element type's own
// vector (row-major, last subscript fastest), so a value of another type can
// never land in a slot of a different layout.
struct SymbolArrayBlock {
  int32_t elementType = kExprUndefined;
  std::vector<int32_t> low, high;  // inclusive bounds, one pair per subscript
  std::vector<int32_t> integers;
  std::vector<double> reals;
  std::vector<uint8_t> booleans;
  std::vector<ExprTime> times;
  std::vector<std::optional<std::string>> strings;

  int32_t subscriptCount() const { return static_cast<int32_t>(low.size()); }
  int64_t elementCount() const;
};

struct SymbolRecord {
  std::string name;
  int32_t kind = kSymbolKindOrdinary;
  ExprValue value;                          // for an array: the element type, isArray set
  std::unique_ptr<SymbolArrayBlock> block;  // owned by the symbol
};

// Where each name was last found or defined: a hint that SymbolFind checks
// against the records before it trusts it, so a stale entry only costs a scan.
struct SymbolNameHash {
  using is_transparent = void;
  size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
};
using SymbolPlaces = std::unordered_map<std::string, int32_t, SymbolNameHash, std::equal_to<>>;

// Process-wide table data. Callers that use the table from more than one thread
// hold SymbolTableMutex() around each evaluation and each service call.
struct SymbolTable {
  SymbolRecord records[kSymbolCapacity];
  int32_t count = 0;
  int32_t SymbolOptions = 0;
  int32_t SymbolBuiltinCount = 0;
  SymbolPlaces places;  // kept by SymbolFind and SymbolDefine; emptied when records move
  // Changes whenever a record is given to a new symbol or moved, or an array's
  // storage is made or dropped: a place or element address kept from an equal
  // generation still holds the same symbol's storage.
  uint64_t generation = 0;
};

// Inline: the table is reached for every element a fit publishes and reads.
inline SymbolTable& TheSymbolTable() {
  static SymbolTable table;
  return table;
}
std::recursive_mutex& SymbolTableMutex();

int32_t SymbolFind(std::string_view name);
int32_t SymbolDefine(std::string_view name, const ExprValue& value, int32_t kind);
void SymbolValueSet(int32_t index, const ExprValue& value);

enum class ArrayCreateResult { Ok, TooLarge, MemoryFull };
// Returns the symbol's block, creating it when it has none (bounds with low
// below 0 chosen from the subscripts and written back). Nothing is allocated,
// and TooLarge returned when the array would pass the limits of one array,
// MemoryFull when the arrays together would pass kSymbolArraysMaxBytes.
ArrayCreateResult SymbolArrayCreate(int32_t index, int32_t n, const int32_t* subscripts, int32_t* low, int32_t* high,
                                    int32_t elementType);
SymbolArrayBlock* SymbolBlock(int32_t index);
// The memory the table's arrays take, counted as for kSymbolArraysMaxBytes.
int64_t SymbolArraysBytes();
int32_t SymbolSubscriptOffset(int32_t n, int32_t* subscripts, const SymbolArrayBlock& block);
void SymbolElementGet(int32_t index, int32_t offset, ExprValue& out);
enum class ElementSetResult { Ok, TypeMismatch };
// Stores value; an integer into a real array and a real into an integer array
// are converted, every other mismatch is refused and nothing stored.
ElementSetResult SymbolElementSet(int32_t index, int32_t offset, const ExprValue& value);
int32_t SymbolElementSetByName(std::string_view name, int32_t n, int32_t* subscripts, const ExprValue& value);
void SymbolDelete(int32_t index);
int32_t BuiltinSymbolsDefine();
// Releases every block and empties the table, then defines the built-in symbols.
void SymbolTableReinitialise();

}  // namespace brunvel
