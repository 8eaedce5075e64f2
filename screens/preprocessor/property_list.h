// The rows of a property grid as plain data: groups and rows in the order
// they were created, each row with a name, a typed value and a description.
// Builders fill it without any window; the grid widget shows it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace brunvel {

struct PropertyValue {
  enum class Kind { None, Integer, Real, Double, Boolean, Text };
  Kind kind = Kind::None;
  int64_t integer = 0;
  double real = 0.0;  // Real holds a 32-bit value, Double a 64-bit one
  bool boolean = false;
  std::string text;

  static PropertyValue Integer(int64_t value);
  static PropertyValue Real(float value);
  static PropertyValue Double(double value);
  static PropertyValue Boolean(bool value);
  static PropertyValue Text(std::string value);
  // What the grid shows: integers in decimal, reals in their shortest exact
  // form, "True" or "False", texts as they are.
  std::string DisplayText() const;
};

struct PropertyEntry {
  int parent = -1;  // index of the group holding the entry; -1 at the top
  bool group = false;
  std::string name;
  PropertyValue value;  // Kind::None for a group
  std::string description;
};

class PropertyList {
 public:
  // Adds a group inside `parent` (-1: at the top); it becomes the last group.
  // Returns its index.
  int GroupAdd(const std::string& name, int parent = -1);
  // Adds a row to the last group created (at the top when there is none).
  void RowAdd(const std::string& name, PropertyValue value, const std::string& description);
  void RowAddTo(int group, const std::string& name, PropertyValue value, const std::string& description);
  void Clear();

  int lastGroup() const { return lastGroup_; }
  const std::vector<PropertyEntry>& entries() const { return entries_; }
  // The first entry named `name` inside `group` (-1: anywhere), or null.
  const PropertyEntry* Find(const std::string& name, int group = -1) const;
  // The index of the first group named `name`, -1 when there is none.
  int GroupIndex(const std::string& name) const;
  // The entries directly inside `group`, in order.
  std::vector<const PropertyEntry*> Children(int group) const;

 private:
  std::vector<PropertyEntry> entries_;
  int lastGroup_ = -1;
};

}  // namespace brunvel
