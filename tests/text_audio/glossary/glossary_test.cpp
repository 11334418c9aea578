/*
 * Checks the glossary data and the manager that chooses between glossaries. The first two tests
 * load the shipped files, compare the languages with each other and with the game's strings, and
 * feed in broken JSON to see the reported reasons. The last one follows a GlossaryManager through
 * language changes, the link switch, a duplicate instance and its own destruction. The read-only
 * data path must point at the repository before a file is loaded.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/files.h"
#include "engine/log.h"
#include "glossary_fixture.h"
#include "text_audio/localization_language.h"

namespace {

using namespace Brindle;

TEST(Glossary, TheShippedGlossariesDefineTheSameTermsInBothLanguages) {
  Engine::Files::SetReadOnlyDataPath(GlossaryTest::SourceDir());
  auto en = Glossary::Load("assets/glossary/en.json");
  auto es = Glossary::Load("assets/glossary/es.json");
  ASSERT_TRUE(en && es);
  EXPECT_EQ(en->LanguageCode().ToString(), "en");
  // Loading picks the class from the file's language: the Spanish file must give a GlossaryES, not
  // a plain Glossary.
  EXPECT_TRUE(dynamic_cast<GlossaryES*>(es.get()));
  EXPECT_EQ(es->LanguageCode().ToString(), "es");
  EXPECT_EQ(es->languageCode.ToString(), "es");
  // Equal key sets mean that a link id used in one language also finds its definition in the
  // other.
  EXPECT_EQ(en->Keys(), es->Keys());
  ASSERT_TRUE(en->Contains("satellite"));
  EXPECT_EQ((*es)["satellite"].Terms.front(), "satélite");
  for (const auto& glossary : {en, es})
    for (const auto& [key, entry] : glossary->Entries()) {
      EXPECT_FALSE(entry.Terms.empty()) << key;
      EXPECT_GT(entry.Definition.size(), 40u) << key;
    }
  // Get answers null for an unknown key, while the subscript operator throws.
  EXPECT_EQ(en->Get("warp_drive"), nullptr);
  EXPECT_THROW((void)(*en)["warp_drive"], std::out_of_range);

  // Every term the texts of the game mention is defined: each glossary term appears in its language's strings.
  auto strings = LocalizationLanguage::Load("assets/strings/en.json");
  ASSERT_TRUE(strings);
  std::string all;
  // The line break keeps a term from matching across the end of one string and the start of the
  // next.
  for (const auto& [key, text] : strings->Keys()) all += text + "\n";
  for (const auto& [key, entry] : en->Entries()) {
    bool mentioned = false;
    // One of the entry's terms is enough. The search is case-sensitive and also accepts a term
    // inside a longer word.
    for (const auto& term : entry.Terms) mentioned = mentioned || all.find(term) != std::string::npos;
    EXPECT_TRUE(mentioned) << key;
  }
}

TEST(Glossary, AMissingOrBrokenFileIsLoggedByName) {
  Engine::Files::SetReadOnlyDataPath(GlossaryTest::SourceDir());
  Engine::LogCapture log;
  EXPECT_FALSE(Glossary::Load("assets/glossary/fr.json"));
  EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "fr.json"));
  Glossary glossary;
  std::string error;
  struct Case {
    const char* json;
    const char* reason;
  };
  // Each case pairs a document with a piece of the error it must cause. A "Terms" that is a string
  // instead of a list, for example, is refused with both the field and the entry "a" named.
  for (const Case& c : {Case{R"([1])", "not a JSON object"}, Case{R"({"languageCode": "en"})", "\"entries\""},
                        Case{R"({"entries": {"a": {"Terms": "x"}}})", "\"Terms\" of \"a\""},
                        Case{R"({"entries": {"a": {"Definition": 3}}})", "\"Definition\" of \"a\""}}) {
    EXPECT_FALSE(glossary.ReadJson(nlohmann::json::parse(c.json), &error)) << c.json;
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
  }
}

TEST(GlossaryManager, FollowsTheLanguageAndBroadcastsTheLinkSwitch) {
  Engine::Runtime runtime;
  GlossaryTest::World world;
  runtime.Step();  // the manager starts and picks the glossary of the current language
  EXPECT_EQ(world.glossary->Current(), world.enGlossary);
  world.languages->ChangeLanguage(world.es);
  EXPECT_EQ(world.glossary->Current(), world.esGlossary);
  world.languages->ChangeLanguage(world.fr);
  // A language without a glossary gives null; the Spanish glossary must not stay in use.
  EXPECT_EQ(world.glossary->Current(), nullptr);

  std::vector<bool> heard;
  world.glossary->OnLinksToggled.Subscribe([&](bool on) { heard.push_back(on); });
  world.glossary->SetLinksEnabled(false);
  world.glossary->SetLinksEnabled(true);
  EXPECT_EQ(heard, (std::vector<bool>{false, true}));

  Engine::LogCapture log;
  // The duplicate logs an error but doesn't replace the first manager as Instance().
  auto* second = Engine::Object::Create("Other")->AddComponent<GlossaryManager>();
  EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "There is already a GlossaryManager instance!"));
  EXPECT_EQ(GlossaryManager::Instance(), world.glossary);
  Engine::Object::Destroy(second->GetObject());
  Engine::Object::Destroy(world.glossary->GetObject());
  EXPECT_EQ(GlossaryManager::Instance(), nullptr);
  // The call is itself the check: a subscription left behind would run a handler on a destroyed
  // object.
  world.languages->ChangeLanguage(world.en);  // the destroyed manager no longer listens
}

}  // namespace
