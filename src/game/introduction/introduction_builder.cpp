#include "game/introduction/introduction_builder.h"

#include "engine/render/display.h"
#include "engine/ui/stack_layout.h"
#include "engine/ui/text_fit_group.h"
#include "engine/ui/widgets.h"
#include "game/contracts/autoplay_hint.h"
#include "game/paper/paper_widgets.h"
#include "game/paper/relayout.h"
#include "game/paper/view_root.h"

namespace Vantor {

using namespace Engine;
namespace D = Desk;

namespace {

// A card the player can press: a sheet of paper with a button on it.
Button* CardButton(Object* parent, const std::string& name, Vec2 size, Color color = D::kPaper) {
  // The sheet doubles as the button's target graphic, so the highlight tint falls on the paper
  // itself.
  Image* sheet = Paper::Sheet(parent, name, color);
  sheet->GetObject()->Transform().Place({0.5f, 0.5f}, size);
  sheet->outlineColor = D::kInk;
  sheet->outlineWidth = 2;
  auto* button = sheet->GetObject()->AddComponent<Button>();
  button->targetGraphic = sheet;
  button->focusRingColor = D::kBrass;
  button->colors.highlighted = {0.97f, 0.94f, 0.86f, 1};
  return button;
}

// A row (or column) of cards centred on area's centre, as long as its shown cards.
Object* CentredRow(Object* parent, const std::string& name, Rect area, Vec2 item, bool vertical, float spacing) {
  Object* row = Object::Create(name, parent);
  Vec2 canvas = Display::CanvasSize();
  // The anchor is the area's centre as a fraction of the canvas. For an area at y 170 and 810 high
  // on a 1080 canvas, that is (170 + 405) / 1080, about 0.53, a little below the middle because
  // the banner takes the top.
  row->Transform().Place({(area.x + area.width / 2) / canvas.x, (area.y + area.height / 2) / canvas.y}, item);
  auto* stack = row->AddComponent<StackLayout>();
  stack->vertical = vertical;
  stack->spacing = spacing;
  stack->stretchAcross = false;
  // The row is sized to its content around its centre, so the cards stay centred when a slot is
  // hidden: two landscape president cards take 2 * 480 + 40 = 1000.
  stack->fitContent = true;
  return row;
}

}  // namespace

IntroductionView* BuildIntroductionView(const ScreenContext& context) {
  auto* view = Paper::CreateViewRoot<IntroductionView>(context, "Introduction", "animators/introduction.json");
  Object* root = view->GetObject();

  Vec2 canvas = Display::CanvasSize();
  bool portrait = context.portrait;
  float margin = portrait ? D::kMarginPortrait : D::kMarginLandscape;
  float top = portrait ? 200 : 170;  // below the banner
  Rect area{margin, top, canvas.x - 2 * margin, canvas.y - top - margin};

  Paper::DeskWithBlotter(root, margin, top);

  // The presidents.
  Object* presidents = Object::Create("Presidents", root);
  presidents->Transform().Stretch();
  Vec2 card = portrait ? Vec2{860, 440} : Vec2{480, 540};
  Object* presidentRow = CentredRow(presidents, "Cards", area, card, portrait, 40);
  auto* presidentNames = presidentRow->AddComponent<TextFitGroup>();  // the names share one size
  for (int i = 0; i < PRESIDENT_SLOTS; ++i) {
    Button* button = CardButton(presidentRow, "President" + std::to_string(i + 1), card);
    Object* o = button->GetObject();
    Object* mount = Object::Create("Portrait", o);
    mount->Transform().Place({0.5f, 0}, {300, 300}, {0, 36});
    mount->Transform().pivot = {0.5f, 0};
    Text* name = Paper::Plain(o, "Name", "", 40, D::kInk, true);
    name->bold = true;
    name->alignment = TextAlign::Center;
    name->minFontSize = 28;
    name->GetObject()->Transform().TopBand(352, 56, 24, 24);
    presidentNames->Add(name);
    Text* term = Paper::Plain(o, "Term", "", D::kBody, D::kSlate);
    term->alignment = TextAlign::Center;
    term->GetObject()->Transform().TopBand(410, 40, 24, 24);
    if (portrait) {  // portrait card: the picture left, the words right
      mount->Transform().Place({0, 0.5f}, {300, 300}, {40, 0});
      mount->Transform().pivot = {0, 0.5f};
      name->alignment = term->alignment = TextAlign::Left;
      name->GetObject()->Transform().TopBand(150, 60, 364, 24);
      term->GetObject()->Transform().TopBand(220, 40, 380, 32);
    }
    auto* select = o->AddComponent<PresidentSelectButton>();
    select->presidentName = name;
    select->servingTerm = term;
    select->iconMount = mount;
    select->BindButton(button);
    o->AddComponent<AutoplayHint>(AutoplayStage::President, AutoplayAction::Select);
    view->presidentSelectButtons.emplace_back(select);
  }

  // The challenges.
  Object* challenges = Object::Create("Challenges", root);
  challenges->Transform().Stretch();
  Vec2 folder = portrait ? Vec2{880, 620} : Vec2{700, 640};
  Object* challengeRow = CentredRow(challenges, "Folders", area, folder, portrait, 48);
  auto* challengeNames = challengeRow->AddComponent<TextFitGroup>();
  for (int i = 0; i < 2; ++i) {
    Button* button = CardButton(challengeRow, "Challenge" + std::to_string(i + 1), folder, D::kManila);
    Object* o = button->GetObject();
    Object* mount = Object::Create("Icon", o);
    mount->Transform().Place({0.5f, 0}, {300, 240}, {0, 48});
    mount->Transform().pivot = {0.5f, 0};
    Text* name = Paper::Localized(o, "Name", "", 44, D::kInk, true);
    name->bold = true;
    name->alignment = TextAlign::Center;
    name->minFontSize = 30;
    name->GetObject()->Transform().TopBand(320, 130, 40, 40);
    challengeNames->Add(name);
    Text* date = Paper::Localized(o, "Date", "", D::kBody, D::kOxblood);
    date->bold = true;
    date->alignment = TextAlign::Center;
    date->GetObject()->Transform().TopBand(470, 44, 40, 40);
    auto* select = o->AddComponent<ChallengeSelectButton>();
    select->challengeName = Paper::KeyOf(name);
    select->challengeDate = Paper::KeyOf(date);
    select->iconMount = mount;
    Weak<IntroductionView> weak = view;
    button->onClick.Subscribe([weak, i] {
      if (auto* v = weak.Get()) i == 0 ? v->SelectChallengeOne() : v->SelectChallengeTwo();
    });
    o->AddComponent<AutoplayHint>(AutoplayStage::Challenge, AutoplayAction::Select);
    view->challengeSelectButtons.emplace_back(select);
  }

  // The report on the challenge.
  Object* report = Object::Create("Report", root);
  report->Transform().Stretch();
  Rect sheetArea = portrait ? Rect{area.x, area.y, area.width, area.height - 140}
                            : Rect{area.x + 140, area.y, area.width - 280, area.height - 110};
  Image* sheet = Paper::Sheet(report, "Sheet");
  Paper::PlaceAt(sheet->GetObject(), sheetArea);
  Text* label = Paper::Localized(sheet->GetObject(), "Label", "UI/Decision/Introduction/ReportLabel", D::kSmall, D::kOxblood);
  label->bold = true;
  label->GetObject()->Transform().TopBand(40, 34, 64, 64);
  Text* title = Paper::Localized(sheet->GetObject(), "Title", "", 56, D::kNavy, true);
  title->bold = true;
  title->minFontSize = 40;
  title->GetObject()->Transform().TopBand(80, 80, 64, 64);
  Image* rule = Widgets::Panel(sheet->GetObject(), "Rule", D::kBrass);
  rule->GetObject()->Transform().TopBand(168, 3, 64, 64);
  Text* body = Paper::ScrollingText(sheet->GetObject(), "Body", "", portrait ? 32 : D::kBody, {56, 196, 56, 40}, D::kPaper);
  body->GetObject()->AddComponent<Tessary::VOWidget>(Tessary::VOWidget::EnableBehavior::None);
  view->challengeName = Paper::KeyOf(title);
  view->challengeIntroduction = Paper::KeyOf(body);
  view->historicalReportVO = body->GetObject()->GetComponent<Tessary::VOWidget>();

  Object* proceedWrap = Object::Create("ProceedButton", root);
  proceedWrap->Transform().Stretch();
  Button* proceed = Paper::MakeButton(proceedWrap, "Proceed", "UI/Decision/Introduction/Proceed", Paper::ButtonLook::Primary,
                                      {420, D::kTouch});
  // Portrait puts it on the left; it never reaches into the quit button's corner.
  Paper::PlaceAt(proceed->GetObject(),
                 Paper::ClearOfQuitCorner({portrait ? sheetArea.x : sheetArea.Right() - 420, sheetArea.Bottom() + (portrait ? 32 : 12),
                                           420, D::kTouch},
                                          canvas));
  Weak<IntroductionView> weak = view;
  proceed->onClick.Subscribe([weak] {
    if (auto* v = weak.Get()) v->LeaveIntroductionView();
  });
  proceed->GetObject()->AddComponent<AutoplayHint>(AutoplayStage::Introduction, AutoplayAction::Proceed);
  view->proceedButton = proceed;

  view->animatorPrimary->Advance(0);  // every page starts hidden
  // A resized or turned window lays the view out again for its new canvas.
  Relayout::OnCanvasChange(root, context, [](const ScreenContext& c) { return BuildIntroductionView(c)->GetObject(); });
  return view;
}

}  // namespace Vantor
