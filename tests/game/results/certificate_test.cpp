// The certificate: its content from the challenge, the date in the language's order, and the page
// saved as a PNG that decodes and shows the player's content. Screenshots in both languages and
// orientations are kept in the build folder.
#include <gtest/gtest.h>

#include "content/score_manager.h"
#include "engine/render/image_codec.h"
#include "engine/render/layout.h"
#include "engine/render/display.h"
#include "engine/scene.h"
#include "engine/ui/event_system.h"
#include "game/results/certificate_builder.h"
#include "game/paper/desk_palette.h"
#include "game/results/certificate_text.h"
#include "game/screens_fixture.h"
#include "temp_data_folder.h"

namespace {

using namespace Vantor;

class CertificateTest : public VantorTest::ScreensCase {
 protected:
  void SetUp() override {
    ScreensCase::SetUp();
    scores = Engine::Object::Create("Scores")->AddComponent<ScoreManager>();
    ChooseMoon();
    // Two contacts interviewed: 3 and 1 findings; the landing chosen with two supporting findings.
    auto& interviews = challenge->interviewsData.value();
    interviews[0]->hasStarted = true;
    interviews[0]->ahaMomentsFound = 3;
    interviews[2]->hasStarted = true;
    interviews[2]->ahaMomentsFound = 1;
    Discover({"moon_a_race_we_can_win", "moon_lives_at_risk", "moon_robots_cost_less", "moon_cost_billions"});
    challenge->SelectSuggestion(*Find<SuggestionData>("moon_landing"));
    challenge->SelectAhaMoment(Find<AhaMomentData>("moon_a_race_we_can_win"));
    challenge->TimePlayed = 3725;
    scores->GenerateScore(*challenge);
    ui = BuildCertificateScreen(*runtime.Scenes().ActiveScene());
    ui->Initialize();
    ui->playerNameSource = [] { return std::optional<std::string>("Ada Lovelace"); };
  }

