// Reading the fields of one authored JSON record, reporting every missing, mistyped or unknown field.
#pragma once

#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "content/content_problem.h"

namespace Vantor {

// Reads the whole file as JSON; on failure reports the problem and returns nullopt.
std::optional<nlohmann::json> ReadJsonFile(const std::string& absolutePath, const std::string& shownPath,
                                           ContentProblems& problems);

class JsonFields {
 public:
  JsonFields(const nlohmann::json& record, std::string file, std::string name, ContentProblems& problems);

  const std::string& Name() const { return name_; }
  bool IsObject() const { return record_.is_object(); }
  bool Has(const char* key) const { return record_.is_object() && record_.contains(key); }
  void Report(const std::string& message) const;  // a problem with this record
  // Reports every key that is not one of the known ones.
  void RejectUnknown(std::initializer_list<const char*> known) const;

  // Each reads key into target when present and of the right type; a wrong type is reported, a
  // missing key keeps target as it is unless required (then it is reported).
  void String(const char* key, std::string& target, bool required = false) const;
  void Int(const char* key, int& target, bool required = false) const;
  void OptionalInt(const char* key, std::optional<int>& target) const;
  void Strings(const char* key, std::vector<std::string>& target) const;
  void Ints(const char* key, std::vector<int>& target) const;
  const nlohmann::json* Array(const char* key) const;   // null (reported if not an array) when absent
  const nlohmann::json* Object(const char* key) const;  // null (reported if not an object) when absent

 private:
  const nlohmann::json& record_;
  std::string file_;
  std::string name_;
  ContentProblems& problems_;
};

}  // namespace Vantor
