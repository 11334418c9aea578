#include "game/results/certificate_builder.h"

#include <algorithm>

#include "engine/render/canvas.h"
#include "engine/render/display.h"
#include "engine/scene.h"
#include "engine/ui/canvas_layout.h"
#include "engine/ui/modal_scope.h"
#include "engine/ui/stack_layout.h"
#include "engine/ui/widgets.h"
#include "game/contracts/autoplay_hint.h"
#include "game/paper/fitted_rows.h"
#include "game/paper/paper_widgets.h"
#include "game/results/certificate_zoom.h"
#include "game/suggestions/findings_builder.h"

namespace Vantor {

using namespace Engine;
namespace D = Desk;

namespace {

// The centred lines under the title keep clear of the portrait on the left and the seal on the right.
constexpr float kBesideArt = CERTIFICATE_PAGE.x - CERTIFICATE_SEAL_ZONE.x + 16;

// Returns its argument, so a text can be created, centred and kept in one expression.
Text* Centered(Text* text) {
  text->alignment = TextAlign::Center;
  text->verticalAlignment = VerticalAlign::Middle;
  return text;
}

// A small-caps style label above a value; returns the value's text.
Text* Field(Object* parent, const std::string& name, const std::string& labelKey, Rect area, float valueSize = 36) {
  // Bands counted from the top of the area: label 0 to 32, rule 36 to 38, value from 44 to the
  // bottom. The footer's fields are 100 high, which leaves 56 for the value.
  Object* field = Object::Create(name, parent);
  Paper::PlaceAt(field, area);
  Text* label = Paper::Localized(field, "Label", labelKey, D::kSmall, D::kSlate);
  label->bold = true;
  label->wrap = false;
  label->minFontSize = 24;
  label->GetObject()->Transform().TopBand(0, 32);
  Image* rule = Widgets::Panel(field, "Rule", D::kBrass);
  rule->GetObject()->Transform().TopBand(36, 2);
  Text* value = Paper::Plain(field, "Value", "", valueSize, D::kInk, true);
  value->bold = true;
  value->wrap = false;
  value->minFontSize = 24;
  value->GetObject()->Transform().TopBand(44, area.height - 44);
  return value;
}

// Builds one hidden row and returns the component that holds the pieces to fill in. Only the
// height is set, as the rows are children of a StackLayout that lines them up.
CertificateContact* ContactRow(Object* parent, int index) {
  Object* row = Object::Create("Contact" + std::to_string(index + 1), parent);
  row->Transform().sizeDelta.y = 112;
  auto* contact = row->AddComponent<CertificateContact>();
  Text* name = Paper::Plain(row, "Name", "", 30, D::kInk, true);
  name->bold = true;
  name->wrap = false;
  name->minFontSize = 24;
  // The right inset of 150 keeps a long name clear of the star strip, which is 144 wide and shares
  // this top band.
  name->GetObject()->Transform().TopBand(0, 44, 0, 150);
  contact->contactName = name;
  Text* occupation = Paper::Localized(row, "Occupation", "", D::kSmall, D::kSlate);
  occupation->lineSpacing = 1.05f;
  occupation->minFontSize = 24;
  occupation->GetObject()->Transform().Stretch(0, 46, 0, 4);
  // The occupation is a localized text, so the row keeps its key component; the name is shown as
  // written, so there the Text itself is kept.
  contact->contactOccupationKey = Paper::KeyOf(occupation);
  Object* stars = Object::Create("Stars", row);
  // Anchor and pivot both sit at the top right corner, so the strip hangs inward from the row's
  // edge. Its 144 units hold three slots of 48, with no spacing between them.
  stars->Transform().Place({1, 0}, {144, 44});
  stars->Transform().pivot = {1, 0};
  auto* stack = stars->AddComponent<StackLayout>();
  stack->vertical = false;
  stack->spacing = 0;
  stack->stretchAcross = false;
  for (int s = 0; s < CERTIFICATE_STARS; ++s) {
    // An outline behind each star shows the ones not earned.
    Object* slot = Object::Create("Slot" + std::to_string(s + 1), stars);
    slot->Transform().sizeDelta = {48, 44};
    Paper::Star(slot, "Empty", 38, false);  // shows the stars not earned
    // Added from left to right, so entry 0 is the leftmost star. The empty outlines are not handed
    // out, because they stay visible whether or not the star is lit.
    contact->contactInsightsCollectedStars.emplace_back(Paper::Star(slot, "Lit", 38, true));
  }
  // Starts hidden; whatever fills the row also has to switch it on.
  row->SetActive(false);
  return contact;
}

void BuildPage(Object* page, CertificateUI* ui) {
  auto* background = page->AddComponent<Image>();
  background->color = D::kPaper;
  Image* outer = Widgets::Panel(page, "Border", {0, 0, 0, 0}, 4);
  outer->GetObject()->Transform().Stretch(36, 36, 36, 36);
  outer->outlineColor = D::kNavy;
  outer->outlineWidth = 10;
  Image* inner = Widgets::Panel(page, "InnerBorder", {0, 0, 0, 0}, 2);
  inner->GetObject()->Transform().Stretch(60, 60, 60, 60);
  inner->outlineColor = D::kBrass;
  inner->outlineWidth = 3;

  Text* office = Centered(Paper::Localized(page, "Office", "UI/Decision/Certificate/Office", 28, D::kSlate));
  office->bold = true;
  office->GetObject()->Transform().TopBand(84, 36, 120, 120);
  Text* title = Centered(Paper::Localized(page, "Title", "UI/Decision/Certificate/Title", 68, D::kNavy, true));
  title->bold = true;
  title->wrap = false;
  title->minFontSize = 48;
  title->GetObject()->Transform().TopBand(124, 84, 120, 120);
  Image* rule = Widgets::Panel(page, "TitleRule", D::kBrass);
  rule->GetObject()->Transform().Place({0.5f, 0}, {640, 3}, {0, 218});
  rule->GetObject()->Transform().pivot = {0.5f, 0};

  Centered(Paper::Localized(page, "Presented", "UI/Decision/Certificate/Presented", D::kBody, D::kSlate, true))
      ->GetObject()->Transform().TopBand(226, 40, kBesideArt, kBesideArt);
  Text* player = Centered(Paper::Plain(page, "PlayerName", "", 52, D::kInk, true));
  player->bold = true;
  player->wrap = false;
  player->minFontSize = 36;
  player->GetObject()->Transform().TopBand(268, 74, kBesideArt, kBesideArt);
  player->GetObject()->SetActive(false);
  ui->playerName = player;
  Text* anonymous = Centered(Paper::Localized(page, "Adviser", "UI/Decision/Certificate/Adviser", 52, D::kInk, true));
  anonymous->bold = true;
  anonymous->wrap = false;
  anonymous->minFontSize = 36;
  anonymous->GetObject()->Transform().TopBand(268, 74, kBesideArt, kBesideArt);
  ui->anonymousName = anonymous->GetObject();

  Centered(Paper::Localized(page, "Advised", "UI/Decision/Certificate/Advised", D::kBody, D::kSlate, true))
      ->GetObject()->Transform().TopBand(344, 40, kBesideArt, kBesideArt);
  Text* president = Centered(Paper::Plain(page, "President", "", 44, D::kNavy, true));
  president->bold = true;
  president->wrap = false;
  president->GetObject()->Transform().TopBand(386, 62, kBesideArt, kBesideArt);
  ui->presidentName = president;
  Text* challenge = Centered(Paper::Localized(page, "Challenge", "", 36, D::kInk, true));
  challenge->wrap = false;
  challenge->minFontSize = 26;
  challenge->GetObject()->Transform().TopBand(448, 48, kBesideArt, kBesideArt);
  ui->challengeTitleKey = Paper::KeyOf(challenge);

  // The recommendation on a manila slip.
  Image* slip = Paper::Sheet(page, "Recommendation", D::kManila);
  Paper::PlaceAt(slip->GetObject(), {160, 500, 1600, 96});
  Text* slipLabel = Paper::Localized(slip->GetObject(), "Label", "UI/Decision/Certificate/Recommendation", D::kSmall, D::kOxblood);
  slipLabel->bold = true;
  slipLabel->wrap = false;
  slipLabel->GetObject()->Transform().TopBand(12, 32, 28, 28);
  Text* suggestion = Paper::Localized(slip->GetObject(), "Suggestion", "", D::kBody, D::kInk, true);
  suggestion->minFontSize = 24;
  suggestion->GetObject()->Transform().Stretch(28, 48, 28, 8);
  ui->selectedSuggestionTitleKey = Paper::KeyOf(suggestion);

  // Contacts on the left, supporting findings on the right.
  Object* contacts = Object::Create("Contacts", page);
  Paper::PlaceAt(contacts, {160, CERTIFICATE_FINDINGS_AREA.y, 440, CERTIFICATE_FINDINGS_AREA.height});
  Text* contactsHeader = Paper::Localized(contacts, "Header", "UI/Decision/Certificate/Contacts", 28, D::kNavy, true);
  contactsHeader->bold = true;
  contactsHeader->wrap = false;
  contactsHeader->GetObject()->Transform().TopBand(0, 40);
  Object* contactRows = Object::Create("Rows", contacts);
  contactRows->Transform().Stretch(0, 52, 0, 0);
  contactRows->AddComponent<StackLayout>()->spacing = 6;
  // Each contact takes the height of the name and the occupation under it.
  auto* contactHeights = contactRows->AddComponent<Paper::FittedRows>();
  contactHeights->maxSize = contactHeights->minSize = D::kSmall;
  for (int i = 0; i < CERTIFICATE_CONTACT_ROWS; ++i) {
    CertificateContact* contact = ContactRow(contactRows, i);
    Text* occupation = contact->contactOccupationKey->GetTextComponent();
    contactHeights->Add(contact->GetObject(), occupation, 0, (46 + 4) / 2.0f, 96);
    ui->intervieweeContacts.emplace_back(contact);
  }

  // The findings on the recommendation, under "For" and "Against", clear of the seal's corner.
  Object* thoughts = Object::Create("Findings", page);
  Paper::PlaceAt(thoughts, CERTIFICATE_FINDINGS_AREA);
  Text* thoughtsHeader = Paper::Localized(thoughts, "Header", "UI/Decision/Certificate/Findings", 28, D::kNavy, true);
  thoughtsHeader->bold = true;
  thoughtsHeader->wrap = false;
  thoughtsHeader->minFontSize = D::kSmall;
  thoughtsHeader->GetObject()->Transform().TopBand(0, 40, 0, 80);
  Text* count = Paper::Plain(thoughts, "Count", "", 28, D::kOxblood, true);
  count->bold = true;
  count->alignment = TextAlign::Right;
  count->GetObject()->Transform().Place({1, 0}, {80, 40});
  count->GetObject()->Transform().pivot = {1, 0};
  ui->suggestionInsightsCollectedScoreText = count;
  Object* thoughtRows = Object::Create("Rows", thoughts);
  thoughtRows->Transform().Stretch(0, 44, 0, 0);
  FindingsListOptions options;
  options.groupBySide = true;
  options.showTitle = false;
  options.headerKey.clear();
  options.noFindingsKey = "UI/Decision/Certificate/NoFindings";
  options.textSize = 28;
  options.draggable = false;  // a drag moves the page up close
  ui->suggestionInsights = BuildFindingsList(thoughtRows, "List", options);

  // The footer: date, play time, score, findings.
  Image* footerRule = Widgets::Panel(page, "FooterRule", D::kNavy);
  Paper::PlaceAt(footerRule->GetObject(), {160, 1192, 1600, 2});
  ui->dateField = Field(page, "Date", "UI/Decision/Certificate/Date", {160, 1204, 320, 86});
  ui->playtimeField = Field(page, "PlayTime", "UI/Decision/Certificate/PlayTime", {504, 1204, 320, 86});
  ui->impactScoreField = Field(page, "Score", "UI/Decision/Certificate/Score", {848, 1204, 320, 86});
  ui->insightsCollectedText = Field(page, "Discovered", "UI/Decision/Certificate/Discovered", {1192, 1204, 340, 86});
  Object* seal = Paper::Seal(page, "Seal", 190);
  RectTransform& sealAt = seal->Transform();
  sealAt.anchorMin = sealAt.anchorMax = sealAt.pivot = {0, 0};
  sealAt.anchoredPosition = {CERTIFICATE_SEAL_ZONE.x + 15, CERTIFICATE_SEAL_ZONE.y + 10};
  // The president's framed portrait and the seal on either side of the heading.
  Object* portrait = Object::Create("Portrait", page);
  Paper::PlaceAt(portrait, {150, 240, 200, 240});
  ui->presidentPortraitMount = portrait;
}

// The prompt shown when the certificate opens: save it as a picture, or close it.
UniversalConfirmation* BuildPrompt(Object* parent) {
  Object* dialog = Object::Create("Prompt", parent);
  // Inactive from the start, so building the screen does not bring the prompt up with it.
  dialog->SetActive(false);
  dialog->Transform().Stretch();
  dialog->AddComponent<ModalScope>();
  // Made before the card, so that it dims what is behind the prompt and not the card itself.
  Widgets::Panel(dialog, "Dim", Color::Hex(0x000000, 0.45f));
  Image* card = Paper::Sheet(dialog, "Card");
  card->GetObject()->Transform().Place({0.5f, 0.5f}, {860, 420});
  Text* content = Centered(Paper::Localized(card->GetObject(), "Content", "", D::kDialogue, D::kInk, true));
  // The bottom inset of 150 keeps the message off the buttons and leaves it 420 - 40 - 150 = 230
  // units.
  content->GetObject()->Transform().Stretch(48, 40, 48, 150);
  Button* confirm = Paper::MakeButton(card->GetObject(), "Confirm", "UI/Decision/Certificate/SavePicture",
                                      Paper::ButtonLook::Primary, {360, D::kTouch});
  // The two buttons mirror each other: centres 195 from the middle and 360 wide, so the gap is 30
  // and the outer edges lie at 375 of the card's half width of 430. The -40 lifts them off the
  // bottom edge.
  confirm->GetObject()->Transform().Place({0.5f, 1}, {360, D::kTouch}, {-195, -40});
  confirm->GetObject()->Transform().pivot = {0.5f, 1};
  Button* cancel = Paper::MakeButton(card->GetObject(), "Cancel", "UI/Decision/Certificate/NotNow",
                                     Paper::ButtonLook::Secondary, {360, D::kTouch});
  cancel->GetObject()->Transform().Place({0.5f, 1}, {360, D::kTouch}, {195, -40});
  cancel->GetObject()->Transform().pivot = {0.5f, 1};
  // The autoplay run saves the picture too: the prompt still covers the certificate, so its answer
  // belongs to the stage before; the certificate counts as shown once the prompt is gone.
  confirm->GetObject()->AddComponent<AutoplayHint>(AutoplayStage::Results, AutoplayAction::Accept);
  auto* prompt = dialog->AddComponent<UniversalConfirmation>();
  prompt->confirmButton = confirm;
  prompt->cancelButton = cancel;
  // The scope closes through the cancel button, not through the one that saves. This has to wait
  // until that button exists.
  dialog->GetComponent<ModalScope>()->CloseWith(cancel);
  // Message and button labels are passed on as key components, so the wording can be changed each
  // time the prompt is opened.
  prompt->content = Paper::KeyOf(content);
  prompt->confirmText = Paper::KeyOf(Widgets::LabelOf(confirm->GetObject()));
  prompt->cancelText = Paper::KeyOf(Widgets::LabelOf(cancel->GetObject()));
  return prompt;
}

}  // namespace

CertificateUI* BuildCertificateScreen(Scene& scene) {
  Object* root = scene.CreateRoot("Certificate");
  root->AddComponent<Canvas>()->sortOrder = 40;
  auto* ui = root->AddComponent<CertificateUI>();
  Widgets::Panel(root, "Backdrop", D::kDeskDark);

  Object* page = Object::Create("Page", root);
  page->AddComponent<Canvas>();  // a capture of the page fills the picture
  BuildPage(page, ui);
  ui->certificateCanvas = page;

  Object* buttons = Object::Create("Buttons", root);
  auto* row = buttons->AddComponent<StackLayout>();
  row->spacing = 24;
  Button* save = Paper::MakeButton(buttons, "Save", "UI/Decision/Certificate/SavePicture", Paper::ButtonLook::Primary, {420, D::kTouch});
  Button* back = Paper::MakeButton(buttons, "Back", "UI/Decision/Certificate/Back", Paper::ButtonLook::Secondary, {420, D::kTouch});
  save->GetObject()->AddComponent<AutoplayHint>(AutoplayStage::Certificate, AutoplayAction::Accept);
  back->GetObject()->AddComponent<AutoplayHint>(AutoplayStage::Certificate, AutoplayAction::Finish);
  ui->printButton = save;
  ui->backButton = back;

  Text* notice = Centered(Paper::Plain(root, "SavedNotice", "", D::kSmall, D::kPaper));
  notice->GetObject()->SetActive(false);
  ui->savedNotice = notice;

  // Up close on a tap: the page at full size over the whole screen, moved by dragging.
  auto* zoom = page->AddComponent<CertificateZoom>();
  Text* zoomHint = Centered(Paper::Localized(root, "ZoomHint", "UI/Decision/Certificate/ZoomHint", D::kSmall, D::kPaper));

  // The page scaled to the screen, the buttons under it (stacked in portrait, where the three are
  // centred on the tall screen); laid out again whenever the window changes size or turns.
  Weak<Object> weakPage = page, weakButtons = buttons;
  Weak<Text> weakNotice = notice, weakHint = zoomHint;
  Weak<CertificateZoom> weakZoom = zoom;
  auto* layout = root->AddComponent<CanvasLayout>();
  layout->SetLayout([weakPage, weakButtons, weakNotice, weakHint, weakZoom](Vec2 canvas) {
    Object* page = weakPage.Get();
    Object* buttons = weakButtons.Get();
    Text* notice = weakNotice.Get();
    Text* hint = weakHint.Get();
    CertificateZoom* zoom = weakZoom.Get();
    if (!page || !buttons || !notice || !hint || !zoom) return;
    bool portrait = canvas.y > canvas.x;
    float margin = portrait ? D::kMarginPortrait : 40;
    float buttonsBand = portrait ? 360 : 24 + D::kTouch + 8 + 44;
    float scale =
        std::min((canvas.x - 2 * margin) / CERTIFICATE_PAGE.x, (canvas.y - 2 * margin - buttonsBand) / CERTIFICATE_PAGE.y);
    bool closeUp = zoom->Zoomed();
    buttons->SetActive(!closeUp);
    hint->GetObject()->SetActive(!closeUp);
    if (closeUp) {
      float near = std::max(scale, zoom->closeUpScale);
      Vec2 centre = zoom->CloseUpCentre(canvas, CERTIFICATE_PAGE * near);
      page->Transform().Place({0, 0}, CERTIFICATE_PAGE, {centre.x, centre.y});
      page->Transform().pivot = {0.5f, 0.5f};
      page->Transform().localScale = {near, near};
      notice->GetObject()->SetActive(false);
      return;
    }
    float pageTop = portrait ? std::max(margin, (canvas.y - CERTIFICATE_PAGE.y * scale - 24 - 200 - 96) / 2) : margin;
    page->Transform().Place({0.5f, 0}, CERTIFICATE_PAGE, {0, pageTop});
    page->Transform().pivot = {0.5f, 0};
    page->Transform().localScale = {scale, scale};
    float pageBottom = pageTop + CERTIFICATE_PAGE.y * scale;
    buttons->Transform().Place({0.5f, 0}, {portrait ? 420.f : 864.f, portrait ? 200.f : D::kTouch}, {0, pageBottom + 24});
    buttons->Transform().pivot = {0.5f, 0};
    for (Object* button : buttons->Children()) button->Transform().Place({0.5f, 0.5f}, {420, D::kTouch});
    auto* row = buttons->GetComponent<StackLayout>();
    row->vertical = portrait;
    row->stretchAcross = portrait;
    row->Arrange();
    if (portrait) {
      hint->alignment = notice->alignment = TextAlign::Center;
      notice->GetObject()->Transform().TopBand(pageBottom + 236, 72, margin, margin);
      hint->GetObject()->Transform().TopBand(std::max(0.0f, pageTop - 24 - 72), 72, margin, margin);
    } else {  // one line under the buttons: the hint on the left half, the notice on the right
      float line = pageBottom + 24 + D::kTouch + 8;
      hint->alignment = TextAlign::Right;
      hint->GetObject()->Transform().TopBand(line, 44, margin, canvas.x / 2 + 24);
      notice->alignment = TextAlign::Left;
      notice->GetObject()->Transform().TopBand(line, 44, canvas.x / 2 + 24, margin);
    }
  });
  Weak<CanvasLayout> weakLayout = layout;
  zoom->onChanged = [weakLayout] {
    if (CanvasLayout* l = weakLayout.Get()) l->Relayout();
  };

  Object* cameraObject = Object::Create("ScreenshotCamera", root);
  auto* camera = cameraObject->AddComponent<ScreenshotCamera>();
  camera->width = CERTIFICATE_CAPTURE_WIDTH;
  camera->height = CERTIFICATE_CAPTURE_HEIGHT;
  ui->screenshotCam = camera;
  ui->takeaScreenshotPopup = BuildPrompt(root);
  return ui;
}

}  // namespace Vantor
