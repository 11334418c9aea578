// The registration: the game scene's builders get the introduction, briefing room, suggestion and
// results views as their contract interfaces, and the certificate as the "Certificate" UI root.
#include <gtest/gtest.h>

#include "engine/render/canvas.h"
#include "game/contracts/introduction_view_manager.h"
#include "game/contracts/presidential_room_view_manager.h"
#include "game/contracts/results_view_manager.h"
#include "game/contracts/suggestion_view_manager.h"
#include "game/decision_fixture.h"
#include "game/decision_screens/decision_screens.h"
#include "game/results/certificate_ui.h"

namespace {

using namespace Vantor;

// Adds nothing to the fixture; the derived name only gives these tests their own suite.
class DecisionScreensTest : public VantorTest::DecisionFixture {};

TEST_F(DecisionScreensTest, EveryViewIsBuiltAsItsContract) {
  ScreenRegistry registry;
  RegisterDecisionScreens(registry);
  // The scene belongs to the fixture's runtime, which has to outlive everything built here.
  Engine::Scene* scene = runtime.Scenes().ActiveScene();
  Engine::Object* canvas = scene->CreateRoot("Canvas");
  canvas->AddComponent<Engine::Canvas>();
  // Both the views and the certificate are built from this one context, so they share the scene
  // and canvas.
  ScreenContext context{scene, canvas, false};
  // The cast gives null when nothing was built or when the view lacks the contract, so each line
  // checks the registration and the type together.
  EXPECT_TRUE(dynamic_cast<IntroductionViewManager*>(registry.BuildView(GameView::Introduction, context)));
  EXPECT_TRUE(dynamic_cast<PresidentialRoomViewManager*>(registry.BuildView(GameView::PresidentialRoom, context)));
  EXPECT_TRUE(dynamic_cast<SuggestionViewManager*>(registry.BuildView(GameView::Suggestion, context)));
  EXPECT_TRUE(dynamic_cast<ResultsViewManager*>(registry.BuildView(GameView::Results, context)));
  EXPECT_FALSE(registry.HasView(GameView::Interview));  // another screen library's

  ASSERT_TRUE(registry.BuildScenePart(SceneNames::Game, ScenePartNames::Certificate, context));
  // Searched for in the scene, which shows that the certificate was really placed there and not
  // merely reported as built.
  auto* certificate = scene->FindComponent<CertificateUI>();
  ASSERT_TRUE(certificate);
  EXPECT_EQ(certificate->Id(), "Certificate");
  EXPECT_TRUE(dynamic_cast<ICertificate*>(certificate));
}

}  // namespace
