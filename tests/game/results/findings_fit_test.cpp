// Every findings list fits its card: each suggestion of each challenge, with all of its findings
// discovered, on the suggestion paper, the highlight list, the comparison and the certificate, in
// both languages and orientations. No text's ink leaves its card or enters the certificate's seal,
// and the rows never shrink below the floor.
#include <gtest/gtest.h>

#include "content/score_manager.h"
#include "engine/render/canvas.h"
#include "game/ink_check.h"
#include "game/paper/fitted_rows.h"
#include "game/presidential_room/presidential_room_builder.h"
#include "game/results/certificate_builder.h"
#include "game/results/results_builder.h"
#include "game/screens_fixture.h"
#include "game/suggestions/suggestion_builder.h"
#include "ui/ui_directory.h"

namespace {

using namespace Vantor;

class FindingsFitTest : public VantorTest::ScreensCase {
 protected:
  void SetUp() override {
    ScreensCase::SetUp();
    Engine::Object::Create("Scores")->AddComponent<ScoreManager>();
    ChooseMoon();
    Engine::Scene* scene = runtime.Scenes().ActiveScene();
    Engine::Object::Create("UIDirectory")->AddComponent<Tessary::UIDirectory>();
    certificate = BuildCertificateScreen(*scene);
    Tessary::UIDirectory::Instance()->Register(certificate);
    certificate->Initialize();
    bool portrait = Portrait();
    for (auto** canvas : {&resultsCanvas, &roomCanvas, &suggestionsCanvas}) {
      *canvas = scene->CreateRoot("Canvas");
      (*canvas)->AddComponent<Engine::Canvas>();
    }
    results = BuildResultsView({scene, resultsCanvas, portrait});
    room = BuildPresidentialRoomView({scene, roomCanvas, portrait});
    suggestions = BuildSuggestionView({scene, suggestionsCanvas, portrait});
  }
  // Each screen on its list's page, one at a time.
  void Show(Engine::Object* canvas) {
    for (Engine::Object* c : {resultsCanvas, roomCanvas, suggestionsCanvas}) c->SetActive(c == canvas);
  }

  CertificateUI* certificate = nullptr;
  Engine::Object *resultsCanvas = nullptr, *roomCanvas = nullptr, *suggestionsCanvas = nullptr;
  ResultsView* results = nullptr;
  PresidentialRoomView* room = nullptr;
  SuggestionView* suggestions = nullptr;
};

TEST_P(FindingsFitTest, EveryListFitsItsCard) {
  // Reach each list's page once: the carousel, the highlight list, the comparison.
  Show(suggestionsCanvas);
  suggestions->OpenSuggestionView();
  runtime.RunFor(1);
  suggestions->GoToSuggestionSelection();
  runtime.RunFor(1.5);
  Show(roomCanvas);
  challenge->SelectSuggestion(*challenge->ChallengeReference()->Suggestions[0]);
  room->StartRoutine(room->OpenSuggestionSubmission_CR());
  runtime.RunFor(1);
  ASSERT_TRUE(Click(room->introDialogueNextButton->GetObject()));
  runtime.RunFor(1);
  Show(resultsCanvas);
  results->OpenHistoricalComparisonScreen();
  runtime.RunFor(1);

  int checked = 0;
  for (PresidentData* president : manager->presidents)
    for (int c = 0; c < 2; ++c) {
      manager->SelectPresident(*president);
      manager->SelectChallenge(c);
      ChallengeData* data = challenge->ChallengeReference();
      // Three contacts interviewed, as in a whole play-through (the first three, or the last three):
      // the certificate lists them too.
      for (int i = 0; i < 4; ++i) {
        challenge->InterviewsData()[i]->hasStarted = c == 0 ? i < 3 : i > 0;
        challenge->InterviewsData()[i]->ahaMomentsFound = 3;
      }
      for (SuggestionData* suggestion : data->Suggestions)
        for (AhaMomentData* finding : suggestion->AhaMoments) challenge->DiscoverMoment(finding);
      for (SuggestionData* suggestion : data->Suggestions) {
        challenge->SelectSuggestion(*suggestion);
        std::string where = suggestion->Id;
        struct ListOnCard {
          const char* name;
          Engine::Object* canvas;
          Findings* list;
          Engine::Object* card;
        };
        Findings* carousel = suggestions->findingsReal.Get();
        Findings* highlight = room->submissionFindings.Get();
        Findings* mine = results->historicalComparison->selectedFindings.Get();
        for (Findings* list : {carousel, highlight}) {
          list->PopulateFindings(*suggestion);
          list->ShowBasedOnFindings(true);
        }
        results->historicalComparison->Populate();
        certificate->SetContent();
        for (const ListOnCard& shown :
             {ListOnCard{"carousel", suggestionsCanvas, carousel, carousel->GetObject()->Parent()->Parent()},
              ListOnCard{"highlight", roomCanvas, highlight, highlight->GetObject()->Parent()->Parent()},
              ListOnCard{"comparison", resultsCanvas, mine, mine->GetObject()->Parent()->Parent()}}) {
          Show(shown.canvas);
          runtime.RunFrames(3);
          ASSERT_TRUE(shown.list->GetObject()->ActiveInHierarchy()) << shown.name;
          EXPECT_EQ(shown.list->ShownCount(), static_cast<int>(suggestion->AhaMoments.size())) << shown.name << " " << where;
          for (const std::string& fault : VantorTest::InkOutside(*shown.card)) ADD_FAILURE() << shown.name << " " << where << ": " << fault;
          for (auto& bullet : shown.list->findingsBullets) {
            if (!bullet->IsShown()) continue;
            EXPECT_GE(bullet->LocalizedText()->GetTextComponent()->FittedSize(), Desk::kSmall) << shown.name << " " << where;
          }
          ++checked;
        }
        // The certificate, on screen and as the page the picture is taken of, keeps its seal free.
        Show(nullptr);
        certificate->Open();
        runtime.RunFrames(3);
        Engine::Object* page = certificate->certificateCanvas.Get();
        Engine::Rect pageRect = Engine::CanvasRectOf(*page);
        float s = pageRect.width / CERTIFICATE_PAGE.x;
        Engine::Rect seal{pageRect.x + CERTIFICATE_SEAL_ZONE.x * s, pageRect.y + CERTIFICATE_SEAL_ZONE.y * s,
                          CERTIFICATE_SEAL_ZONE.width * s, CERTIFICATE_SEAL_ZONE.height * s};
        for (const std::string& fault : VantorTest::InkOutside(*page, {seal})) ADD_FAILURE() << "certificate " << where << ": " << fault;
        Findings* onPage = certificate->suggestionInsights.Get();
        EXPECT_EQ(onPage->ShownCount(), static_cast<int>(suggestion->AhaMoments.size())) << where;
        // The page cannot scroll, and the picture keeps it: the whole list is in view.
        EXPECT_FALSE(onPage->GetObject()->GetComponentInChildren<Paper::FittedRows>()->Overflows()) << where;
        for (const std::string& fault : VantorTest::InkOutside(*page->Find("Findings"))) ADD_FAILURE() << "certificate " << where << ": " << fault;
        certificate->Close();
        ++checked;
      }
    }
  EXPECT_EQ(checked, 18 * 4);  // six challenges of three suggestions, on four lists
}

INSTANTIATE_TEST_SUITE_P(LanguagesAndOrientations, FindingsFitTest,
                         testing::Values(std::tuple{"en", 1920, 1080}, std::tuple{"es", 1920, 1080},
                                         std::tuple{"en", 1080, 1920}, std::tuple{"es", 1080, 1920}));

}  // namespace
