#include "game/suggestions/suggestion_builder.h"

#include "engine/render/display.h"
#include "engine/ui/accessibility.h"
#include "engine/ui/modal_scope.h"
#include "engine/ui/stack_layout.h"
#include "engine/ui/widgets.h"
#include "game/contracts/autoplay_hint.h"
#include "game/paper/paper_widgets.h"
#include "game/paper/relayout.h"
#include "game/paper/view_root.h"
#include "game/suggestions/findings_builder.h"

namespace Vantor {

using namespace Engine;
namespace D = Desk;

namespace {

// One paper of the carousel: a stretched wrapper (what the animator slides) with a sheet at area.
Findings* CarouselPage(Object* carousel, const std::string& name, Rect area) {
  Object* wrap = Object::Create(name, carousel);
  wrap->Transform().Stretch();
  Image* sheet = Paper::Sheet(wrap, "Sheet");
  Paper::PlaceAt(sheet->GetObject(), area);
  Object* inner = Object::Create("Inner", sheet->GetObject());
  inner->Transform().Stretch(48, 40, 48, 32);
  FindingsListOptions options;
  options.textSize = D::kBody;
  return BuildFindingsList(inner, "Findings", options);
}

}  // namespace

SuggestionView* BuildSuggestionView(const ScreenContext& context) {
  auto* view = Paper::CreateViewRoot<SuggestionView>(context, "Suggestions", "animators/suggestions.json");
  Object* root = view->GetObject();
  view->timer = root->AddComponent<Timer>();
  Weak<SuggestionView> weak = view;

  Vec2 canvas = Display::CanvasSize();
  bool portrait = context.portrait;
  float margin = portrait ? D::kMarginPortrait : D::kMarginLandscape;
  float top = portrait ? 190 : 160;

  Paper::DeskWithBlotter(root, margin, top);

  // The overview: the question and the suggestions.
  Object* overview = Object::Create("Overview", root);
  overview->Transform().Stretch();
  Rect sheetArea = portrait ? Rect{margin, top, canvas.x - 2 * margin, canvas.y - top - margin - D::kTouch - 40}
                            : Rect{canvas.x / 2 - 680, top, 1360, canvas.y - top - margin - D::kTouch - 24};
  Image* sheet = Paper::Sheet(overview, "Sheet");
  Paper::PlaceAt(sheet->GetObject(), sheetArea);
  auto* issue = sheet->GetObject()->AddComponent<SuggestionsMainIssue>();
  Text* label = Paper::Localized(sheet->GetObject(), "Label", "UI/Decision/Suggestions/OverviewLabel", D::kSmall, D::kOxblood);
  label->bold = true;
  label->GetObject()->Transform().TopBand(40, 34, 56, 56);
  Text* prompt = Paper::Localized(sheet->GetObject(), "Prompt", "", 44, D::kNavy, true);
  prompt->bold = true;
  prompt->minFontSize = 32;
  prompt->GetObject()->Transform().TopBand(84, 150, 56, 56);
  issue->prompt = Paper::KeyOf(prompt);
  Object* list = Object::Create("List", sheet->GetObject());
  list->Transform().Stretch(56, 260, 56, 40);
  list->AddComponent<StackLayout>()->spacing = 24;
  for (int i = 0; i < SUGGESTION_SLOTS; ++i) {
    Object* row = Object::Create("Suggestion" + std::to_string(i + 1), list);
    row->Transform().sizeDelta.y = portrait ? 200 : 130;
    Text* number = Paper::Plain(row, "Number", std::to_string(i + 1), 40, D::kBrass, true);
    number->bold = true;
    number->GetObject()->Transform().Place({0, 0}, {56, 56});
    number->GetObject()->Transform().pivot = {0, 0};
    Text* text = Paper::Localized(row, "Title", "", portrait ? 32 : 34, D::kInk, true);
    text->minFontSize = D::kSmall;
    text->GetObject()->Transform().Stretch(64, 4, 0, 0);
    issue->suggestionBullets.emplace_back(Paper::KeyOf(text));
  }
  view->suggestionsMainIssue = issue;
  Object* proceedWrap = Object::Create("ProceedButton", root);
  proceedWrap->Transform().Stretch();
  // Portrait puts it on the left: the bottom-right corner is the quit button's.
  Paper::StageButton(proceedWrap, "Proceed", "UI/Decision/Suggestions/Review",
                     {portrait ? sheetArea.x : sheetArea.Right() - 480, sheetArea.Bottom() + (portrait ? 28 : 12), 480, D::kTouch},
                     AutoplayStage::Suggestions, AutoplayAction::Proceed, [weak] {
                       if (auto* v = weak.Get()) v->GoToSuggestionSelection();
                     });

  // Choosing: the carousel, its arrows and toggles, the confirm and help buttons.
  Object* choosing = Object::Create("Choosing", root);
  choosing->Transform().Stretch();
  float arrowW = 240;
  float controlsH = portrait ? 2 * D::kTouch + 64 : D::kTouch + 40;
  Rect paper = portrait ? Rect{margin, top, canvas.x - 2 * margin, canvas.y - top - margin - controlsH}
                        : Rect{canvas.x / 2 - 600, top, 1200, canvas.y - top - margin - controlsH};
  Object* carousel = Object::Create("Carousel", choosing);
  carousel->Transform().Stretch();
  view->findingsReal = CarouselPage(carousel, "Real", paper);
  view->findingsFake = CarouselPage(carousel, "Fake", paper);

  float controlsY = paper.Bottom() + 24;
  Rect previousAt = portrait ? Rect{margin, controlsY, arrowW, D::kTouch} : Rect{paper.x - arrowW - 40, paper.y + paper.height / 2 - D::kTouch / 2, arrowW, D::kTouch};
  Rect nextAt = portrait ? Rect{canvas.x - margin - arrowW, controlsY, arrowW, D::kTouch}
                         : Rect{paper.Right() + 40, paper.y + paper.height / 2 - D::kTouch / 2, arrowW, D::kTouch};
  // The arrows only browse: the autoplay run never needs them, so they carry no hint.
  view->previousArrow = Paper::MakeButton(choosing, "Previous", "UI/Decision/Suggestions/Previous", Paper::ButtonLook::Secondary,
                                          previousAt.Size());
  Paper::PlaceAt(view->previousArrow->GetObject(), previousAt);
  view->previousArrow->onClick.Subscribe([weak] {
    if (auto* v = weak.Get()) v->GoToPreviousFindings();
  });
  view->nextArrow = Paper::MakeButton(choosing, "Next", "UI/Decision/Suggestions/Next", Paper::ButtonLook::Secondary, nextAt.Size());
  Paper::PlaceAt(view->nextArrow->GetObject(), nextAt);
  view->nextArrow->onClick.Subscribe([weak] {
    if (auto* v = weak.Get()) v->GoToNextFindings();
  });

  // The suggestion toggles: numbered tabs under the paper.
  Object* tabs = Object::Create("SuggestionToggles", choosing);
  float tabsW = SUGGESTION_SLOTS * D::kTouch + (SUGGESTION_SLOTS - 1) * 16;
  // Only the challenge's suggestions show: the row fits them, centred in portrait.
  tabs->Transform().Place({portrait ? 0.5f : paper.x / canvas.x, 0}, {tabsW, D::kTouch}, {0, controlsY});
  tabs->Transform().pivot = {portrait ? 0.5f : 0.f, 0};
  auto* tabStack = tabs->AddComponent<StackLayout>();
  tabStack->fitContent = true;
  tabStack->stretchAcross = false;
  tabStack->vertical = false;
  tabStack->spacing = 16;
  auto* group = tabs->AddComponent<ToggleGroup>();
  for (int i = 0; i < SUGGESTION_SLOTS; ++i) {
    Object* tab = Object::Create("Suggestion" + std::to_string(i + 1), tabs);
    tab->Transform().sizeDelta = {D::kTouch, D::kTouch};
    Image* face = Widgets::Panel(tab, "Face", D::kPaper, D::kTouch / 2);
    face->outlineColor = D::kInk;
    face->outlineWidth = 3;
    Image* on = Widgets::Panel(tab, "On", D::kBrass, D::kTouch / 2);
    Text* number = Paper::Plain(tab, "Number", std::to_string(i + 1), 36, D::kInk, true);
    number->bold = true;
    number->alignment = TextAlign::Center;
    number->verticalAlignment = VerticalAlign::Middle;
    auto* toggle = tab->AddComponent<Toggle>();
    tab->AddComponent<Accessible>();  // named by its suggestion when the screen opens
    toggle->targetGraphic = face;
    toggle->graphic = on;
    toggle->focusRingColor = D::kBrass;
    toggle->SetGroup(group);
    on->GetObject()->SetActive(false);
    tab->AddComponent<AutoplayHint>(AutoplayStage::Suggestions, AutoplayAction::Select);
    view->suggestionBullets.emplace_back(toggle);
  }

  Rect confirmAt = portrait ? Rect{canvas.x / 2 - 300, controlsY + D::kTouch + 24, 600, D::kTouch}
                            : Rect{paper.Right() - 520, controlsY, 520, D::kTouch};
  Button* confirm = Paper::StageButton(choosing, "Confirm", "UI/Decision/Suggestions/Confirm", confirmAt, AutoplayStage::Suggestions,
                                       AutoplayAction::Confirm, [weak] {
                                         if (auto* v = weak.Get()) v->LeaveSuggestionView();
                                       });
  view->findingsReal->confirmButton = confirm;

  // The president's help button, and the help pop-up.
  Rect helpAt = portrait ? Rect{margin, controlsY + D::kTouch + 24 - 20, 128, 128} : Rect{margin, canvas.y - margin - 180, 180, 180};
  Object* helpButtonObject = Object::Create("PresidentHelp", choosing);
  Paper::PlaceAt(helpButtonObject, helpAt);
  auto* hit = helpButtonObject->AddComponent<Image>();
  hit->color = D::kPaper;
  hit->cornerRadius = helpAt.width / 2;
  hit->outlineColor = D::kBrass;
  hit->outlineWidth = 4;
  auto* helpButton = helpButtonObject->AddComponent<Button>();
  helpButton->targetGraphic = hit;
  helpButton->focusRingColor = D::kBrass;
  Text* helpMark = Paper::Plain(helpButtonObject, "Mark", "?", helpAt.width * 0.5f, D::kNavy, true);
  helpMark->bold = true;
  helpMark->alignment = TextAlign::Center;
  helpMark->verticalAlignment = VerticalAlign::Middle;
  helpButtonObject->AddComponent<Accessible>()->labelKey = "UI/Decision/Suggestions/AskPresident";
  helpButtonObject->AddComponent<PresidentHelpButton>()->BindButton(helpButton);

  Object* popupWrap = Object::Create("HelpPopup", root);
  popupWrap->Transform().Stretch();
  Rect popupArea = portrait ? Rect{margin, canvas.y - margin - 760, canvas.x - 2 * margin, 600}
                            : Rect{margin, canvas.y - margin - 640, 760, 600};
  Image* card = Paper::Sheet(popupWrap, "Card");
  Paper::PlaceAt(card->GetObject(), popupArea);
  card->cornerRadius = 24;
  card->outlineColor = D::kInk;
  card->outlineWidth = 3;
  auto* popup = card->GetObject()->AddComponent<HelpPopup>();
  Object* portraitMount = Object::Create("Portrait", card->GetObject());
  portraitMount->Transform().Place({0, 0}, {140, 140}, {32, 32});
  portraitMount->Transform().pivot = {0, 0};
  popup->presidentIconMount = portraitMount;
  Text* helpLabel = Paper::Localized(card->GetObject(), "Label", "UI/Decision/Suggestions/PresidentSays", D::kSmall, D::kOxblood);
  helpLabel->bold = true;
  helpLabel->GetObject()->Transform().TopBand(40, 34, 200, 32);
  Text* helpText = Paper::Localized(card->GetObject(), "Text", "", D::kBody, D::kInk, true);
  helpText->lineSpacing = 1.25f;
  helpText->minFontSize = D::kSmall;
  helpText->GetObject()->Transform().Stretch(200, 84, 36, 36 + D::kTouch + 12);
  helpText->GetObject()->AddComponent<Tessary::VOWidget>(Tessary::VOWidget::EnableBehavior::None);
  popup->helpText = Paper::KeyOf(helpText);
  popup->helpVO = helpText->GetObject()->GetComponent<Tessary::VOWidget>();
  Button* close = Paper::MakeButton(card->GetObject(), "Close", "UI/Decision/Suggestions/CloseHelp", Paper::ButtonLook::Secondary,
                                    {280, D::kTouch});
  close->GetObject()->Transform().Place({1, 1}, {280, D::kTouch}, {-32, -28});
  close->GetObject()->Transform().pivot = {1, 1};
  close->onClick.Subscribe([] { PresidentHelpButton::TogglePresidentSuggestionHelp.Raise(); });
  close->GetObject()->AddComponent<AutoplayHint>(AutoplayStage::Suggestions, AutoplayAction::Close);
  popupWrap->AddComponent<ModalScope>()->CloseWith(close);  // while shown, the keyboard stays in it
  view->helpPopup = popup;

  view->animatorPrimary->Advance(0);
  // A resized or turned window lays the view out again for its new canvas.
  Relayout::OnCanvasChange(root, context, [](const ScreenContext& c) { return BuildSuggestionView(c)->GetObject(); });
  return view;
}

}  // namespace Vantor
