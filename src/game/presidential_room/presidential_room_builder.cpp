#include "game/presidential_room/presidential_room_builder.h"

#include <algorithm>

#include "engine/render/display.h"
#include "engine/ui/stack_layout.h"
#include "engine/ui/widgets.h"
#include "game/contracts/autoplay_hint.h"
#include "game/paper/fit_height_to_text.h"
#include "game/paper/paper_widgets.h"
#include "game/paper/relayout.h"
#include "game/paper/view_root.h"
#include "game/suggestions/findings_builder.h"

namespace Vantor {

using namespace Engine;
namespace D = Desk;

namespace {

// A full-screen wrapper (what the animator slides) holding a sheet at area.
Image* DocumentSheet(Object* parent, const std::string& name, Rect area, bool dim) {
  Object* wrap = Object::Create(name, parent);
  wrap->Transform().Stretch();
  // The dim panel is made before the sheet so that it lies behind it.
  if (dim) Widgets::Panel(wrap, "Dim", Color::Hex(0x000000, 0.45f));
  Image* sheet = Paper::Sheet(wrap, "Sheet");
  Paper::PlaceAt(sheet->GetObject(), area);
  // Returns the sheet, not the wrapper, so callers add content to the paper and use coordinates
  // relative to it.
  return sheet;
}

Text* DocumentLabel(Object* sheet, const std::string& key) {
  Text* label = Paper::Localized(sheet, "Label", key, D::kSmall, D::kOxblood);
  label->bold = true;
  label->wrap = false;
  label->GetObject()->Transform().TopBand(36, 34, 56, 56);
  return label;
}

}  // namespace

PresidentialRoomView* BuildPresidentialRoomView(const ScreenContext& context) {
  auto* view = Paper::CreateViewRoot<PresidentialRoomView>(context, "PresidentialRoom", "animators/presidential_room.json");
  Object* root = view->GetObject();
  Weak<PresidentialRoomView> weak = view;

  Vec2 canvas = Display::CanvasSize();
  bool portrait = context.portrait;
  float margin = portrait ? D::kMarginPortrait : D::kMarginLandscape;

  // The room: the president's office, scaled to cover the screen, and the nameplate.
  Object* room = Object::Create("Room", root);
  room->Transform().Stretch();
  Widgets::Panel(room, "Wall", Color::Hex(0xDCCFB4));
  Object* setting = Object::Create("Setting", room);
  setting->Transform().Stretch();
  Object* mount = Object::Create("Mount", setting);
  float cover = std::max(canvas.x / 1920, canvas.y / 1080);
  mount->Transform().Place({0.5f, portrait ? 0.36f : 0.5f}, {1920, 1080});
  mount->Transform().localScale = {cover, cover};
  // Portrait shows a narrow strip of the room: the one with the president at the desk (x 740).
  if (portrait) mount->Transform().anchoredPosition = {(960 - 740) * cover, 0};
  view->settingMount = mount;
  Image* plate = Paper::Sheet(room, "Nameplate", D::kManila);
  Rect plateArea = portrait ? Rect{margin, 200, 620, 170} : Rect{margin, canvas.y - margin - 170, 640, 170};
  Paper::PlaceAt(plate->GetObject(), plateArea);
  plate->outlineColor = D::kBrass;
  plate->outlineWidth = 4;
  Text* name = Paper::Plain(plate->GetObject(), "Name", "", 38, D::kInk, true);
  name->bold = true;
  name->wrap = false;
  name->minFontSize = 28;
  name->GetObject()->Transform().TopBand(18, 50, 28, 28);
  Text* title = Paper::Localized(plate->GetObject(), "Title", "", D::kSmall, D::kInk);
  title->minFontSize = 24;
  title->GetObject()->Transform().TopBand(72, 36, 28, 28);
  Text* years = Paper::Plain(plate->GetObject(), "Years", "", D::kSmall, D::kOxblood);
  years->bold = true;
  years->GetObject()->Transform().TopBand(112, 36, 28, 28);
  view->bannerPresidentName = name;
  view->bannerPresidentTitle = Paper::KeyOf(title);
  view->nameplateYears = years;

  // The speech bubble and the shared next button.
  Object* bubbleWrap = Object::Create("SpeechBubble", root);
  bubbleWrap->Transform().Stretch();
  Rect bubbleArea = portrait ? Rect{margin, canvas.y - D::kChromeCornerHeight - 24 - 540, canvas.x - 2 * margin, 540}
                             : Rect{canvas.x - margin - 860, 170, 860, 620};
  Image* bubble = Paper::Sheet(bubbleWrap, "Bubble");
  Paper::PlaceAt(bubble->GetObject(), bubbleArea);
  if (portrait) {  // it grows upwards from above the corner, so it hides as little of him as it can
    bubble->GetObject()->Transform().pivot = {0, 1};
    bubble->GetObject()->Transform().anchoredPosition.y = bubbleArea.Bottom();
  }
  bubble->cornerRadius = 28;
  bubble->outlineColor = D::kInk;
  bubble->outlineWidth = 3;
  // Its tail toward the president: above it in portrait, on its left in landscape.
  Paper::AddSpeechTails(bubble->GetObject(), true);
  Paper::ShowSpeechTail(bubble->GetObject(), portrait, portrait ? bubbleArea.width * 0.42f : 120);
  Text* line = Paper::Localized(bubble->GetObject(), "Line", "", D::kDialogue, D::kInk, true);
  line->lineSpacing = 1.25f;
  line->minFontSize = 26;
  line->GetObject()->Transform().Stretch(48, 40, 48, 40 + D::kTouch + 24);
  line->GetObject()->AddComponent<Tessary::VOWidget>(Tessary::VOWidget::EnableBehavior::None);
  auto* fit = bubble->GetObject()->AddComponent<Paper::FitHeightToText>();  // the height of what he says
  fit->text = line;
  fit->around = 40 + 40 + D::kTouch + 24;
  fit->minHeight = 300;
  fit->maxHeight = bubbleArea.height;
  view->welcomeDialogue = Paper::KeyOf(line);
  view->presidentVO = line->GetObject()->GetComponent<Tessary::VOWidget>();
  Button* next = Paper::MakeButton(bubble->GetObject(), "Next", "UI/Decision/Room/Next", Paper::ButtonLook::Primary,
                                   {300, D::kTouch});
  next->GetObject()->Transform().Place({1, 1}, {300, D::kTouch}, {-40, -32});
  next->GetObject()->Transform().pivot = {1, 1};
  next->GetObject()->AddComponent<AutoplayHint>(AutoplayStage::Briefing, AutoplayAction::Proceed);
  view->introDialogueNextButton = next;

  // The briefing documents, laid on a pile.
  Object* documents = Object::Create("Documents", root);
  documents->Transform().Stretch();
  float docTop = portrait ? 180 : 150;
  Rect doc = portrait ? Rect{margin, docTop, canvas.x - 2 * margin, canvas.y - docTop - margin - D::kTouch - 48}
                      : Rect{canvas.x / 2 - 620, docTop, 1240, canvas.y - docTop - margin - D::kTouch - 24};
  Image* issue = DocumentSheet(documents, "MainIssue", {doc.x - 40, doc.y + 10, doc.width, doc.height}, true);
  DocumentLabel(issue->GetObject(), "UI/Decision/Room/ChallengeLabel");
  Text* challengeName = Paper::Localized(issue->GetObject(), "Name", "", 56, D::kNavy, true);
  challengeName->bold = true;
  challengeName->GetObject()->Transform().TopBand(84, 150, 56, 56);
  Text* question = Paper::Localized(issue->GetObject(), "Question", "", 40, D::kInk, true);
  question->GetObject()->Transform().Stretch(56, 260, 56, 56);
  view->challengeName = Paper::KeyOf(challengeName);
  view->challengeQuestion = Paper::KeyOf(question);

  Image* notes = DocumentSheet(documents, "Consequences", {doc.x, doc.y, doc.width, doc.height}, false);
  DocumentLabel(notes->GetObject(), "UI/Decision/Room/NotesLabel");
  Text* description = Paper::ScrollingText(notes->GetObject(), "Notes", "", D::kBody, {48, 90, 48, 48 + D::kTouch}, D::kPaper);
  view->challengeDescription = Paper::KeyOf(description);
  Paper::StageButton(notes->GetObject(), "Next", "UI/Decision/Room/Next",
                     {doc.width - 56 - 300, doc.height - 32 - D::kTouch, 300, D::kTouch}, AutoplayStage::Briefing,
                     AutoplayAction::Proceed, [weak] {
                       if (auto* v = weak.Get()) v->BriefingDocumentDecisions();
                     }, Paper::ButtonLook::Primary, doc.Position());

  Image* decisions = DocumentSheet(documents, "Decisions", {doc.x + 40, doc.y - 10, doc.width, doc.height}, false);
  DocumentLabel(decisions->GetObject(), "UI/Decision/Room/DecisionLabel");
  Text* decisionQuestion = Paper::Localized(decisions->GetObject(), "Question", "", 40, D::kNavy, true);
  decisionQuestion->bold = true;
  decisionQuestion->minFontSize = 30;
  decisionQuestion->GetObject()->Transform().TopBand(84, 150, 56, 56);
  view->decisionQuestion = Paper::KeyOf(decisionQuestion);
  Object* options = Object::Create("Suggestions", decisions->GetObject());
  options->Transform().Stretch(56, 250, 56, 40);
  options->AddComponent<StackLayout>()->spacing = 20;
  for (int i = 0; i < 3; ++i) {
    Object* row = Object::Create("Suggestion" + std::to_string(i + 1), options);
    row->Transform().sizeDelta.y = portrait ? 200 : 150;
    Text* number = Paper::Plain(row, "Number", std::to_string(i + 1), 40, D::kBrass, true);
    number->bold = true;
    number->GetObject()->Transform().Place({0, 0}, {56, 56});
    number->GetObject()->Transform().pivot = {0, 0};
    Text* text = Paper::Localized(row, "Title", "", portrait ? 32 : D::kBody, D::kInk, true);
    text->minFontSize = D::kSmall;
    text->GetObject()->Transform().Stretch(64, 4, 0, 0);
    view->suggestionTitles.emplace_back(Paper::KeyOf(text));
  }

  Object* proceedWrap = Object::Create("ProceedButton", root);
  proceedWrap->Transform().Stretch();
  Rect decided{doc.x + 40, doc.y - 10, doc.width, doc.height};
  // Portrait puts it on the left; it never reaches into the quit button's corner.
  Paper::StageButton(proceedWrap, "Proceed", "UI/Decision/Room/ToContacts",
                     {portrait ? margin : decided.Right() - 460, decided.Bottom() + 18, 460, D::kTouch}, AutoplayStage::Briefing,
                     AutoplayAction::Proceed, [weak] {
                       if (auto* v = weak.Get()) v->LeaveBriefing();
                     });

  // The submission: highlighting the finding that backs the recommendation.
  Rect sub = portrait ? Rect{margin, 180, canvas.x - 2 * margin, canvas.y - 180 - margin}
                      : Rect{canvas.x / 2 - 700, 150, 1400, canvas.y - 150 - margin};
  Image* submission = DocumentSheet(root, "Submission", sub, true);
  Object* page = submission->GetObject();
  DocumentLabel(page, "UI/Decision/Submission/Label");
  Text* chosen = Paper::Localized(page, "Suggestion", "", 36, D::kNavy, true);
  chosen->bold = true;
  chosen->minFontSize = 26;
  chosen->GetObject()->Transform().TopBand(80, 110, 56, 56);
  view->submissionSuggestionTitle = Paper::KeyOf(chosen);
  Text* prompt = Paper::Localized(page, "Prompt", "UI/Decision/Submission/Prompt", D::kBody, D::kSlate);
  prompt->GetObject()->Transform().TopBand(196, 44, 56, 56);
  Object* listArea = Object::Create("Findings", page);
  listArea->Transform().Stretch(56, 250, 56, 48 + D::kTouch);
  FindingsListOptions options2;
  options2.choosable = true;
  options2.showTitle = false;
  options2.textSize = D::kBody;
  options2.noFindingsKey = "UI/Decision/Submission/NoFindings";
  Findings* findings = BuildFindingsList(listArea, "List", options2);
  for (auto& bullet : findings->findingsBullets)
    // A row is taken only while the confirm cannot be pressed: one finding, then the confirm.
    bullet->GetObject()->AddComponent<AutoplayHint>(AutoplayStage::Submission, AutoplayAction::Select)->last = true;
  Button* confirm = Paper::StageButton(page, "Confirm", "UI/Decision/Submission/Confirm",
                                       {sub.width - 56 - 520, sub.height - 32 - D::kTouch, 520, D::kTouch},
                                       AutoplayStage::Submission, AutoplayAction::Confirm, [weak] {
                                         if (auto* v = weak.Get()) v->EndAhaMomentSelection();
                                       }, Paper::ButtonLook::Primary, sub.Position());
  findings->confirmButton = confirm;
  view->submissionFindings = findings;

  view->animatorPrimary->Advance(0);
  // A resized or turned window lays the view out again for its new canvas.
  Relayout::OnCanvasChange(root, context, [](const ScreenContext& c) { return BuildPresidentialRoomView(c)->GetObject(); });
  return view;
}

}  // namespace Vantor
