// The experiment database in memory, its XML file form written and read, and
// the choice of reader for a database file.
#include "files/experiment_database.h"

#include <openssl/crypto.h>
#include <openssl/rand.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <system_error>

#include <fmt/printf.h>

#include "config/file_header.h"
#include "config/preference_set.h"
#include "core/data/services/prompt_services.h"
#include "core/data/services/whole_file_read.h"
#include "core/data/services/whole_file_writer.h"
#include "files/experiment_database_lines.h"
#include "util/text_helpers.h"

namespace brunvel {

ExperimentDatabase theExperimentDatabase;

namespace {

// A database file larger than this is not one the program wrote.
constexpr std::uintmax_t kMaxDatabaseFileBytes = 16u << 20;

const char* const kTypeNames[] = {"unknown", "choices", "freeText", "real", "bool"};

// The XML form carries "&", "<" and ">" as entities so that any text reads back.
std::string Escaped(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '&')
      out += "&amp;";
    else if (c == '<')
      out += "&lt;";
    else if (c == '>')
      out += "&gt;";
    else
      out += c;
  }
  return out;
}

std::string Unescaped(const std::string& text) {
  std::string out;
  for (size_t k = 0; k < text.size(); ++k) {
    static const std::pair<const char*, char> kEntities[] = {{"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}};
    bool replaced = false;
    for (const auto& [entity, c] : kEntities) {
      if (text.compare(k, std::char_traits<char>::length(entity), entity) == 0) {
        out += c;
        k += std::char_traits<char>::length(entity) - 1;
        replaced = true;
        break;
      }
    }
    if (!replaced) out += text[k];
  }
  return out;
}

int32_t Decimal(const std::string& text) { return static_cast<int32_t>(std::strtol(text.c_str(), nullptr, 10)); }

// Element reading over the lines of the XML form. The value of element E
// stands between "<E>" and "</E>" on one line; a line too short to hold both
// is a bare opening tag.
class ElementReader {
 public:
  explicit ElementReader(const std::string& contents) : lines_(contents) {}

  // 1: value copied; 0: bare opening tag; 2: (stopAtClosing) a closing tag
  // came first, its name in value; -1: end of the file (value empty).
  int read(const std::string& element, bool stopAtClosing, std::string& value) {
    value.clear();
    const std::string open = "<" + element + ">";
    const std::string close = "</" + element + ">";
    std::string line;
    while (lines_.next(line)) {
      const size_t at = line.find(open);
      if (at != std::string::npos) {
        if (line.size() < 2 * element.size() + 5) return 0;
        const size_t end = line.find(close, at + open.size());
        if (end != std::string::npos) {
          value = Unescaped(line.substr(at + open.size(), end - at - open.size()));
          return 1;
        }
      }
      if (stopAtClosing) {
        const size_t closing = line.find("</");
        const size_t end = closing == std::string::npos ? closing : line.find('>', closing + 2);
        if (end != std::string::npos) {
          value = line.substr(closing + 2, end - closing - 2);
          return 2;
        }
      }
    }
    return -1;
  }

  std::string value(const std::string& element) {
    std::string text;
    read(element, false, text);
    return text;
  }

 private:
  DatabaseLines lines_;
};

// Keeps at most limit characters of text, noting a cut.
std::string Kept(std::string text, size_t limit, const std::string& what, std::vector<std::string>& leftOut) {
  if (text.size() > limit) {
    leftOut.push_back(what + " is cut to " + std::to_string(limit) + " characters");
    text.resize(limit);
  }
  return text;
}

// What the XML form cannot carry, checked before anything is written.
std::string WriteRefusal(const ExperimentDatabase& database) {
  if (database.nFields > ExperimentDatabase::kMaxFields)
    return "it has " + std::to_string(database.nFields) + " fields; at most 25 can be stored";
  auto lineSafe = [](const std::string& text) {
    return text.find_first_of(std::string("\r\n\0", 3)) == std::string::npos;
  };
  for (uint32_t i = 0; i < database.nFields; ++i) {
    const ExperimentField& field = database.experimentFields[i];
    const std::string which = "field " + std::to_string(i) + " (" + field.name + ")";
    if (field.name.size() > ExperimentField::kMaxNameLength || !lineSafe(field.name))
      return "the name of " + which + " is longer than 29 characters or holds a line end";
    if (field.nChoices > ExperimentField::kMaxChoices)
      return which + " has " + std::to_string(field.nChoices) + " choices; at most 100 can be stored";
    for (int c = 0; c < field.nChoices; ++c)
      if (field.description[c].size() > ExperimentField::kMaxDescriptionLength || !lineSafe(field.description[c]))
        return "choice " + std::to_string(c + 1) + " of " + which + " is longer than 99 characters or holds a line end";
  }
  return {};
}

std::string XmlForm(const ExperimentDatabase& database, const std::string& path) {
  std::vector<std::string> header;
  FileHeaderWrite(path, "experiment conditions", 5, nullptr, &header);
  std::ostringstream out;
  out << "<ExperimentDatabase>\n<header>\n";
  out << fmt::sprintf("  <version>%s</version>\n", header[2]);
  out << "  <info>\n";
  out << fmt::sprintf("    <line1>%s</line1>\n", Escaped(header[0]));
  out << fmt::sprintf("    <line2>%s</line2>\n", Escaped(header[1]));
  out << "  </info>\n";
  out << fmt::sprintf("  <nFields>%d</nFields>\n", database.nFields);
  out << fmt::sprintf("  <key>%d</key>\n", thePreferences.databaseKey);
  out << "  <encryption>";
  for (uint32_t word : database.encryptionWords) out << fmt::sprintf("%08x ", word);
  out << "</encryption>\n</header>\n";
  for (uint32_t i = 0; i < database.nFields; ++i) {
    const ExperimentField& field = database.experimentFields[i];
    out << "<field>\n";
    out << fmt::sprintf("  <name>%s</name>\n", Escaped(field.name));
    out << fmt::sprintf("  <type>%s</type>\n", field.type < 5 ? kTypeNames[field.type] : "unknown");
    out << fmt::sprintf("  <kind>%d</kind>\n", field.kind);
    if (field.type == kFieldChoices) {
      for (int c = 0; c < field.nChoices; ++c) {
        out << "  <choice>\n";
        out << fmt::sprintf("    <code>%d</code>\n", int{field.code[c]});
        out << fmt::sprintf("    <description>%s</description>\n", Escaped(field.description[c]));
        out << "  </choice>\n";
      }
    }
    out << "</field>\n";
  }
  out << "</ExperimentDatabase>\n";
  return out.str();
}

ExperimentField NamedField(const char* name, int32_t kind, uint8_t type) {
  ExperimentField field;
  field.name = name;
  field.kind = kind;
  field.type = type;
  return field;
}

}  // namespace

ExperimentField::ExperimentField() { std::fill(std::begin(code), std::end(code), kUnusedCode); }

int ExperimentStandardFieldsFill(ExperimentField* fields) {
  static const std::pair<const char*, uint8_t> kFields[kStandardExperimentFields] = {
      {"Investigator", kFieldChoices},
      {"Affiliation", kFieldChoices},
      {"Lab notebook reference", kFieldFreeText},
      {"Technician", kFieldChoices},
      {"Machine", kFieldChoices},
      {"Location", kFieldChoices},
      {"Material being studied", kFieldChoices},
      {"Solvent", kFieldChoices},
      {"Buffer components", kFieldChoices},
      {"Other solutes", kFieldChoices},
      {"Rotor", kFieldChoices},
      {"Cell", kFieldChoices},
      {"Windows", kFieldChoices},
      {"Centerpiece", kFieldChoices},
      {"pH", kFieldReal},
      {"Temperature", kFieldReal},
      {"Viscosity ratio", kFieldReal},
      {"Density", kFieldReal},
      {"Partial specific vol, v-bar", kFieldReal},
      {"Comments", kFieldFreeText},
      {"Compressibility", kFieldReal},
      {"Flotation", kFieldBool},
  };
  for (int i = 0; i < kStandardExperimentFields; ++i) fields[i] = NamedField(kFields[i].first, 0, kFields[i].second);
  return kStandardExperimentFields;
}

bool ExperimentKeyWordsNew(ExperimentDatabase& database) {
  uint32_t words[ExperimentDatabase::kKeyWords];
  if (RAND_bytes(reinterpret_cast<unsigned char*>(words), sizeof words) != 1) return false;
  std::copy(std::begin(words), std::end(words), std::begin(database.encryptionWords));
  OPENSSL_cleanse(words, sizeof words);
  return true;
}

void ExperimentFieldChoicesFree(ExperimentDatabase& database) {
  for (ExperimentField& field : database.experimentFields) {
    for (std::string& text : field.description) std::string().swap(text);
    field.nChoices = 0;
  }
}

int ExperimentDatabaseFieldsComplete(ExperimentDatabase& database) {
  int appended = 0;
  const std::pair<const char*, std::pair<int32_t, uint8_t>> kAdded[] = {
      {"Compressibility", {kFieldKindCompressibility, kFieldReal}}, {"Flotation", {0, kFieldBool}}};
  for (const auto& [name, what] : kAdded) {
    const uint32_t n = std::min(database.nFields, ExperimentDatabase::kMaxFields);
    const bool present = std::any_of(database.experimentFields, database.experimentFields + n,
                                     [name = name](const ExperimentField& field) { return field.name == name; });
    if (present || n >= ExperimentDatabase::kMaxFields) continue;
    database.experimentFields[n] = NamedField(name, what.first, what.second);
    database.nFields = n + 1;
    ++appended;
  }
  return appended;
}

ExperimentDatabaseReadResult ExperimentDatabaseXmlRead(const std::string& contents, ExperimentDatabase& database) {
  ExperimentDatabaseReadResult result;
  ElementReader in(contents);
  in.value("header");
  in.value("version");
  uint32_t declared = static_cast<uint32_t>(Decimal(in.value("nFields")));
  database.loadedDatabaseKey = Decimal(in.value("key"));
  const std::string words = in.value("encryption");
  const char* at = words.c_str();
  for (uint32_t& word : database.encryptionWords) {
    char* end = nullptr;
    word = static_cast<uint32_t>(std::strtoul(at, &end, 16));
    at = end;
  }
  if (declared > ExperimentDatabase::kMaxFields) {
    result.leftOut.push_back("the file declares " + std::to_string(declared) + " fields; only the first 25 are read");
    declared = ExperimentDatabase::kMaxFields;
  }
  database.nFields = declared;
  database.realFieldCount = 0;
  for (uint32_t i = 0; i < declared; ++i) {
    ExperimentField& field = database.experimentFields[i];
    field = ExperimentField{};
    in.value("field");
    field.name = Kept(in.value("name"), ExperimentField::kMaxNameLength, "the name of field " + std::to_string(i),
                      result.leftOut);
    const std::string type = in.value("type");
    const auto known = std::find(std::begin(kTypeNames) + 1, std::end(kTypeNames), type);
    field.type =
        known == std::end(kTypeNames) ? uint8_t{kFieldUnknown} : static_cast<uint8_t>(known - std::begin(kTypeNames));
    if (field.type == kFieldReal) ++database.realFieldCount;
    field.kind = Decimal(in.value("kind"));
    if (field.type != kFieldChoices) continue;
    std::string tag;
    for (;;) {
      const int found = in.read("choice", true, tag);
      if (found == 2 && tag == "choice") continue;
      if (found == 2 || found == -1) break;
      if (field.nChoices == ExperimentField::kMaxChoices) {
        result.leftOut.push_back("field " + field.name + " has more than 100 choices; the first 100 are read");
        break;
      }
      field.code[field.nChoices] = static_cast<uint8_t>(Decimal(in.value("code")));
      field.description[field.nChoices] = Kept(in.value("description"), ExperimentField::kMaxDescriptionLength,
                                               "a choice text of field " + field.name, result.leftOut);
      ++field.nChoices;
    }
  }
  result.fieldsAppended = ExperimentDatabaseFieldsComplete(database) > 0;
  return result;
}

std::vector<int32_t> ExperimentDatabaseKinds(const ExperimentDatabase& database) {
  std::vector<int32_t> kinds;
  for (uint32_t f = 0; f < std::min(database.nFields, ExperimentDatabase::kMaxFields); ++f)
    kinds.push_back(database.experimentFields[f].kind);
  return kinds;
}

void ExperimentFieldKindsFromNames(ExperimentDatabase& database) {
  static const std::pair<const char*, int32_t> kNamedKinds[] = {{"PH", kFieldKindPH},
                                                                {"TEMP", kFieldKindTemperature},
                                                                {"VISC", kFieldKindViscosityRatio},
                                                                {"DENS", kFieldKindDensity},
                                                                {"PARTIAL", kFieldKindPartialSpecificVolume},
                                                                {"COMPRESS", kFieldKindCompressibility}};
  const uint32_t n = std::min(database.nFields, ExperimentDatabase::kMaxFields);
  for (uint32_t j = 0; j < n; ++j) {
    ExperimentField& field = database.experimentFields[j];
    if (field.type != kFieldReal) continue;
    const std::string upper = StringUpper(field.name);
    const auto named = std::find_if(std::begin(kNamedKinds), std::end(kNamedKinds), [&upper](const auto& entry) {
      return upper.find(entry.first) != std::string::npos;
    });
    if (named != std::end(kNamedKinds)) field.kind = named->second;
  }
}

int ExperimentDatabaseRead(ExperimentDatabase& database, const std::string& path) {
  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(path, error);
  if (error || size > kMaxDatabaseFileBytes) return -1;
  std::optional<std::string> read = ReadFileWhole(path);
  if (!read) return -1;
  std::string& contents = *read;

  ExperimentFieldChoicesFree(database);
  const std::string firstLine = contents.substr(0, std::min<size_t>(contents.find('\n'), 199));
  const ExperimentDatabaseReadResult result = firstLine.find('<') != std::string::npos
                                                  ? ExperimentDatabaseXmlRead(contents, database)
                                                  : ExperimentDatabaseTextRead(contents, database);
  ExperimentFieldKindsFromNames(database);
  if (!result.leftOut.empty()) {
    std::string text = "The experiment database " + path + " holds more than Brunvel can keep:";
    for (const std::string& line : result.leftOut) text += "\n" + line;
    CoreMessageShow(PromptIcon::Warning, text);
  } else if (result.fieldsAppended) {
    ExperimentDatabaseWrite(database, path);
  }
  return 0;
}

int ExperimentDatabaseWrite(ExperimentDatabase& database, const std::string& path) {
  const std::string refusal = WriteRefusal(database);
  const WholeFileResult written =
      refusal.empty() ? WriteFileWhole(path, XmlForm(database, path), 0600) : WholeFileResult{false, refusal};
  if (!written.ok) {
    CoreMessageShow(PromptIcon::Error, "The experiment database " + path + " could not be written: " + written.error);
    return -1;
  }
  ExperimentDatabaseRead(database, path);
  return 0;
}

ExperimentCipherKey::ExperimentCipherKey(const ExperimentDatabase& database) {
  for (int k = 0; k < ExperimentDatabase::kKeyWords; ++k)
    std::snprintf(text_ + 8 * k, sizeof text_ - 8 * k, "%08x", database.encryptionWords[k]);
}

ExperimentCipherKey::~ExperimentCipherKey() { OPENSSL_cleanse(text_, sizeof text_); }

}  // namespace brunvel
