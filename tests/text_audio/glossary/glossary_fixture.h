// Shared set-up of the glossary tests: languages and glossaries made in code, the managers, and a
// canvas to put texts on.
#pragma once

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/object.h"
#include "engine/render/canvas.h"
#include "engine/runtime.h"
#include "engine/ui/text.h"
#include "text_audio/glossary/glossary_manager.h"
#include "text_audio/language_manager.h"
#include "text_audio/localized_text.h"
#include "source_dir.h"

namespace GlossaryTest {

inline std::string SourceDir() { return TestSupport::SourceDir().string(); }

inline Brindle::GlossaryPtr MakeGlossary(const char* code, const std::string& key, std::vector<std::string> terms,
                                         std::string definition) {
  Brindle::GlossaryPtr glossary =
      std::string(code) == "es" ? std::make_shared<Brindle::GlossaryES>() : std::make_shared<Brindle::Glossary>();
  glossary->Set(key, {std::move(terms), std::move(definition)});
  return glossary;
}

// English and Spanish strings with one linked term each, a French language without a glossary,
// and the language and glossary managers.
class World {
 public:
  World() {
    en = std::make_shared<Brindle::LocalizationLanguage>(Brindle::LanguageCode("en"));
    en->Set("Story", "The first <link=satellite>satellite</link> was Sputnik.");
    es = std::make_shared<Brindle::LocalizationLanguage>(Brindle::LanguageCode("es"));
    es->Set("Story", "El primer <link=satellite>satélite</link> fue el Sputnik.");
    fr = std::make_shared<Brindle::LocalizationLanguage>(Brindle::LanguageCode("fr"));
    languages = Engine::Object::Create("Languages")->AddComponent<Brindle::LanguageManager>(
        std::vector<Brindle::LanguagePtr>{en, es, fr}, en);
    enGlossary = MakeGlossary("en", "satellite", {"satellite"}, "An object in orbit.");
    esGlossary = MakeGlossary("es", "satellite", {"satélite"}, "Un objeto en órbita.");
    Engine::Object* o = Engine::Object::Create("Glossary");
    o->SetActive(false);
    glossary = o->AddComponent<Brindle::GlossaryManager>();
    glossary->availableGlossaries = {enGlossary, esGlossary};
    o->SetActive(true);
    canvas = Engine::Object::Create("Canvas");
    canvas->AddComponent<Engine::Canvas>();
  }

  // A localized text of key on the canvas, at a fixed place.
  Engine::Text* AddText(const std::string& name, const std::string& key) {
    Engine::Object* o = Engine::Object::Create(name, canvas);
    o->Transform().Place({0, 0}, {900, 200}, {100, 100});
    o->Transform().pivot = {0, 0};
    auto* text = o->AddComponent<Engine::Text>();
    text->fontSize = 40;
    o->AddComponent<Brindle::LocalizedText>(Brindle::LocalizationKey(key));
    return text;
  }

  Brindle::LanguagePtr en, es, fr;
  Brindle::GlossaryPtr enGlossary, esGlossary;
  Brindle::LanguageManager* languages = nullptr;
  Brindle::GlossaryManager* glossary = nullptr;
  Engine::Object* canvas = nullptr;
};

}  // namespace GlossaryTest
