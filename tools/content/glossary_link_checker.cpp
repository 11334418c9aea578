/*
 * Scans the English and Spanish string tables for glossary links and collects a problem for each
 * one without a matching entry. Each table is checked against the glossary of its own language,
 * whose entry keys are first gathered into a set. The result holds both languages' problems,
 * English first.
 */
#include "glossary_link_checker.h"

#include <set>

#include <nlohmann/json.hpp>

#include "engine/files.h"

namespace Vantor {

ContentProblems CheckGlossaryLinks(const GameContent& content, const std::filesystem::path& assets) {
  ContentProblems problems;
  for (const StringTableFile* table : {&content.english, &content.spanish}) {
    std::string language = table == &content.english ? "en" : "es";
    std::string glossaryFile = "glossary/" + language + ".json", stringsFile = "strings/" + language + ".json";
    std::set<std::string> entries;
    bool readable = false;
    if (auto text = Engine::Files::ReadAllText(assets / glossaryFile)) {
      auto parsed = nlohmann::json::parse(*text, nullptr, false);
      if (parsed.is_object() && parsed.contains("entries") && parsed["entries"].is_object()) {
        readable = true;
        for (auto& [key, entry] : parsed["entries"].items()) entries.insert(key);
      }
    }
    // An unreadable glossary is reported once per language, and only if some text links to it.
    bool reported = false;
    for (const auto& [key, text] : table->entries) {
      for (size_t at = text.find("<link="); at != std::string::npos; at = text.find("<link=", at + 1)) {
        size_t start = at + 6, close = text.find('>', start);
        std::string id = text.substr(start, close == std::string::npos ? std::string::npos : close - start);
        // Quotes around an id are optional: `<link="tax">` gives start 6 and close 11, so the five
        // characters between lose their quotes and become tax.
        if (id.size() >= 2 && (id.front() == '"' || id.front() == '\'') && id.back() == id.front())
          id = id.substr(1, id.size() - 2);
        if (!readable) {
          if (!reported) problems.push_back({glossaryFile, "", "cannot be read, but " + stringsFile + " links to it"});
          reported = true;
        } else if (!entries.count(id)) {
          problems.push_back({stringsFile, "key \"" + key + "\"", "<link=" + id + "> names no entry of " + glossaryFile});
        }
      }
    }
  }
  return problems;
}

}  // namespace Vantor
