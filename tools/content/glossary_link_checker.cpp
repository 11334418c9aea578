#include "glossary_link_checker.h"

#include <algorithm>
#include <cctype>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/files.h"

namespace Vantor {
namespace {

struct GlossaryLink {
  std::string id, words;
};

// The links of a text in order; an id may be quoted (`<link="ID">`).
std::vector<GlossaryLink> LinksOf(const std::string& text) {
  std::vector<GlossaryLink> links;
  for (size_t at = text.find("<link="); at != std::string::npos; at = text.find("<link=", at + 1)) {
    size_t start = at + 6, close = text.find('>', start);
    std::string id = text.substr(start, close == std::string::npos ? std::string::npos : close - start);
    if (id.size() >= 2 && (id.front() == '"' || id.front() == '\'') && id.back() == id.front()) id = id.substr(1, id.size() - 2);
    std::string words;
    if (close != std::string::npos) {
      size_t end = text.find("</link>", close + 1);
      words = text.substr(close + 1, end == std::string::npos ? std::string::npos : end - close - 1);
    }
    links.push_back({id, words});
  }
  return links;
}

// Letter case aside, for ASCII and the accented Latin-1 capitals of UTF-8 text ("Á" as "á").
std::string Folded(std::string text) {
  for (size_t i = 0; i < text.size(); ++i) {
    auto byte = static_cast<unsigned char>(text[i]);
    if (byte < 0x80) {
      text[i] = static_cast<char>(std::tolower(byte));
    } else if (byte == 0xC3 && i + 1 < text.size()) {
      auto next = static_cast<unsigned char>(text[i + 1]);
      if (next >= 0x80 && next <= 0x9E && next != 0x97) text[i + 1] = static_cast<char>(next + 0x20);  // not "×"
      ++i;
    }
  }
  return text;
}

// Entry id -> its terms folded, or nothing when the file cannot be read.
std::optional<std::map<std::string, std::set<std::string>>> ReadGlossary(const std::filesystem::path& file) {
  auto text = Engine::Files::ReadAllText(file);
  if (!text) return std::nullopt;
  auto parsed = nlohmann::json::parse(*text, nullptr, false);
  if (!parsed.is_object() || !parsed.contains("entries") || !parsed["entries"].is_object()) return std::nullopt;
  std::map<std::string, std::set<std::string>> entries;
  for (auto& [key, entry] : parsed["entries"].items()) {
    auto& terms = entries[key];
    if (entry.is_object() && entry.contains("Terms") && entry["Terms"].is_array())
      for (const auto& term : entry["Terms"])
        if (term.is_string()) terms.insert(Folded(term.get<std::string>()));
  }
  return entries;
}

std::string Joined(const std::set<std::string>& ids) {
  std::string out;
  for (const auto& id : ids) out += (out.empty() ? "" : ", ") + id;
  return out;
}

}  // namespace

ContentProblems CheckGlossaryLinks(const GameContent& content, const std::filesystem::path& assets) {
  ContentProblems problems;
  std::map<std::string, std::set<std::string>> englishIds;  // key -> entries its English text links
  for (const StringTableFile* table : {&content.english, &content.spanish}) {
    bool english = table == &content.english;
    std::string language = english ? "en" : "es";
    std::string glossaryFile = "glossary/" + language + ".json", stringsFile = "strings/" + language + ".json";
    auto glossary = ReadGlossary(assets / glossaryFile);
    bool reported = false;
    for (const auto& [key, text] : table->entries) {
      std::set<std::string> ids;
      for (const GlossaryLink& link : LinksOf(text)) {
        ids.insert(link.id);
        std::string record = "key \"" + key + "\"";
        if (!glossary) {
          if (!reported) problems.push_back({glossaryFile, "", "cannot be read, but " + stringsFile + " links to it"});
          reported = true;
        } else if (auto entry = glossary->find(link.id); entry == glossary->end()) {
          problems.push_back({stringsFile, record, "<link=" + link.id + "> names no entry of " + glossaryFile});
        } else if (!entry->second.count(Folded(link.words))) {
          problems.push_back({stringsFile, record,
                              "<link=" + link.id + ">" + link.words + "</link>: \"" + link.words + "\" is none of the terms of entry \"" +
                                  link.id + "\" in " + glossaryFile});
        }
      }
      if (english) {
        englishIds[key] = ids;
        continue;
      }
      auto counterpart = englishIds.find(key);
      if (counterpart == englishIds.end() || counterpart->second == ids) continue;
      std::set<std::string> onlyEnglish, onlySpanish;
      std::set_difference(counterpart->second.begin(), counterpart->second.end(), ids.begin(), ids.end(),
                          std::inserter(onlyEnglish, onlyEnglish.end()));
      std::set_difference(ids.begin(), ids.end(), counterpart->second.begin(), counterpart->second.end(),
                          std::inserter(onlySpanish, onlySpanish.end()));
      std::string message = "links other glossary entries than strings/en.json";
      if (!onlyEnglish.empty()) message += "; only in English: " + Joined(onlyEnglish);
      if (!onlySpanish.empty()) message += "; only in Spanish: " + Joined(onlySpanish);
      problems.push_back({stringsFile, "key \"" + key + "\"", message});
    }
  }
  return problems;
}

}  // namespace Vantor
