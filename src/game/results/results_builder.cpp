#include "game/results/results_builder.h"

#include <algorithm>
#include <tuple>

#include "engine/anim/timeline_label.h"
#include "engine/render/display.h"
#include "engine/ui/accessibility.h"
#include "engine/ui/stack_layout.h"
#include "engine/ui/widgets.h"
#include "game/contracts/autoplay_hint.h"
#include "game/paper/paper_widgets.h"
#include "game/paper/placeholder_text.h"
#include "game/paper/relayout.h"
#include "game/paper/view_root.h"
#include "game/suggestions/findings_builder.h"

namespace Vantor {

using namespace Engine;
namespace D = Desk;

namespace {

constexpr float kVerdictWidth = 440;  // the comparison's stamp

// A row of three star slots (an outline behind each lit star); returns the lit stars.
std::vector<Weak<Object>> StarRow(Object* parent, float size, Rect at) {
  Object* stars = Object::Create("Stars", parent);
  Paper::PlaceAt(stars, at);
  auto* stack = stars->AddComponent<StackLayout>();
  stack->vertical = false;
  // Gap and slots scale with the star size. At size 64 a slot is 70.4 wide and the gap 9.6, so
  // three slots take 3 * 70.4 + 2 * 9.6 = 230.4 of the 260 that a rating row allows.
  stack->spacing = size * 0.15f;
  stack->stretchAcross = false;
  std::vector<Weak<Object>> lit;
  for (int s = 0; s < 3; ++s) {
    Object* slot = Object::Create("Slot" + std::to_string(s + 1), stars);
    slot->Transform().sizeDelta = {size * 1.1f, size * 1.15f};
    Paper::Star(slot, "Empty", size, false);  // shows the stars not earned
    // The lit star shares its slot with the outline. Just the lit ones are returned, so hiding
    // them leaves the outlines standing as unearned stars.
    lit.emplace_back(Paper::Star(slot, "Lit", size, true));
  }
  return lit;
}

// A round "?" button at `at` of parent, named for the rating it explains.
Button* HelpMark(Object* parent, Rect at, const std::string& nameKey) {
  Object* mark = Object::Create("Help", parent);
  Paper::PlaceAt(mark, at);
  auto* face = mark->AddComponent<Image>();
  face->color = D::kPaper;
  face->cornerRadius = at.width / 2;
  face->outlineColor = D::kNavy;
  face->outlineWidth = 3;
  auto* button = mark->AddComponent<Button>();
  button->targetGraphic = face;
  button->focusRingColor = D::kBrass;
  Text* q = Paper::Plain(mark, "Mark", "?", 44, D::kNavy, true);
  q->bold = true;
  q->alignment = TextAlign::Center;
  q->verticalAlignment = VerticalAlign::Middle;
  mark->AddComponent<Accessible>()->labelKey = nameKey;
  return button;
}

// The tooltip a "?" opens: navy card at tipAt of the card, with its own animator on a wrapper the
// size of the card; a tap on it closes it.
ResultsTooltipController* HelpTooltip(Object* card, const std::string& name, const std::string& tipKey, Rect tipAt,
                                      Button* questionMark) {
  Object* tipRoot = Object::Create(name + "Tooltip", card);
  tipRoot->Transform().Stretch();
  Object* tipWrap = Object::Create("Tooltip", tipRoot);  // what the tooltip's animator moves
  tipWrap->Transform().Stretch();
  Image* tip = Paper::Sheet(tipWrap, "Card", D::kNavy);
  Paper::PlaceAt(tip->GetObject(), tipAt);
  tip->cornerRadius = 16;
  Text* text = Paper::Localized(tip->GetObject(), "Text", tipKey, D::kSmall + 2, D::kPaper);
  text->minFontSize = D::kSmall;
  text->GetObject()->Transform().Stretch(28, 20, 28, 20);
  auto* close = tip->GetObject()->AddComponent<Button>();
  close->targetGraphic = tip;
  close->focusRingColor = D::kBrass;
  auto* controller = tipRoot->AddComponent<ResultsTooltipController>();
  controller->tooltipAnimator = tipRoot->AddComponent<Animator>(std::filesystem::path("animators/results_tooltip.json"));
  controller->tooltipAnimator->Advance(0);
  controller->questionMarkButton = questionMark;
  controller->tooltip = close;
  return controller;
}

// A rating row: its name, three stars, and a question mark with a tooltip explaining the rating.
ResultsTooltipController* RatingRow(Object* card, const std::string& name, const std::string& labelKey,
                                    const std::string& tipKey, Rect at, std::vector<Weak<Object>>& stars, Rect tipAt) {
  Object* row = Object::Create(name, card);
  Paper::PlaceAt(row, at);
  Text* label = Paper::Localized(row, "Label", labelKey, 34, D::kInk, true);
  label->bold = true;
  label->wrap = false;
  label->minFontSize = 26;
  label->GetObject()->Transform().TopBand(0, 48, 0, 100);
  stars = StarRow(row, 64, {0, 56, 260, 74});
  Button* help = HelpMark(row, {at.width - D::kTouch, 0, D::kTouch, D::kTouch}, labelKey + "Help");
  return HelpTooltip(card, name, tipKey, tipAt, help);
}

}  // namespace

ResultsView* BuildResultsView(const ScreenContext& context) {
  auto* view = Paper::CreateViewRoot<ResultsView>(context, "Results", "animators/results.json");
  Object* root = view->GetObject();
  Weak<ResultsView> weak = view;

  Vec2 canvas = Display::CanvasSize();
  bool portrait = context.portrait;
  float margin = portrait ? D::kMarginPortrait : D::kMarginLandscape;
  float top = portrait ? 190 : 160;

  Paper::DeskWithBlotter(root, margin, top);

  // The comparison: the player's findings beside what history decided.
  Object* comparison = Object::Create("Comparison", root);
  comparison->Transform().Stretch();
  auto* historical = comparison->AddComponent<HistoricalComparison>();
  float bottom = canvas.y - margin - D::kTouch - 24;
  Rect mine, history;
  if (portrait) {
    float h = (bottom - top - 24) / 2;
    mine = {margin, top, canvas.x - 2 * margin, h};
    history = {margin, top + h + 24, canvas.x - 2 * margin, h};
  } else {
    float w = (canvas.x - 2 * margin - 32) / 2;
    mine = {margin, top, w, bottom - top};
    history = {margin + w + 32, top, w, bottom - top};
  }
  Image* mineSheet = Paper::Sheet(comparison, "Mine");
  Paper::PlaceAt(mineSheet->GetObject(), mine);
  Text* mineLabel = Paper::Localized(mineSheet->GetObject(), "Label", "UI/Decision/Comparison/MineLabel", D::kSmall, D::kOxblood);
  mineLabel->bold = true;
  mineLabel->GetObject()->Transform().TopBand(32, 34, 48, 48 + kVerdictWidth);  // beside the stamp
  // The verdict, stamped in the corner: the same choice as history, or another.
  for (auto [stampName, key, color, slot] :
       {std::tuple{"SameAsHistory", "UI/Decision/Comparison/SameAsHistory", D::kPine, &historical->sameAsHistoryStamp},
        std::tuple{"DifferentFromHistory", "UI/Decision/Comparison/DifferentFromHistory", D::kOxblood,
                   &historical->differentFromHistoryStamp}}) {
    Object* stamp = Paper::Stamp(mineSheet->GetObject(), stampName, key, color, 26);
    Paper::PlaceAt(stamp, {mine.width - 32 - kVerdictWidth, 20, kVerdictWidth, 60});
    stamp->SetActive(false);
    *slot = stamp;
  }
  Object* mineList = Object::Create("Inner", mineSheet->GetObject());
  mineList->Transform().Stretch(48, 80, 48, 24);
  FindingsListOptions options;
  options.groupBySide = true;
  options.headerKey.clear();  // the For and Against headings say what the rows are
  options.textSize = D::kBody;
  historical->selectedFindings = BuildFindingsList(mineList, "Findings", options);
  historical->selectedColumn = mineSheet->GetObject();

  Image* historySheet = Paper::Sheet(comparison, "History", D::kManila);
  Paper::PlaceAt(historySheet->GetObject(), history);
  Text* historyLabel = Paper::Localized(historySheet->GetObject(), "Label", "UI/Decision/Comparison/HistoryLabel", D::kSmall,
                                        D::kOxblood);
  historyLabel->bold = true;
  historyLabel->GetObject()->Transform().TopBand(32, 34, 48, 48);
  // Its heading is history's choice, set like the player's suggestion above the findings.
  Text* historyTitle = Paper::Localized(historySheet->GetObject(), "Title", "UI/Decision/Comparison/HistoryTitle", 34, D::kNavy, true);
  historyTitle->bold = true;
  historyTitle->minFontSize = 26;
  historyTitle->GetObject()->Transform().TopBand(80, 132, 48, 48);
  Text* report =
      Paper::ScrollingText(historySheet->GetObject(), "Report", "", portrait ? 28 : D::kBody, {40, 224, 40, 24}, D::kManila);
  historical->historicalReportTitle = Paper::KeyOf(historyTitle);
  historical->historicalReportBodyText = Paper::KeyOf(report);
  view->historicalComparison = historical;

  Object* proceedWrap = Object::Create("ProceedButton", root);
  proceedWrap->Transform().Stretch();
  float proceedX = portrait ? margin : canvas.x - margin - D::kChromeCornerWidth - 460;
  Paper::StageButton(proceedWrap, "Proceed", "UI/Decision/Comparison/SeeResults", {proceedX, bottom + 20, 460, D::kTouch},
               AutoplayStage::Comparison, AutoplayAction::Proceed, [weak] {
                 if (auto* v = weak.Get()) v->OpenResultsScreen();
               });

  // The results.
  Object* results = Object::Create("Results", root);
  results->Transform().Stretch();
  Rect cardArea = portrait ? Rect{margin, top + 40, canvas.x - 2 * margin, std::min(1080.f, canvas.y - top - margin - 2 * D::kTouch - 104)}
                           : Rect{canvas.x / 2 - 700, top + 40, 1400, std::min(640.f, canvas.y - top - margin - D::kTouch - 72)};
  Image* card = Paper::Sheet(results, "Card");
  Paper::PlaceAt(card->GetObject(), cardArea);
  Object* c = card->GetObject();
  Object* overall = Object::Create("Overall", c);
  Rect overallAt = portrait ? Rect{0, 40, cardArea.width, 420} : Rect{40, 60, 600, cardArea.height - 120};
  Paper::PlaceAt(overall, overallAt);
  Text* scoreLabel = Paper::Localized(overall, "Label", "UI/Decision/Results/ScoreLabel", D::kSmall, D::kOxblood);
  scoreLabel->bold = true;
  scoreLabel->alignment = TextAlign::Center;
  scoreLabel->GetObject()->Transform().TopBand(20, 34);
  Text* total = Paper::Plain(overall, "Score", "0", 110, D::kNavy, true);
  total->bold = true;
  total->alignment = TextAlign::Center;
  total->wrap = false;
  total->GetObject()->Transform().TopBand(54, 124);
  view->totalScoreText = total;
  // The score on its scale: "of 1180".
  Text* scale = Paper::Localized(overall, "OutOf", "UI/Decision/Results/OutOf", D::kBody, D::kSlate, true);
  scale->alignment = TextAlign::Center;
  scale->wrap = false;
  scale->GetObject()->Transform().TopBand(178, 44);
  view->scoreScaleText = scale->GetObject()->AddComponent<Paper::PlaceholderText>();
  view->overallStars = StarRow(overall, 96, {overallAt.width / 2 - 180, 230, 360, 110});
  Text* overallName = Paper::Localized(overall, "Rating", "UI/Decision/Results/Overall", D::kBody, D::kSlate, true);
  overallName->alignment = TextAlign::Center;
  overallName->wrap = false;
  overallName->minFontSize = D::kSmall;
  overallName->GetObject()->Transform().TopBand(350, 44, D::kTouch + 16, D::kTouch + 16);

  Rect rows = portrait ? Rect{56, 500, cardArea.width - 112, cardArea.height - 540}
                       : Rect{700, 90, cardArea.width - 760, cardArea.height - 160};
  auto* tooltips = c->AddComponent<ResultsTooltipManager>();
  Rect insightAt{rows.x, rows.y, rows.width, 150};
  Rect interviewAt{rows.x, rows.y + 200, rows.width, 150};
  Rect tipBelowInsight{rows.x, rows.y + 140, rows.width, 170};
  Rect tipBelowInterview{rows.x, rows.y + 340, rows.width, 170};
  tooltips->insightsTooltipController = RatingRow(c, "Insight", "UI/Decision/Results/Insights", "UI/Decision/Results/InsightsTip",
                                                  insightAt, view->insightStars, tipBelowInsight);
  tooltips->recommendationTooltipController =
      RatingRow(c, "Interview", "UI/Decision/Results/Recommendation", "UI/Decision/Results/RecommendationTip", interviewAt,
                view->interviewStars, tipBelowInterview);
  // How points and stars are earned, under the overall rating's "?".
  Button* overallHelp = HelpMark(overall, {overallAt.width - D::kTouch - 8, 328, D::kTouch, D::kTouch}, "UI/Decision/Results/OverallHelp");
  tooltips->overallTooltipController =
      HelpTooltip(c, "Overall", "UI/Decision/Results/OverallTip",
                  {overallAt.x + 16, overallAt.y + 40, overallAt.width - 32, 300}, overallHelp);
  view->overallTipText = tooltips->overallTooltipController->GetObject()->Find("Tooltip/Card/Text")->AddComponent<Paper::PlaceholderText>();
  view->resultsTooltipManager = tooltips;
  for (auto* controller : {tooltips->insightsTooltipController.Get(), tooltips->recommendationTooltipController.Get(),
                           tooltips->overallTooltipController.Get()})
    controller->GetObject()->SetAsLastSibling();  // tooltips above both rows

  float buttonsY = cardArea.Bottom() + 24;
  Rect certificateAt = portrait ? Rect{margin, buttonsY, canvas.x - 2 * margin, D::kTouch}
                                : Rect{cardArea.Right() - 480, buttonsY, 480, D::kTouch};
  Rect titleAt = portrait ? Rect{margin, buttonsY + D::kTouch + 16, canvas.x - 2 * margin, D::kTouch}
                          : Rect{cardArea.x, buttonsY, 420, D::kTouch};
  Paper::StageButton(results, "Certificate", "UI/Decision/Results/ViewCertificate", certificateAt, AutoplayStage::Results,
               AutoplayAction::Finish, [weak] {
                 if (auto* v = weak.Get()) v->OpenCertificate();
               });
  Button* title = Paper::StageButton(results, "Title", "UI/Decision/Results/BackToTitle", titleAt, AutoplayStage::Results,
                               AutoplayAction::Close, [weak] {
                                 if (auto* v = weak.Get()) v->ReturnToTitleScreen();
                               }, Paper::ButtonLook::Secondary);
  title->GetObject()->GetComponent<AutoplayHint>()->last = true;

  // The scoring sequence and its star sounds.
  auto* timeline = root->AddComponent<Timeline>(std::filesystem::path("timelines/scoring.json"));
  auto* labels = root->AddComponent<Brindle::TimelineLabel::TimelineLabelObserver>();
  timeline->SetTrackBinding("Scoring", root);
  root->AddComponent<ScoringAudioManager>()->Bind(*labels);
  view->scoringResultsDirector = timeline;

  view->animatorPrimary->Advance(0);
  // A resized or turned window lays the view out again for its new canvas.
  Relayout::OnCanvasChange(root, context, [](const ScreenContext& c) { return BuildResultsView(c)->GetObject(); });
  return view;
}

}  // namespace Vantor
