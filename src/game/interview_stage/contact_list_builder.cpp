#include "game/interview_stage/contact_list_builder.h"

#include <filesystem>

#include "engine/anim/animator.h"
#include "engine/ui/accessibility.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/canvas_layout.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/toggle.h"
#include "engine/ui/widgets.h"
#include "game/contracts/autoplay_hint.h"
#include "game/contracts/screen_registry.h"
#include "game/interview_stage/contact_list.h"
#include "game/interview_stage/interview_view.h"
#include "game/interview_stage/stage_prefabs.h"
#include "game/paper/paper_widgets.h"
#include "text_audio/vo_widget.h"

namespace Vantor {

namespace {

using namespace Engine;

// The layout counts on this number: four columns with three gaps in landscape, two rows of two in
// portrait.
constexpr int kCards = 4;

// A decorative panel that takes no pointer input, so clicks on a photo, stamp or pip do not stop
// there but can reach the card behind it.
Image* Fill(Object* parent, const std::string& name, Color color, float radius = 0) {
  Image* image = Widgets::Panel(parent, name, color, radius);
  image->raycastTarget = false;
  return image;
}

// The president's interview room from the picture prefabs, with the list on a desk blotter over
// it; the desk alone when the room has no pictures.
Object* DeskSetting(Object* mount, const std::string& settingName) {
  if (Object* room = BuildRoom(mount, settingName)) {
    Image* blotter = Fill(room, "Blotter", Color::Hex(0x1B2A41, 0.8f), 8);
    blotter->GetObject()->Transform().Stretch(16, 16, 16, 16);
    blotter->outlineColor = Color::Hex(0x5A3E2B);
    blotter->outlineWidth = 10;
    return room;
  }
  Image* desk = Fill(mount, "DeskSetting", Desk::kDesk);
  Object* o = desk->GetObject();
  Fill(o, "Grain", Color::Hex(0x6A4A33))->GetObject()->Transform().Stretch(0, 0, 0, 0);
  // Raising the upper anchor to half the height, after the stretch, leaves the grain on the lower
  // half of the desk.
  o->Find("Grain")->Transform().anchorMin = {0, 0.5f};
  Image* blotter = Fill(o, "Blotter", Color::Hex(0x2F4F46), 8);
  blotter->GetObject()->Transform().Stretch(40, 40, 40, 40);
  blotter->outlineColor = Color::Hex(0x5A3E2B);
  blotter->outlineWidth = 10;
  return o;
}

ContactListBullet* BuildCard(Object* parent, int index, ToggleGroup* group) {
  Image* card = Paper::Sheet(parent, "Card" + std::to_string(index + 1), Desk::kManila);
  card->raycastTarget = true;
  Object* o = card->GetObject();
  Text* name = Paper::Plain(o, "Name", "", 32, Desk::kInk, true);
  name->bold = true;
  name->wrap = false;
  name->alignment = TextAlign::Center;
  name->minFontSize = Desk::kSmall;
  Text* job = Paper::Localized(o, "Occupation", "", Desk::kSmall, Desk::kInk);
  job->alignment = TextAlign::Center;
  job->minFontSize = Desk::kSmall;
  Image* photo = Fill(o, "Photo", Color::Hex(0xC9D6E0), 6);
  photo->outlineColor = Desk::kPaper;
  photo->outlineWidth = 10;
  photo->GetObject()->AddComponent<RectMask>();
  Object* frame = Object::Create("Frame", photo->GetObject());
  frame->Transform().Stretch();
  Object* stamp = Paper::Stamp(o, "Stamp", "UI/Interview/ContactList/Interviewed", Desk::kOxblood);
  stamp->SetActive(false);
  Object* pips = Object::Create("Findings", o);
  std::vector<Image*> pipImages;
  for (int i = 0; i < 3; ++i) {
    Image* pip = Fill(pips, "Pip" + std::to_string(i + 1), Desk::kPaper, 14);
    pip->outlineColor = Desk::kBrass;
    pip->outlineWidth = 3;
    Paper::PlaceAt(pip->GetObject(), {i * 40.0f, 0, 28, 28});
    pipImages.push_back(pip);
  }
  Image* selected = Fill(o, "Selected", {0, 0, 0, 0}, 10);
  selected->outlineColor = Desk::kBrass;  // the chosen card wears the brass ring
  selected->outlineWidth = 8;
  selected->GetObject()->Transform().Stretch(-6, -6, -6, -6);
  Text* check = Paper::Plain(selected->GetObject(), "Check", "\u2713", 34, Desk::kPaper);
  check->bold = true;
  check->alignment = TextAlign::Center;
  check->verticalAlignment = VerticalAlign::Middle;
  Image* checkBack = Fill(selected->GetObject(), "CheckBack", Desk::kBrass, 24);
  checkBack->GetObject()->Transform().Place({1, 0}, {48, 48}, {-10, 10});
  checkBack->GetObject()->Transform().pivot = {1, 0};
  check->GetObject()->SetParent(checkBack->GetObject());
  check->GetObject()->Transform().Stretch();

  Object* voice = Object::Create("Voice", o);
  voice->SetActive(false);
  auto* voiceKey = voice->AddComponent<Brindle::LocalizedText>();
  voice->AddComponent<Text>()->raycastTarget = false;
  voice->Transform().sizeDelta = {0, 0};
  voice->AddComponent<Accessible>()->hidden = true;  // a voice line, not something on screen
  auto* widget = voice->AddComponent<Tessary::VOWidget>(Tessary::VOWidget::EnableBehavior::None);
  widget->localizedText = voiceKey;
  voice->SetActive(true);
  voice->GetComponent<Text>()->color = {0, 0, 0, 0};

  o->AddComponent<Accessible>()->nameFromAllTexts = true;  // read as its name and occupation
  auto* toggle = o->AddComponent<Toggle>();
  toggle->targetGraphic = card;
  toggle->graphic = selected;
  toggle->focusRingColor = Desk::kBrass;
  toggle->colors.disabled = {0.86f, 0.86f, 0.86f, 1};
  toggle->colors.selected = toggle->colors.normal;  // the ring shows the choice; only an interviewed card is greyed
  toggle->colors.highlighted = toggle->colors.normal;
  toggle->SetGroup(group);
  selected->GetObject()->SetActive(false);
  o->AddComponent<AutoplayHint>(AutoplayStage::ContactList, AutoplayAction::Select);

  o->SetActive(false);  // the card reads its wiring when it wakes
  auto* bullet = o->AddComponent<ContactListBullet>();
  bullet->animator = o->AddComponent<Animator>(std::filesystem::path("animators/interview_contact_card.json"));
  bullet->toggle = toggle;
  bullet->characterName = name;
  bullet->occupationTitle = job->GetObject()->GetComponent<Brindle::LocalizedText>();
  bullet->contactVO = widget;
  bullet->VOOccupationAndNameReference = voiceKey;
  bullet->thumbnailFrame = frame;
  for (Image* pip : pipImages) bullet->findingPips.push_back(pip);
  o->SetActive(true);
  // Choosing a card says who the contact is.
  Weak<Tessary::VOWidget> weakVoice = widget;
  toggle->onValueChanged.Subscribe([weakVoice](bool on) {
    if (on && weakVoice) weakVoice->Play();
  });
  return bullet;
}

// Places a card's parts for its size.
void LayoutCard(Object* card, Vec2 size) {
  float photo = std::min(size.x - 80, size.y * 0.5f);
  if (Object* o = card->Find("Photo")) Paper::PlaceAt(o, {(size.x - photo) / 2, 36, photo, photo});
  // The stamp lies across the bottom edge of the photo, clear of the face.
  if (Object* o = card->Find("Stamp")) Paper::PlaceAt(o, {28, 36 + photo - 44, size.x - 56, 56});
  float y = 36 + photo + 20;
  if (Object* o = card->Find("Name")) Paper::PlaceAt(o, {20, y, size.x - 40, 44});
  if (Object* o = card->Find("Occupation")) Paper::PlaceAt(o, {24, y + 48, size.x - 48, size.y - y - 48 - 60});
  if (Object* o = card->Find("Findings")) Paper::PlaceAt(o, {(size.x - 108) / 2, size.y - 48, 108, 28});
}

}  // namespace

VantorInterviewViewManager* BuildInterviewView(const ScreenContext& context) {
  Object* view = Object::Create("InterviewView", context.canvas);
  view->Transform().Stretch();
  Object* mount = Object::Create("Setting", view);
  mount->Transform().Stretch();
  Object* list = Object::Create("List", view);
  list->Transform().Stretch();
  list->AddComponent<CanvasGroup>();
  Text* heading = Paper::Localized(list, "Heading", "UI/Interview/ContactList/Title", 56, Desk::kPaper, true);
  heading->bold = true;
  heading->minFontSize = 40;
  Text* hint = Paper::Localized(list, "Hint", "UI/Interview/ContactList/Hint", Desk::kBody, Color::Hex(0xF3EBDD));
  hint->minFontSize = Desk::kSmall;
  Text* progress = Paper::Plain(list, "Progress", "", Desk::kBody, Desk::kManila);
  progress->bold = true;
  progress->alignment = TextAlign::Right;
  progress->wrap = false;
  Object* cards = Object::Create("Cards", list);
  auto* group = cards->AddComponent<ToggleGroup>();
  group->allowSwitchOff = true;
  auto* modifier = cards->AddComponent<ToggleGroupModifier>();
  modifier->toggleGroup = group;
  std::vector<ContactListBullet*> bullets;
  for (int i = 0; i < kCards; ++i) bullets.push_back(BuildCard(cards, i, group));
  Button* confirm = Paper::MakeButton(list, "Confirm", "UI/Interview/ContactList/Confirm", Paper::ButtonLook::Primary, {480, 96});
  auto* confirmHint = confirm->GetObject()->AddComponent<AutoplayHint>(AutoplayStage::ContactList, AutoplayAction::Confirm);
  confirmHint->last = true;
  confirm->interactable = false;

  view->SetActive(false);  // the view reads its wiring when it wakes
  auto* manager = list->AddComponent<ContactListManager>();
  manager->confirmButton = confirm;
  manager->toggleGroupModifier = modifier;
  for (auto* bullet : bullets) manager->contactListBullets.push_back(bullet);
  auto* viewManager = view->AddComponent<VantorInterviewViewManager>();
  viewManager->primaryAnimator = view->AddComponent<Animator>(std::filesystem::path("animators/interview_contact_list.json"));
  viewManager->contactListManager = manager;
  viewManager->interviewSettingsMount = mount;
  viewManager->progressText = progress;
  viewManager->fallbackSetting = DeskSetting;
  view->SetActive(true);

  Weak<Object> wHeading = heading->GetObject(), wHint = hint->GetObject(), wProgress = progress->GetObject(),
               wCards = cards, wConfirm = confirm->GetObject();
  view->AddComponent<CanvasLayout>()->SetLayout([=](Vec2 canvas) {
    bool portrait = canvas.y > canvas.x;
    float m = portrait ? Desk::kMarginPortrait : Desk::kMarginLandscape;
    float w = canvas.x - 2 * m;
    // The top right corner is the saving mark's.
    if (auto* o = wHeading.Get()) Paper::PlaceAt(o, {m, portrait ? 76.0f : 56.0f, portrait ? w : w - 360, portrait ? 124.0f : 72.0f});
    if (auto* o = wProgress.Get()) Paper::PlaceAt(o, portrait ? Rect{m, 204, w, 40} : Rect{canvas.x - m - 360, 86, 360, 44});
    if (auto* o = wHint.Get()) Paper::PlaceAt(o, {m, portrait ? 248.0f : 140.0f, w, portrait ? 80.0f : 44.0f});
    Vec2 cardSize = portrait ? Vec2{(w - 48) / 2, 600} : Vec2{(w - 3 * 32) / 4, 560};
    float top = portrait ? 360 : 224;
    if (auto* o = wCards.Get()) {
      Paper::PlaceAt(o, {m, top, w, portrait ? 2 * cardSize.y + 48 : cardSize.y});
      std::vector<Object*> children = o->Children();
      for (size_t i = 0; i < children.size(); ++i) {
        float x = portrait ? (i % 2) * (cardSize.x + 48) : i * (cardSize.x + 32);
        float y = portrait ? (i / 2) * (cardSize.y + 48) : 0;
        Paper::PlaceAt(children[i], {x, y, cardSize.x, cardSize.y});
        LayoutCard(children[i], cardSize);
      }
    }
    float confirmY = portrait ? top + 2 * cardSize.y + 48 + 64 : top + cardSize.y + 56;
    if (auto* o = wConfirm.Get()) Paper::PlaceAt(o, {(canvas.x - 480) / 2, confirmY, 480, 96});
  });
  return viewManager;
}

}  // namespace Vantor
