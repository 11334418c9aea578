/*
 * Reads single fields of a JSON record and turns each mistake into an entry of the caller's
 * problem list. The single-value readers test Has, then the type, and write to the target only
 * when both fit, so a default set beforehand survives a bad field. A reader keeps a reference to
 * its record, so the document must outlive every call that looks at fields.
 */
#include "content/json_fields.h"

#include <limits>

#include "engine/files.h"

namespace Vantor {

// Gives "file: record: message", or "file: message" for a problem with the file as a whole, whose
// record is empty.
std::string ContentProblem::ToString() const {
  std::string text = file;
  if (!record.empty()) text += ": " + record;
  return text + ": " + message;
}

std::optional<nlohmann::json> ReadJsonFile(const std::string& absolutePath, const std::string& shownPath,
                                           ContentProblems& problems) {
  std::string error;
  auto text = Engine::Files::ReadAllText(absolutePath, &error);
  if (!text) {
    problems.push_back({shownPath, "", "cannot be read: " + error});
    return std::nullopt;
  }
  // parse throws on malformed text; catching it here makes a broken file a problem like any other,
  // and the caller sees nullopt.
  try {
    return nlohmann::json::parse(*text);
  } catch (const nlohmann::json::exception& e) {
    problems.push_back({shownPath, "", std::string("is not valid JSON: ") + e.what()});
    return std::nullopt;
  }
}

JsonFields::JsonFields(const nlohmann::json& record, std::string file, std::string name,
                       ContentProblems& problems)
    : record_(record), file_(std::move(file)), name_(std::move(name)), problems_(problems) {
  // The reader stays usable after this: Has answers false for every key of a record that is not an
  // object.
  if (!record_.is_object()) Report("must be a JSON object");
}

void JsonFields::Report(const std::string& message) const { problems_.push_back({file_, name_, message}); }

void JsonFields::RejectUnknown(std::initializer_list<const char*> known) const {
  if (!record_.is_object()) return;
  for (const auto& [key, value] : record_.items()) {
    bool found = false;
    // Keys are compared exactly, including case, so "id" is reported where "Id" is known.
    for (const char* k : known) found = found || key == k;
    if (!found) Report("unknown field \"" + key + "\"");
  }
}

void JsonFields::String(const char* key, std::string& target, bool required) const {
  if (!Has(key)) {
    if (required) Report(std::string("missing field \"") + key + "\"");
    return;
  }
  const auto& value = record_.at(key);
  if (value.is_string()) target = value.get<std::string>();
  else Report(std::string("field \"") + key + "\" must be a string");
}

namespace {
bool ToInt(const nlohmann::json& value, int& out) {
  if (value.is_number_integer()) {
    if (value.is_number_unsigned()) {
      auto v = value.get<uint64_t>();
      if (v > static_cast<uint64_t>(std::numeric_limits<int>::max())) return false;
      out = static_cast<int>(v);
      return true;
    }
    auto v = value.get<int64_t>();
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return false;
    out = static_cast<int>(v);
    return true;
  }
  return false;
}
}  // namespace

void JsonFields::Int(const char* key, int& target, bool required) const {
  if (!Has(key)) {
    if (required) Report(std::string("missing field \"") + key + "\"");
    return;
  }
  if (!ToInt(record_.at(key), target)) Report(std::string("field \"") + key + "\" must be a 32-bit integer");
}

void JsonFields::OptionalInt(const char* key, std::optional<int>& target) const {
  if (!Has(key)) return;
  int value = 0;
  if (ToInt(record_.at(key), value)) target = value;
  else Report(std::string("field \"") + key + "\" must be a 32-bit integer");
}

void JsonFields::Strings(const char* key, std::vector<std::string>& target) const {
  const nlohmann::json* array = Array(key);
  if (!array) return;
  // Clearing waits until the field is known to be an array, so an absent key keeps the target's
  // content while [] empties it.
  target.clear();
  for (const auto& item : *array) {
    if (item.is_string()) target.push_back(item.get<std::string>());
    else Report(std::string("field \"") + key + "\" must hold only strings");
  }
}

void JsonFields::Ints(const char* key, std::vector<int>& target) const {
  const nlohmann::json* array = Array(key);
  if (!array) return;
  target.clear();
  // Bad items are reported one by one and dropped: [1, "x", 3] gives 1, 3 and one problem.
  for (const auto& item : *array) {
    int value = 0;
    if (ToInt(item, value)) target.push_back(value);
    else Report(std::string("field \"") + key + "\" must hold only 32-bit integers");
  }
}

// The pointer leads into the record itself and is valid only as long as the document is.
const nlohmann::json* JsonFields::Array(const char* key) const {
  if (!Has(key)) return nullptr;
  const auto& value = record_.at(key);
  if (value.is_array()) return &value;
  Report(std::string("field \"") + key + "\" must be an array");
  return nullptr;
}

const nlohmann::json* JsonFields::Object(const char* key) const {
  if (!Has(key)) return nullptr;
  const auto& value = record_.at(key);
  if (value.is_object()) return &value;
  Report(std::string("field \"") + key + "\" must be an object");
  return nullptr;
}

}  // namespace Vantor
