// Glossary: one language's glossary terms by key, read from assets/glossary/<code>.json
// ({"languageCode": "en", "entries": {key: {"Terms": [...], "Definition": text}}}). The key is the
// id that texts carry in their <link=key> tags. GlossaryES is the Spanish glossary.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "content/serializable_dictionary.h"
#include "text_audio/localization_types.h"

namespace Brindle {

class Glossary {
 public:
  // One term: the words it appears as, and what it means.
  struct Entry {
    std::vector<std::string> Terms;
    std::string Definition;
    Entry() = default;
    Entry(std::vector<std::string> terms, std::string definition)
        : Terms(std::move(terms)), Definition(std::move(definition)) {}
  };
  using StringEntryDictionary = SerializableDictionary<std::string, Entry>;

  static constexpr const char* nonBlankSpaceUniqueStr = "0AV0IDBL4NKSP4CE1";  // placeholder of the content import

  Brindle::LanguageCode languageCode{"en"};
  bool hasBeenImported = false;

  virtual ~Glossary() = default;

  virtual const Brindle::LanguageCode& LanguageCode() { return languageCode; }  // the language it is for
  std::vector<std::string> Keys() const;                                 // sorted
  std::vector<std::pair<std::string, Entry>> Entries() const;            // sorted by key
  bool Contains(const std::string& key) const { return m_entries.ContainsKey(key); }
  // The entry of key; throws std::out_of_range when absent.
  const Entry& operator[](const std::string& key) const { return m_entries.at(key); }
  const Entry* Get(const std::string& key) const;  // null when absent
  void Set(const std::string& key, Entry entry) { m_entries[key] = std::move(entry); }

  // Fills the glossary from its file form; false (with the reason) when the shape is wrong.
  bool ReadJson(const nlohmann::json& json, std::string* error = nullptr);
  // Reads a glossary file (relative: inside the read-only data folder); a "languageCode" of "es"
  // gives a GlossaryES. Null, with an error logged that names the file, when it is missing or broken.
  static std::shared_ptr<Glossary> Load(const std::filesystem::path& path);

 protected:
  StringEntryDictionary m_entries;
};

class GlossaryES : public Glossary {
 public:
  Brindle::LanguageCode languageCodeES{"es"};
  // Answers "es", and writes it into the inherited languageCode too.
  const Brindle::LanguageCode& LanguageCode() override {
    languageCode = languageCodeES;
    return languageCodeES;
  }
};

using GlossaryPtr = std::shared_ptr<Glossary>;

}  // namespace Brindle
