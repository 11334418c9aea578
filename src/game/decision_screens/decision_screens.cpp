/*
 * Gives the screen registry one builder for each of four game views, and one for the certificate,
 * which is registered as a part of the game scene and not as a view. The registry receives
 * lambdas, so no screen is built until one is called with a context.
 */
#include "game/decision_screens/decision_screens.h"

#include "engine/scene.h"
#include "game/introduction/introduction_builder.h"
#include "game/presidential_room/presidential_room_builder.h"
#include "game/results/certificate_builder.h"
#include "game/results/results_builder.h"
#include "game/suggestions/suggestion_builder.h"

namespace Vantor {

void RegisterDecisionScreens(ScreenRegistry& registry) {
  registry.RegisterView(GameView::Introduction, [](const ScreenContext& c) { return BuildIntroductionView(c); });
  registry.RegisterView(GameView::PresidentialRoom, [](const ScreenContext& c) { return BuildPresidentialRoomView(c); });
  registry.RegisterView(GameView::Suggestion, [](const ScreenContext& c) { return BuildSuggestionView(c); });
  registry.RegisterView(GameView::Results, [](const ScreenContext& c) { return BuildResultsView(c); });
  // This builder takes the scene itself, so a context without a scene adds no certificate.
  registry.RegisterScenePart(SceneNames::Game, ScenePartNames::Certificate, [](const ScreenContext& c) {
    if (c.scene) BuildCertificateScreen(*c.scene);
  });
}

}  // namespace Vantor