  ScoreManager* scores = nullptr;
  CertificateUI* ui = nullptr;
  // The saved picture is expected in a subfolder of this one. As a member it exists before SetUp
  // runs.
  TestSupport::TempDataFolder data{"vantor-certificate"};
};

TEST_P(CertificateTest, ContentComesFromThePlayThrough) {
  ui->SetContent();
  EXPECT_EQ(ui->playtimeField->GetText(), "62m:05s");
  EXPECT_EQ(ui->presidentName->GetText(), "John F. Kennedy");
  EXPECT_EQ(ui->playerName->GetText(), "Ada Lovelace");
  EXPECT_EQ(ui->impactScoreField->GetText(), std::to_string(scores->TotalScore()));
  EXPECT_EQ(ui->insightsCollectedText->GetText(), "4");
  EXPECT_EQ(ui->challengeTitleKey->Key().ToString(), "Content/RaceToTheMoon/Name");
  EXPECT_EQ(ui->selectedSuggestionTitleKey->Key().ToString(), "Content/RaceToTheMoon/Suggestions/MoonLanding/Title");
  // The started contacts in order, a star per finding; the unused rows are hidden.
  ASSERT_EQ(ui->intervieweeContacts.size(), 4u);
  auto& first = *ui->intervieweeContacts[0];
  EXPECT_TRUE(first.GetObject()->ActiveSelf());
  EXPECT_EQ(first.contactName->GetText(), challenge->interviewsData.value()[0]->InterviewContextReference()->Character->DisplayName());
  auto lit = [](const CertificateContact& c) {
    int n = 0;
    for (auto& star : c.contactInsightsCollectedStars) n += star->ActiveSelf();
    return n;
  };
  EXPECT_EQ(lit(first), 3);
  EXPECT_EQ(lit(*ui->intervieweeContacts[1]), 1);
  EXPECT_FALSE(ui->intervieweeContacts[2]->GetObject()->ActiveSelf());
  EXPECT_FALSE(ui->intervieweeContacts[3]->GetObject()->ActiveSelf());
  // The chosen suggestion's findings, those for it first, then its risks under "Against".
  EXPECT_EQ(ui->suggestionInsightsCollectedScoreText->GetText(), "3");
  auto& rows = ui->suggestionInsights->findingsBullets;
  EXPECT_EQ(rows[0]->LocalizedText()->Key().ToString(), "Content/RaceToTheMoon/Findings/ARaceWeCanWin");
  EXPECT_EQ(rows[2]->LocalizedText()->Key().ToString(), "Content/RaceToTheMoon/Findings/LivesAtRisk");
  EXPECT_FALSE(rows[3]->IsShown());
  EXPECT_TRUE(ui->suggestionInsights->againstHeading->ActiveSelf());
}

TEST_P(CertificateTest, TheDateFollowsTheLanguageAndIsRewrittenWhenItChanges) {
  ui->TextRefresh(english);
  EXPECT_EQ(ui->dateField->GetText(), "");  // nothing before the content is set
  ui->SetContent();
  // The virtual clock starts on 2026-01-01; a day that tells the orders apart comes 40 days on.
  std::string today = ui->dateField->GetText();
  EXPECT_EQ(today, CertificateText::Today(English()));
  UseLanguage(English() ? "es" : "en");
  // SetContent is not called again: the change of language alone must rewrite the date.
  EXPECT_EQ(ui->dateField->GetText(), CertificateText::Today(!English()));
  runtime.Virtual()->Advance(40 * 86400.0);
  UseLanguage("en");
  std::string en = ui->dateField->GetText();
  UseLanguage("es");
  std::string es = ui->dateField->GetText();
  ASSERT_EQ(en.size(), 10u);
  // The ten characters are groups of two, two and four digits with two separators, and the first
  // two groups trade places. Forty days after 1 January is 10 February, so 02 and 10 swap. On 1
  // January both orders read alike, and the last check would fail.
  EXPECT_EQ(es, en.substr(3, 3) + en.substr(0, 3) + en.substr(6));
  EXPECT_NE(es, en);
}

TEST_P(CertificateTest, SavingWritesAPictureOfThePageAndSaysWhere) {
  ui->SetContent();
  ui->Open();
  runtime.RunFrames(3);
  ASSERT_TRUE(ui->takeaScreenshotPopup->GetObject()->ActiveSelf());
  Shot("certificate_prompt", Tag());
  ASSERT_TRUE(Click(ui->takeaScreenshotPopup->confirmButton->GetObject()));
  runtime.RunFrames(30);
  ASSERT_TRUE(ui->LastSavedPath());
  EXPECT_EQ(ui->LastSavedPath()->parent_path(), data.Path() / CertificateUI::FOLDER);
  EXPECT_TRUE(ui->printButton->GetObject()->ActiveSelf());
  EXPECT_TRUE(ui->savedNotice->GetObject()->ActiveSelf());
  // A sentence for the player; the path is for the log.
  EXPECT_EQ(ui->savedNotice->GetText(), (English() ? english : spanish)->Get("UI/Decision/Certificate/Saved"));
  Shot("certificate", Tag());

  auto bytes = Engine::Files::ReadAllText(*ui->LastSavedPath());
  ASSERT_TRUE(bytes);
  auto picture = Engine::ImageCodec::DecodeBytes(*bytes);
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->width, CERTIFICATE_CAPTURE_WIDTH);
  EXPECT_EQ(picture->height, CERTIFICATE_CAPTURE_HEIGHT);
  // The player's content is drawn where the page puts it: ink in the president's and the
  // player's name, a brass seal, and paper where nothing is written.
  float k = CERTIFICATE_CAPTURE_WIDTH / CERTIFICATE_PAGE.x;
  auto inkIn = [&](Engine::Object* o) {
    Engine::Rect page = Engine::CanvasRectOf(*ui->certificateCanvas);
    Engine::Rect r = Engine::CanvasRectOf(*o);
    float s = page.width / CERTIFICATE_PAGE.x;  // the page's scale on screen
    int x0 = static_cast<int>((r.x - page.x) / s * k), y0 = static_cast<int>((r.y - page.y) / s * k);
    int x1 = static_cast<int>((r.Right() - page.x) / s * k), y1 = static_cast<int>((r.Bottom() - page.y) / s * k);
    int dark = 0;
    for (int y = std::max(0, y0); y < std::min(picture->height, y1); ++y)
      for (int x = std::max(0, x0); x < std::min(picture->width, x1); ++x)
        if (picture->ColorAt(x, y).r < 0.45f) ++dark;
    return dark;
  };
  EXPECT_GT(inkIn(ui->presidentName->GetObject()), 500);
  EXPECT_GT(inkIn(ui->playerName->GetObject()), 500);
  EXPECT_GT(inkIn(ui->playtimeField->GetObject()), 200);
  Engine::Rect page = Engine::CanvasRectOf(*ui->certificateCanvas);
  Engine::Rect sealRect = Engine::CanvasRectOf(*ui->certificateCanvas->Find("Seal"));
  float s = page.width / CERTIFICATE_PAGE.x;
  Engine::Color seal = picture->ColorAt(static_cast<int>((sealRect.x + sealRect.width / 2 - page.x) / s * k),
                                        static_cast<int>((sealRect.y + sealRect.height * 0.4f - page.y) / s * k));
  EXPECT_GT(std::abs(seal.r - Desk::kPaper.r) + std::abs(seal.b - Desk::kPaper.b), 0.3);  // the seal, not paper
  Engine::Color blank = picture->ColorAt(static_cast<int>(100 * k), static_cast<int>(680 * k));
  EXPECT_NEAR(blank.r, Desk::kPaper.r, 0.03);
}

