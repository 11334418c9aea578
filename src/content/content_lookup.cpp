/*
 * Keeps one process-wide set of borrowed pointers and a callback, through which content is looked
 * up. Nothing here owns what it points at, so whoever installs something must replace it, or clear
 * it with null or an empty function, before it is destroyed.
 */
#include "content/content_lookup.h"

#include "interview/halden/game_manager.h"

namespace Vantor::ContentLookup {

namespace {
struct Installed {
  const Brindle::ContentAssetDatabase* catalogue = nullptr;
  const Halden::Data::Database* database = nullptr;
  std::function<RuntimeChallenge*()> activeChallenge;
};
Installed& State() {
  static Installed installed;
  return installed;
}
}  // namespace

const Brindle::ContentAssetDatabase* Catalogue() { return State().catalogue; }
void SetCatalogue(const Brindle::ContentAssetDatabase* catalogue) { State().catalogue = catalogue; }

const Halden::Data::Database* InterviewDatabase() {
  // A manager that has no database yet falls through to the installed one instead of giving null.
  if (auto* manager = Halden::GameManager::Instance(); manager && manager->Database()) return manager->Database();
  return State().database;
}
void SetInterviewDatabase(const Halden::Data::Database* database) { State().database = database; }

RuntimeChallenge* ActiveChallenge() { return State().activeChallenge ? State().activeChallenge() : nullptr; }
void SetActiveChallengeSource(std::function<RuntimeChallenge*()> source) { State().activeChallenge = std::move(source); }

}  // namespace Vantor::ContentLookup
