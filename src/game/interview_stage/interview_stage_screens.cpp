/*
 * Connects the interview builders to the screen registry through callbacks, so nothing is built
 * until the registry calls them. Building the interview scene part first registers a view prefab
 * for the database's characters and then builds the screen.
 */
#include "game/interview_stage/interview_stage_screens.h"

#include "engine/prefabs.h"
#include "game/contracts/screen_registry.h"
#include "game/interview/vantor_interview_controller.h"
#include "game/interview_stage/bust_builder.h"
#include "game/interview_stage/contact_list_builder.h"
#include "game/interview_stage/interview_screen_builder.h"
#include "game/interview_stage/interview_view.h"
#include "game/interview_stage/stage_prefabs.h"
#include "interview/halden/character.h"
#include "interview/halden/game_manager.h"

namespace Vantor {

namespace {
// The controller's rule for a view's resource name, reached through a derived class.
struct ViewResourceName : Halden::InterviewController {
  static std::string Of(const std::string& prefab) { return ResourceNameOf(prefab); }
};
}  // namespace

// Safe to repeat at each scene build, because a name that already has a prefab is left as it is.
// Characters sharing a prefab name get the first one's registration.
void RegisterCharacterViews(const Halden::Data::Database& database) {
  for (auto* character : database.Get<Halden::Data::Character>()) {
    std::string name = ViewResourceName::Of(character->Prefab());
    if (name.empty() || Engine::Prefabs::Instance().Has(name)) continue;
    const auto& pictures = StagePrefabs().characters;
    auto art = pictures.find(name);
    // A character without pictures is still registered, with nullopt in their place.
    Bust::RegisterPrefab(name, art != pictures.end() ? std::optional<Bust::Pictures>(art->second) : std::nullopt);
  }
}

void RegisterInterviewStageScreens(ScreenRegistry& registry) {
  registry.RegisterView(GameView::Interview, [](const ScreenContext& context) -> ViewManager* {
    return BuildInterviewView(context);
  });
  registry.RegisterScenePart(SceneNames::Interview, ScenePartNames::InterviewScreen, [](const ScreenContext& context) {
    // Without a manager or database the screen is still built, just without new character prefabs.
    if (Halden::GameManager* manager = Halden::GameManager::Instance())
      if (manager->Database()) RegisterCharacterViews(*manager->Database());
    BuildInterviewScreen(context);
  });
}

}  // namespace Vantor