TEST_P(CertificateTest, ThePromptsCloseKeepsTheCertificateAndBackClosesItOnce) {
  int closed = 0;
  auto listening = CertificateUI::CloseCertificate().Scoped([&] { ++closed; });
  ui->SetContent();
  ui->Open();
  runtime.RunFrames(2);
  // The prompt's "Close" closes the prompt only; the certificate stays open.
  ASSERT_TRUE(Click(ui->takeaScreenshotPopup->cancelButton->GetObject()));
  runtime.RunFrames(5);
  EXPECT_FALSE(ui->takeaScreenshotPopup->GetObject()->ActiveInHierarchy());
  EXPECT_TRUE(ui->IsOpen());
  EXPECT_EQ(closed, 0);
  ASSERT_TRUE(Click(ui->backButton->GetObject()));
  EXPECT_FALSE(ui->IsOpen());
  EXPECT_EQ(closed, 1);
  ui->Open();
  runtime.RunFrames(2);
  ASSERT_TRUE(Click(ui->takeaScreenshotPopup->confirmButton->GetObject()));
  runtime.RunFrames(5);
  ASSERT_TRUE(Click(ui->backButton->GetObject()));
  EXPECT_EQ(closed, 2);
}

TEST_P(CertificateTest, TheScreenIsLaidOutAgainWhenTheWindowTurns) {
  ui->SetContent();
  ui->Open();
  runtime.RunFrames(2);
  auto [language, w, h] = GetParam();
  // The first of the page and its buttons that is not wholly on the screen; empty when all are.
  auto offScreen = [&]() -> std::string {
    Engine::Vec2 canvas = Engine::Display::CanvasSize();
    for (Engine::Object* o : {ui->certificateCanvas.Get(), ui->printButton->GetObject(), ui->backButton->GetObject()}) {
      Engine::Rect r = Engine::CanvasRectOf(*o);
      // A width below 1 counts as not laid out. The right and bottom edges are allowed one unit
      // for rounding, the left and top none.
      if (r.width < 1 || r.x < 0 || r.y < 0 || r.Right() > canvas.x + 1 || r.Bottom() > canvas.y + 1)
        return o->Path() + " at " + std::to_string(r.x) + "," + std::to_string(r.y) + " " + std::to_string(r.width) + "x" +
               std::to_string(r.height);
    }
    return {};
  };
  EXPECT_EQ(offScreen(), "");
  float before = ui->certificateCanvas->Transform().localScale.x;
  Engine::Display::SetWindowSize(h, w);  // turned
  runtime.RunFrames(2);
  // A changed scale shows that the page was fitted anew to the turned window, not merely moved.
  EXPECT_NE(ui->certificateCanvas->Transform().localScale.x, before);
  EXPECT_EQ(offScreen(), "");
  Shot("certificate_turned", Tag());
}

