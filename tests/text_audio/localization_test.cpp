/*
 * Checks the path from string tables to the text on screen. The first tests look up keys in a
 * LocalizationLanguage, with its fallback, its post-processing hooks and its loading errors. Then
 * come the LanguageManager, which announces each change, and the components that react to it:
 * localized texts, the button that switches language, the groups shown per language, and the
 * referencer. A LocalizedText subscribes when it starts, so its fixture runs one frame before any
 * test changes the language.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/log.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "text_audio/language_controls.h"
#include "text_audio/localized_text.h"
#include "text_audio_fixture.h"

using namespace Brindle;
using TextAudioTest::Languages;

namespace {

TEST(LocalizationLanguage, AMissingOrEmptyEntryShowsTheKeyInAngleBrackets) {
  auto table = TextAudioTest::MakeLanguage("en", {{"UI/Banner/Score", "Score"}, {"MyFindings/Previous", ""}});
  EXPECT_EQ(table->Get("UI/Banner/Score"), "Score");
  EXPECT_EQ(table->Get("MyFindings/Next"), "<MyFindings/Next>");
  // An entry that exists but is empty is treated like a missing one, so an untranslated string
  // shows up on screen as its key.
  EXPECT_EQ(table->Get("MyFindings/Previous"), "<MyFindings/Previous>");
  EXPECT_EQ(table->Get("ui/banner/score"), "<ui/banner/score>");  // exact and case-sensitive
  // The subscript operator has no such fallback and throws.
  EXPECT_THROW((void)(*table)["MyFindings/Next"], std::out_of_range);
}

TEST(LocalizationLanguage, PostProcessingAppliesToFoundTextsOnly) {
  auto table = TextAudioTest::MakeLanguage("en", {{"A", "alpha"}});
  table->OnGetPostProcessingByKey = [](const LocalizationKey& key) { return "[" + key.ToString() + "]"; };
  table->OnGetPostProcessingByValue.push_back([](const LocalizationKey&, const std::string& t) { return t + "!"; });
  table->OnGetPostProcessingByValue.push_back([](const LocalizationKey&, const std::string& t) { return t + "?"; });
  // The key hook replaces "alpha" with "[A]", then the value hooks run in the order they were
  // added: "[A]!", then "[A]!?". Swapping them would give "[A]?!".
  EXPECT_EQ(table->Get("A"), "[A]!?");
  EXPECT_EQ(table->GetWithoutProcessing("A"), "alpha");
  // The bracketed fallback bypasses every hook, so the missing key stays readable.
  EXPECT_EQ(table->Get("B"), "<B>");
}

TEST(LocalizationLanguage, CodesAndKeysCompareByTheirText) {
  // Only the part before the separator counts, and both the hyphen and the underscore are
  // accepted.
  EXPECT_EQ(LanguageCode::FromCulture("es-MX"), LanguageCode("es"));
  EXPECT_EQ(LanguageCode::FromCulture("en_US").ToString(), "en");
  EXPECT_FALSE(LanguageCode("en") == LanguageCode("es"));
  EXPECT_EQ(LocalizationKey("UI/Banner/Score"), LocalizationKey(std::string("UI/Banner/Score")));
  EXPECT_TRUE(LocalizationKey::Empty.IsEmpty());
}

TEST(LocalizationLanguage, LoadsTheShippedTablesAndLogsABrokenOne) {
  // The paths below start with "assets/", so the root is the repository itself.
  Engine::Files::SetReadOnlyDataPath(TextAudioTest::SourceDir());
  auto en = LocalizationLanguage::Load("assets/strings/en.json");
  auto es = LocalizationLanguage::Load("assets/strings/es.json");
  ASSERT_TRUE(en && es);
  EXPECT_EQ(en->GetLanguageCode().ToString(), "en");
  EXPECT_EQ(es->GetLanguageCode().ToString(), "es");
  EXPECT_TRUE(en->Contains("Core/Loading/Loading"));
  Engine::LogCapture log;
  EXPECT_FALSE(LocalizationLanguage::Load("assets/strings/fr.json"));
  EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "fr.json"));
  std::string error;
  // A value that isn't a string makes the whole table fail, and the error names the key that
  // caused it.
  EXPECT_FALSE(LocalizationLanguage::FromJson(nlohmann::json::parse(R"({"languageCode": "en", "entries": {"A": 3}})"), &error));
  EXPECT_NE(error.find("\"A\""), std::string::npos);
}

TEST(LanguageManager, ASecondManagerLogsAndTheFirstStays) {
  Languages l;
  Engine::LogCapture log;
  auto* second = Engine::Object::Create("Other")->AddComponent<LanguageManager>();
  EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "There is already a LanguageManager instance!"));
  // The second component continues to exist, but Instance() still answers with the first.
  EXPECT_EQ(LanguageManager::Instance(), l.manager);
  EXPECT_NE(second, l.manager);
}

TEST(LanguageManager, EveryChangeNotifiesEvenToTheSameLanguage) {
  Languages l;
  std::vector<std::string> seen;
  // The handle is declared after seen, so it is destroyed before the vector its handler writes to.
  auto sub = l.manager->OnLanguageChanged.Scoped([&](const LanguagePtr& p) { seen.push_back(p->GetLanguageCode()); });
  // English is already current, yet this call must be announced too, which is why "en" stands
  // first in the list.
  l.manager->ChangeLanguage(l.english);
  l.manager->ChangeLanguage(l.spanish);
  EXPECT_EQ(seen, (std::vector<std::string>{"en", "es"}));
  EXPECT_EQ(l.manager->Current(), l.spanish);
}

class LocalizedTextTest : public ::testing::Test {
 protected:
  LocalizedTextTest() {
    text = label->AddComponent<Engine::Text>();
    // A marker text: as long as it is still there, no refresh has written to the label.
    text->SetText("placeholder");
    localized = label->AddComponent<LocalizedText>();
    l.runtime.Step();  // Start: subscribes to language changes
  }
  Languages l;
  // The initialiser creates an engine object, so this member has to come after the one that holds
  // the runtime.
  Engine::Object* label = Engine::Object::Create("Label");
  Engine::Text* text = nullptr;
  LocalizedText* localized = nullptr;
};

TEST_F(LocalizedTextTest, ShowsTheKeysTextAndFollowsTheLanguage) {
  localized->SetKey("Core/Loading/Loading");
  EXPECT_EQ(text->GetText(), "Loading...");
  l.manager->ChangeLanguage(l.spanish);
  EXPECT_EQ(text->GetText(), "Cargando...");
  localized->SetKey("MyFindings/Next");  // empty in Spanish
  // The fallback is the key in brackets; no text from another language is borrowed.
  EXPECT_EQ(text->GetText(), "<MyFindings/Next>");
}

TEST_F(LocalizedTextTest, ADisabledComponentWaitsUntilItIsEnabled) {
  int refreshes = 0;
  auto sub = localized->OnRefresh().Scoped([&] { ++refreshes; });
  localized->SetEnabled(false);
  // The key and the language both change while the component is disabled. Enabling it catches up
  // with a single refresh that uses the latest of both, hence the Spanish text and a count of 1.
  localized->SetKey("Core/Loading/Loading");
  l.manager->ChangeLanguage(l.spanish);
  EXPECT_EQ(text->GetText(), "placeholder");
  localized->SetEnabled(true);
  EXPECT_EQ(text->GetText(), "Cargando...");
  EXPECT_EQ(refreshes, 1);
}

TEST_F(LocalizedTextTest, AnEmptyKeyLeavesThePreviousText) {
  localized->SetKey("Core/Loading/Loading");
  // An empty key means there is nothing to show; it neither clears the label nor puts "<>" on it.
  localized->SetKey(LocalizationKey::Empty);
  EXPECT_EQ(text->GetText(), "Loading...");
}

TEST(LocalizedTextWithoutManager, TheRichComponentWarnsThePlainOneIsSilent) {
  Engine::Runtime runtime;
  auto* rich = Engine::Object::Create("Rich");
  rich->AddComponent<Engine::Text>()->SetText("before");
  auto* plain = Engine::Object::Create("Plain");
  plain->AddComponent<Engine::Text>()->SetText("before");
  Engine::LogCapture log;
  rich->AddComponent<LocalizedText>()->SetKey("A/B");
  plain->AddComponent<LegacyLocalizedText>()->SetKey("A/B");
  EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning,
                           "LanguageManager has not been initialized, so LocalizedText component on object `Rich' may not work properly."));
  // One entry in total proves that the plain component logged nothing. Without a manager neither
  // of them touches its text.
  EXPECT_EQ(log.Entries().size(), 1u);
  EXPECT_EQ(rich->GetComponent<Engine::Text>()->GetText(), "before");
  EXPECT_EQ(plain->GetComponent<Engine::Text>()->GetText(), "before");
}

TEST(ChangeLanguageButton, AlternatesFromWhicheverLanguageIsCurrent) {
  Languages l;
  auto* object = Engine::Object::Create("Lang");
  auto* button = object->AddComponent<Engine::Button>();
  auto* change = object->AddComponent<Vantor::ChangeLanguageButton>(std::vector<LanguagePtr>{l.english, l.spanish});
  button->Press();
  EXPECT_EQ(l.manager->Current(), l.spanish);
  button->Press();
  EXPECT_EQ(l.manager->Current(), l.english);
  // A language in neither slot: the slot after the one chosen last.
  l.manager->ChangeLanguage(TextAudioTest::MakeLanguage("fr", {}));
  button->Press();
  // The second press chose slot 0. French is in neither slot, so the next one is 0 + 1 = 1, which
  // is Spanish.
  EXPECT_EQ(change->idx, 1);
  EXPECT_EQ(l.manager->Current(), l.spanish);
}

TEST(LanguageGroup, ShowsTheSpanishGroupForEveryLanguageButEnglish) {
  Languages l;
  auto* holder = Engine::Object::Create("Holder");
  // The two groups are assigned while the holder is inactive, so the component finds them when
  // activation first applies the current language.
  holder->SetActive(false);
  auto* en = Engine::Object::Create("EN", holder);
  auto* es = Engine::Object::Create("ES", holder);
  auto* group = holder->AddComponent<Vantor::LanguageGroup>();
  group->languageGroupEN = en;
  group->languageGroupES = es;
  holder->SetActive(true);
  EXPECT_TRUE(en->ActiveSelf());
  EXPECT_FALSE(es->ActiveSelf());
  for (auto& language : {l.spanish, TextAudioTest::MakeLanguage("fr", {})}) {
    // Goes back to English first; otherwise the French round would pass simply because the Spanish
    // group was still showing.
    l.manager->ChangeLanguage(l.english);
    l.manager->ChangeLanguage(language);
    EXPECT_FALSE(en->ActiveSelf()) << language->GetLanguageCode().ToString();
    EXPECT_TRUE(es->ActiveSelf());
  }
}

TEST(LanguageReferencer, ASecondOneRemovesItselfAndNoneAnswersNothing) {
  {
    // Lives only inside this block. After the closing brace no referencer is left, which the
    // second half relies on.
    Languages l;
    Engine::LogCapture log;
    auto* second = Engine::Object::Create("Second")->AddComponent<Tessary::LanguageReferencer>();
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "Multiple instances of LanguageReferencer! Deleting newest..."));
    EXPECT_TRUE(second->IsDestroyed());
    EXPECT_EQ(Tessary::LanguageReferencer::GetSpanish(), l.spanish);
    EXPECT_TRUE(Tessary::LanguageReferencer::IsThisEnglish(l.english));
    EXPECT_FALSE(Tessary::LanguageReferencer::IsThisEnglish(l.spanish));
  }
  Engine::LogCapture log;
  EXPECT_EQ(Tessary::LanguageReferencer::GetEnglish(), nullptr);
  // Without an instance the answer is false even for null, although GetEnglish() above also
  // returned null; the two are not compared.
  EXPECT_FALSE(Tessary::LanguageReferencer::IsThisEnglish(nullptr));
  EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "No instance found, unable to get language!"));
  EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "No instance found, unable to compare!"));
}

}  // namespace