TEST_P(CertificateTest, ATapShowsThePageUpCloseWhereADragMovesItAndAnotherTapShowsItWhole) {
  ui->SetContent();
  ui->Open();
  runtime.RunFrames(2);
  ASSERT_TRUE(Click(ui->takeaScreenshotPopup->confirmButton->GetObject()));
  runtime.RunFrames(30);
  auto& events = Engine::EventSystem::Current();
  Engine::Vec2 canvas = Engine::Display::CanvasSize();
  Engine::Rect whole = Engine::CanvasRectOf(*ui->certificateCanvas);
  ASSERT_LT(whole.width, CERTIFICATE_PAGE.x);  // fitted, smaller than full size
  events.Tap({whole.x + whole.width / 2, whole.y + whole.height / 2});
  runtime.RunFrames(2);
  Engine::Rect near = Engine::CanvasRectOf(*ui->certificateCanvas);
  EXPECT_NEAR(near.width, CERTIFICATE_PAGE.x, 1);
  EXPECT_FALSE(ui->printButton->GetObject()->ActiveInHierarchy());  // the page has the whole screen
  Shot("certificate_close_up", Tag());
  // Dragging towards the top left shows more of the bottom right, never past the page's edge; a side
  // smaller than the screen stays centred.
  events.Drag({canvas.x / 2, canvas.y / 2}, {canvas.x / 2 - 3000, canvas.y / 2 - 3000});
  runtime.RunFrames(2);
  Engine::Rect moved = Engine::CanvasRectOf(*ui->certificateCanvas);
  EXPECT_LT(moved.x, near.x + 0.5f);
  EXPECT_NEAR(moved.Right(), std::min(canvas.x, near.width / 2 + canvas.x / 2), 1);
  EXPECT_NEAR(moved.Bottom(), std::min(canvas.y, near.height / 2 + canvas.y / 2), 1);
  EXPECT_FALSE(ui->printButton->GetObject()->ActiveInHierarchy());  // a drag is not a tap
  events.Tap({canvas.x / 2, canvas.y / 2});
  runtime.RunFrames(2);
  Engine::Rect again = Engine::CanvasRectOf(*ui->certificateCanvas);
  EXPECT_NEAR(again.width, whole.width, 0.5);
  EXPECT_NEAR(again.x, whole.x, 0.5);
  EXPECT_TRUE(ui->printButton->GetObject()->ActiveInHierarchy());
  // Escape closes only the close-up: nothing under it hears it (the game's menu would open).
  int cancels = 0;
  auto cancel = events.OnCancel.Scoped([&] { ++cancels; });
  events.Tap({whole.x + whole.width / 2, whole.y + whole.height / 2});
  runtime.RunFrames(2);
  events.KeyDown(Engine::Key::Escape);
  runtime.RunFrames(2);
  EXPECT_NEAR(Engine::CanvasRectOf(*ui->certificateCanvas).width, whole.width, 0.5);
  EXPECT_EQ(cancels, 0);
  events.KeyDown(Engine::Key::Escape);  // the whole page: Escape goes on
  EXPECT_EQ(cancels, 1);
}

INSTANTIATE_TEST_SUITE_P(LanguagesAndOrientations, CertificateTest,
                         testing::Values(std::tuple{"en", 1920, 1080}, std::tuple{"es", 1920, 1080},
                                         std::tuple{"en", 1080, 1920}, std::tuple{"es", 1080, 1920}));

}  // namespace
