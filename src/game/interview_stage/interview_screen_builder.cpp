#include "game/interview_stage/interview_screen_builder.h"

#include <algorithm>
#include <filesystem>

#include "content/content_lookup.h"
#include "content/runtime_challenge.h"
#include "engine/anim/animator.h"
#include "engine/anim/timeline.h"
#include "engine/anim/timeline_label.h"
#include "engine/audio/audio_source.h"
#include "engine/ui/accessibility.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/canvas_layout.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/widgets.h"
#include "game/contracts/autoplay_hint.h"
#include "game/contracts/screen_registry.h"
#include "game/interview/vantor_interview_controller.h"
#include "game/interview_stage/aha_award_manager.h"
#include "game/interview_stage/award_popup_builder.h"
#include "game/interview_stage/character_canvas_controller.h"
#include "game/interview_stage/english_text.h"
#include "game/interview_stage/interview_buttons.h"
#include "game/interview_stage/interview_screen.h"
#include "game/interview_stage/nameplate.h"
#include "game/interview_stage/stage_prefabs.h"
#include "game/interview_stage/stage_sounds.h"
#include "game/interview_stage/tap_relay.h"
#include "game/paper/fit_height_to_text.h"
#include "game/paper/paper_widgets.h"
#include "text_audio/glossary/glossed_text.h"
#include "text_audio/vo_widget.h"

namespace Vantor {

namespace {

using namespace Engine;

// Where the desk's top edge lies in a president's interview room picture, as a share of its height.
inline constexpr float kSettingDeskTop = 930.0f / 1080.0f;

// Where the parts of the screen go, in canvas units.
struct Layout {
  Rect banner, altLocation, character, desk, notepad, reply, options;
  Rect setting;  // the president's interview room (a 16:9 picture)
  float slotHeight = 0, slotGap = 12;
};

Layout LayoutFor(Vec2 canvas) {
  Layout l;
  if (canvas.y > canvas.x) {  // portrait
    float m = Desk::kMarginPortrait, w = canvas.x - 2 * m;
    l.banner = {m, 48, w, 150};
    l.altLocation = {m, 212, w, 56};
    l.character = {canvas.x / 2 - 280, 290, 560, 672};
    l.desk = {0, 960, canvas.x, 200};
    l.notepad = {m, 990, w, 150};
    l.slotHeight = 110;
    float optionsHeight = 3 * l.slotHeight + 2 * l.slotGap;
    l.options = {m, canvas.y - m - optionsHeight, w, optionsHeight};
    l.reply = {m, 1164, w, l.options.y - 24 - 1164};
    float h = 1160;  // wider than the screen: the sides are cut
    l.setting = {(canvas.x - h * 16 / 9) / 2, l.desk.y - h * kSettingDeskTop, h * 16 / 9, h};
  } else {
    float m = Desk::kMarginLandscape, left = 640;
    float rx = m + left + 48, right = canvas.x - m - rx;
    l.banner = {m, 48, left, 150};
    l.altLocation = {m, 212, left, 56};
    l.character = {m + 40, 300, left - 80, (left - 80) * 1.2f};
    l.desk = {0, canvas.y - 120, canvas.x, 120};
    l.notepad = {rx, 48, right, 150};
    l.slotHeight = 128;
    float optionsHeight = 3 * l.slotHeight + 2 * l.slotGap;
    l.options = {rx, canvas.y - m - optionsHeight, right, optionsHeight};
    l.reply = {rx, 222, right, l.options.y - 24 - 222};
    float w = std::max(canvas.x, canvas.y * 16 / 9);  // the whole screen, its desk along the bottom
    l.setting = {(canvas.x - w) / 2, canvas.y - w * 9 / 16, w, w * 9 / 16};
  }
  return l;
}

// Decoration must not swallow taps meant for what lies behind it, so raycastTarget is turned off
// here. Callers that need a surface to catch taps turn it back on afterwards.
Image* Fill(Object* parent, const std::string& name, Color color, float radius = 0) {
  Image* image = Widgets::Panel(parent, name, color, radius);
  image->raycastTarget = false;
  return image;
}

// A picture of assets/images/<file>, stretched over its object.
Object* Picture(Object* parent, const std::string& name, const std::string& file) {
  Object* o = Object::Create(name, parent);
  o->Transform().Stretch();
  auto* image = o->AddComponent<Image>();
  image->SetPicture(file);
  image->raycastTarget = false;
  return o;
}

// The layers (back to front) of the active president's interview room; empty when it has none.
std::vector<std::string> PresidentsInterviewRoom() {
  RuntimeChallenge* challenge = ContentLookup::ActiveChallenge();
  PresidentData* president = challenge ? challenge->President() : nullptr;
  if (!president) return {};
  const auto& rooms = StagePrefabs().rooms;
  auto it = rooms.find(president->interviewSetting);
  return it == rooms.end() ? std::vector<std::string>{} : it->second;
}

inline constexpr Color kWall = Color::Hex(0xE6D9C2);
inline constexpr float kShadow = 8;  // the sheets' shadows: a frame draws each one's rings

// The room behind the contact: wall, wainscot and a window with the sky.
struct Room {
  // The tap relay for skipping goes on root, while window is returned separately because the
  // layout callback moves it on its own.
  Object* root;
  Object* window;
};

Room BuildRoom(Object* parent) {
  // Opaque, so the game scene beneath never shows; the wall and the wainscot below it meet without
  // overlapping, so each pixel is filled once.
  Object* o = Object::Create("Backdrop", parent);
  o->Transform().Stretch();
  Image* wall = Fill(o, "Wall", kWall);
  wall->raycastTarget = true;  // a tap on the room skips the presentation
  // Anchors are fractions of the parent measured from the top, so the wall covers the upper 74
  // percent and the wainscot the rest. The same 0.74 recurs in the wainscot and the rail; change
  // them together or a gap or overlap appears.
  wall->GetObject()->Transform().anchorMax = {1, 0.74f};
  Image* wainscot = Fill(o, "Wainscot", Color::Hex(0xCDB892));
  wainscot->raycastTarget = true;
  wainscot->GetObject()->Transform().anchorMin = {0, 0.74f};
  Fill(o, "Rail", Color::Hex(0xA88C62))->GetObject()->Transform().TopBand(0, 10);
  // Both anchors move to 0.74 after TopBand has set the band up, which hangs the 10-unit rail from
  // the seam instead of from the top of the room.
  o->Find("Rail")->Transform().anchorMin = {0, 0.74f};
  o->Find("Rail")->Transform().anchorMax = {1, 0.74f};
  // No position is set here; the layout callback places the window for the current orientation.
  Image* window = Fill(o, "Window", Color::Hex(0x9DB7CF), 4);
  Object* w = window->GetObject();
  w->AddComponent<RectMask>();
  Fill(w, "Glow", Color::Hex(0xC9D8E4))->GetObject()->Transform().anchorMin = {0, 0.55f};
  // The bars are 4000 long so that they span the window at either layout size; the RectMask on the
  // window cuts off the excess.
  Fill(w, "MullionV", Color::Hex(0xF3EBDD))->GetObject()->Transform().Place({0.5f, 0.5f}, {14, 4000});
  Fill(w, "MullionH", Color::Hex(0xF3EBDD))->GetObject()->Transform().Place({0.5f, 0.45f}, {4000, 14});
  // The fill is fully transparent, so just the 16-unit outline shows. It is created last to lie
  // over the glow and the ends of the bars.
  Image* frame = Fill(w, "Frame", {0, 0, 0, 0}, 4);
  frame->outlineColor = Color::Hex(0xF3EBDD);
  frame->outlineWidth = 16;
  return {o, w};
}

// A choice slot: "MoveContainer/FadeContainer" holding the choice button and the award button.
Object* BuildSlot(Object* options, int index) {
  // Names count from one while index counts from zero: index 0 gives "Option1" and the digit 1.
  Object* slot = Object::Create("Option" + std::to_string(index + 1), options);
  slot->AddComponent<CanvasGroup>();
  Object* move = Object::Create("MoveContainer", slot);
  move->Transform().Stretch();
  Object* fade = Object::Create("FadeContainer", move);
  fade->Transform().Stretch();
  // This group is separate from the one on the slot itself, so the slot and its contents can be
  // faded without overwriting each other's opacity.
  fade->AddComponent<CanvasGroup>();

  // The choice: an index card with the slot's number and the line.
  Image* card = Widgets::Panel(fade, "Choice", Desk::kPaper, 10);
  card->shadowColor = Desk::kShadow;
  card->shadowSize = 6;
  card->outlineColor = Color::Hex(0xD9CBB0);
  card->outlineWidth = 2;
  Object* c = card->GetObject();
  Image* tab = Fill(c, "Number", Desk::kNavy, 28);
  // A 56-unit square with a corner radius of 28 makes a disc. It spans 24 to 80 from the card's
  // left edge, leaving 20 units before the label's inset of 100.
  tab->GetObject()->Transform().Place({0, 0.5f}, {56, 56}, {24, 0});
  tab->GetObject()->Transform().pivot = {0, 0.5f};
  tab->GetObject()->AddComponent<Accessible>()->hidden = true;  // the control is named by its line
  Text* number = Paper::Plain(tab->GetObject(), "Digit", std::to_string(index + 1), Desk::kBody, Desk::kPaper);
  number->bold = true;
  number->alignment = TextAlign::Center;
  number->verticalAlignment = VerticalAlign::Middle;
  Text* line = Paper::Localized(c, "Label", "", Desk::kBody, Desk::kInk);
  line->verticalAlignment = VerticalAlign::Middle;
  line->minFontSize = Desk::kSmall;
  line->lineSpacing = 1.15f;
  // The right inset of 72 matches the space the tick takes, 56 wide plus its 16-unit margin, so a
  // long line never runs under the tick.
  line->GetObject()->Transform().Stretch(100, 8, 72, 8);
  Text* tick = Paper::Plain(c, "Visited", "\u2713", 34, Desk::kSlate);
  tick->alignment = TextAlign::Center;
  tick->verticalAlignment = VerticalAlign::Middle;
  tick->GetObject()->Transform().Place({1, 0.5f}, {56, 56}, {-16, 0});
  tick->GetObject()->Transform().pivot = {1, 0.5f};
  // Hidden at the start; the action button holds this object as visitedMark.
  tick->GetObject()->SetActive(false);
  auto* button = c->AddComponent<Button>();
  button->targetGraphic = card;
  button->focusRingColor = Desk::kBrass;
  button->colors.disabled = {1, 1, 1, 1};  // a visited line keeps its dimmed colours, not a grey veil
  auto* action = c->AddComponent<VantorInterviewActionButton>();
  action->button = button;
  action->localizedText = line->GetObject()->GetComponent<Brindle::LocalizedText>();
  // content and text both point at the same label, and background is also the button's target
  // graphic, so a colour set through one of them shows in the other.
  action->content = line;
  action->background = card;
  action->text = line;
  action->visitedMark = tick->GetObject();
  action->defaultBackgroundColor = Desk::kPaper;
  action->defaultTextColor = Desk::kInk;
  action->dimmedBackgroundColor = Color::Hex(0xE4DED3);
  action->dimmedTextColor = Desk::kSlate;
  c->AddComponent<AutoplayHint>(AutoplayStage::Interview, AutoplayAction::Option);

  // The award: a brass-edged card that opens the finding.
  Image* award = Widgets::Panel(fade, "Award", Desk::kNavy, 10);
  award->shadowColor = Desk::kShadow;
  award->shadowSize = 8;
  award->outlineColor = Desk::kBrass;
  award->outlineWidth = 4;
  // The award shares the FadeContainer with the choice and is created after it, so it lies on top
  // when both are active. Both are left active here.
  Object* a = award->GetObject();
  Object* seal = Paper::Seal(a, "Seal", 72);
  seal->Transform().Place({0, 0.5f}, {72, 72}, {20, 0});
  seal->Transform().pivot = {0, 0.5f};
  Text* awardText = Paper::Localized(a, "Label", VantorInterviewUI::kAwardLabelKey, Desk::kBody + 2, Desk::kPaper);
  awardText->bold = true;
  awardText->verticalAlignment = VerticalAlign::Middle;
  awardText->minFontSize = Desk::kSmall;
  // The seal ends at 20 + 72 = 92, so the label's left inset of 116 keeps 24 units clear.
  awardText->GetObject()->Transform().Stretch(116, 8, 24, 8);
  auto* awardButton = a->AddComponent<Button>();
  awardButton->targetGraphic = award;
  awardButton->focusRingColor = Desk::kBrass;
  auto* acquisition = a->AddComponent<VantorInterviewAcquisitionButton>();
  acquisition->button = awardButton;
  acquisition->localizedText = awardText->GetObject()->GetComponent<Brindle::LocalizedText>();
  acquisition->content = awardText;
  a->AddComponent<AutoplayHint>(AutoplayStage::Interview, AutoplayAction::Award);
  return slot;
}

// A name card: the name in serif, the occupation and, below, the location.
Nameplate* BuildNameplate(Object* parent, const std::string& name, bool withLocation) {
  // Used for three plates: the tap plate and the opening banner with a location, and the top
  // banner without one.
  Image* card = Paper::Sheet(parent, name, Desk::kManila);
  card->shadowSize = kShadow;
  Object* o = card->GetObject();
  Text* who = Paper::Plain(o, "Name", "", 40, Desk::kInk, true);
  who->bold = true;
  who->wrap = false;
  who->minFontSize = Desk::kSmall;
  who->GetObject()->Transform().TopBand(12, 58, 28, 28);
  Text* job = Paper::Localized(o, "Occupation", "", 26, Desk::kInk);
  job->minFontSize = Desk::kSmall;
  // With a location the occupation ends at 70 + 64 = 134, just above the location line at 138.
  // Without one it may run to 142, which still fits the banner's height of 150.
  job->GetObject()->Transform().TopBand(70, withLocation ? 64 : 72, 28, 28);
  auto* plate = o->AddComponent<Nameplate>();
  plate->characterName = who;
  plate->occupation = job->GetObject()->GetComponent<Brindle::LocalizedText>();
  // Without a location, localizedLocation and location are not assigned here.
  if (withLocation) {
    Text* where = Paper::Localized(o, "Location", "", Desk::kSmall, Desk::kOxblood);
    where->bold = true;
    where->wrap = false;
    where->minFontSize = Desk::kSmall;
    where->GetObject()->Transform().TopBand(138, 34, 28, 28);
    plate->localizedLocation = where->GetObject()->GetComponent<Brindle::LocalizedText>();
    plate->location = where;
  }
  return plate;
}

// Gives the timeline an object of its own, so several can sit side by side under one host.
Timeline* AddTimeline(Object* host, const std::string& name, const std::string& file) {
  Object* o = Object::Create(name, host);
  o->Transform().Stretch();
  return o->AddComponent<Timeline>(std::filesystem::path(file));
}

}  // namespace

VantorInterviewController* BuildInterviewScreen(const ScreenContext& context) {
  Object* stage = Object::Create("InterviewStage", context.canvas);
  stage->Transform().Stretch();

  // ---- the screen (a UI root: the directory hides it until the controller opens it) ----
  Object* screenObject = Object::Create("Interview", stage);
  screenObject->Transform().Stretch();
  screenObject->SetActive(false);
  Room room = BuildRoom(screenObject);
  // The president's own interview room, where the art has one: its back wall behind the contact,
  // its desk in front; the drawn room stays under it for taps (and shows when there is no art).
  std::vector<std::string> settingLayers = PresidentsInterviewRoom();
  Object* settingBack = nullptr;
  if (!settingLayers.empty()) {
    room.window->SetActive(false);
    settingBack = Picture(room.root, "Setting", settingLayers.front());
  }

  Object* characterArea = Object::Create("Character", screenObject);
  Object* mount = Object::Create("Mount", characterArea);
  mount->Transform().Stretch();
  Image* hit = Fill(characterArea, "Hit", {0, 0, 0, 0});
  hit->raycastTarget = true;
  auto* characterTap = hit->GetObject()->AddComponent<TapRelay>();
  auto* characterName = hit->GetObject()->AddComponent<Accessible>();
  characterName->role = AccessibleRole::Button;
  characterName->labelKey = "UI/Interview/Character";
  Nameplate* tapPlate = BuildNameplate(characterArea, "Nameplate", true);
  Object* tapPlateObject = tapPlate->GetObject();
  tapPlateObject->Transform().Place({0.5f, 1}, {560, 190}, {0, -150});
  tapPlateObject->Transform().pivot = {0.5f, 1};
  // The plate's animator lives on the character area and moves "Nameplate" in and out.
  tapPlate->animator = characterArea->AddComponent<Animator>(std::filesystem::path("animators/interview_nameplate.json"));

  Image* desk = Fill(screenObject, "Desk", Desk::kDesk);
  Fill(desk->GetObject(), "Edge", Desk::kDeskDark)->GetObject()->Transform().TopBand(0, 14);
  Object* settingFront = nullptr;
  if (settingLayers.size() > 1) {
    settingFront = Object::Create("SettingFront", screenObject);
    for (size_t i = 1; i < settingLayers.size(); ++i) Picture(settingFront, "Layer" + std::to_string(i), settingLayers[i]);
  }

  // The interviewee banner and where they are.
  Object* bannerObject = Object::Create("Banner", screenObject);
  Nameplate* bannerPlate = BuildNameplate(bannerObject, "Card", false);
  auto* canvasController = bannerObject->AddComponent<CharacterCanvasController>();
  canvasController->intervieweeName = bannerPlate->characterName;
  canvasController->intervieweeOccupation = bannerPlate->occupation;
  Image* tag = Paper::Sheet(screenObject, "AltLocation", Desk::kPaper);
  tag->shadowSize = kShadow;
  tag->outlineColor = Desk::kOxblood;
  tag->outlineWidth = 3;
  Object* tagObject = tag->GetObject();
  Image* pin = Fill(tagObject, "Pin", Desk::kOxblood, 12);
  pin->GetObject()->Transform().Place({0, 0.5f}, {24, 24}, {20, 0});
  pin->GetObject()->Transform().pivot = {0, 0.5f};
  Text* place = Paper::Localized(tagObject, "Location", "", 26, Desk::kOxblood);
  place->bold = true;
  place->wrap = false;
  place->minFontSize = Desk::kSmall;
  place->verticalAlignment = VerticalAlign::Middle;
  place->GetObject()->Transform().Stretch(60, 0, 20, 0);
  canvasController->altLocationUI = tagObject;
  canvasController->locationKey = place->GetObject()->GetComponent<Brindle::LocalizedText>();
  tagObject->SetActive(false);

  // The reply on a sheet of paper, with the opening banner before the first reply.
  Image* replySheet = Paper::Sheet(screenObject, "Reply", Desk::kPaper);
  replySheet->shadowSize = kShadow;
  Object* reply = replySheet->GetObject();
  Text* quote = Paper::Plain(reply, "Quote", "\u201C", 84, Desk::kBrass, true);
  quote->wrap = false;
  quote->GetObject()->Transform().Place({0, 0}, {80, 120}, {16, 0});
  quote->GetObject()->Transform().pivot = {0, 0};
  Object* replyTextObject = Object::Create("Text", reply);
  replyTextObject->Transform().Stretch(76, 32, 40, 28);
  replyTextObject->SetActive(false);  // the voice widget and glossed text read their fields when it wakes
  auto* replyText = replyTextObject->AddComponent<Text>();
  replyText->fontSize = Desk::kDialogue;
  replyText->color = Desk::kInk;
  replyText->family = Paper::SerifFamily();
  replyText->lineSpacing = 1.3f;
  replyText->minFontSize = Desk::kSmall;
  replyText->verticalAlignment = VerticalAlign::Middle;
  replyText->raycastTarget = true;  // taps find the glossary links
  auto* replyKey = replyTextObject->AddComponent<Brindle::LocalizedText>();
  auto* glossed = replyTextObject->AddComponent<Brindle::GlossedText>();
  glossed->linkStyle = std::make_shared<Brindle::GlossedTextStyle>();
  glossed->linkStyle->SetColor(Desk::kNavy);
  glossed->linkStyle->tmpMarkupOpenTags = "<b>";
  glossed->linkStyle->tmpMarkupCloseTags = "</b>";
  auto* voice = replyTextObject->AddComponent<Tessary::VOWidget>(Tessary::VOWidget::EnableBehavior::None);
  voice->localizedText = replyKey;
  replyTextObject->SetActive(true);
  // The card takes the height of the reply (the layout gives it its most), with a tail toward the
  // contact: left of it in landscape, above it in portrait.
  auto* fit = reply->AddComponent<Paper::FitHeightToText>();
  fit->text = replyText;
  fit->around = 32 + 28;
  fit->minHeight = 220;
  Paper::AddSpeechTails(reply, false);
  Nameplate* openingBanner = BuildNameplate(reply, "OpeningBanner", true);
  openingBanner->GetObject()->Transform().Stretch(76, 40, 40, 40);
  openingBanner->GetObject()->GetComponent<Image>()->color = Desk::kPaper;
  openingBanner->GetObject()->GetComponent<Image>()->shadowSize = 0;

  // The three choice slots.
  Object* options = Object::Create("Options", screenObject);
  std::vector<Object*> slots;
  for (int i = 0; i < 3; ++i) slots.push_back(BuildSlot(options, i));

  // The notepad with one tracker per interview moment.
  Object* notepadHost = Object::Create("NotepadArea", screenObject);
  std::vector<AhaVisualTracker*> trackers = BuildNotepad(notepadHost);

  // The presentations, their labels and the sounds of the second and third choice.
  Object* timelines = Object::Create("Timelines", screenObject);
  timelines->Transform().Stretch();
  auto* observer = timelines->AddComponent<Brindle::TimelineLabel::TimelineLabelObserver>();
  auto* screen = screenObject->AddComponent<VantorInterviewUI>();
  screen->labelObserver = observer;
  screen->response = replyText;
  screen->localizedResponse = replyKey;
  screen->NPCVO = voice;
  screen->openingBanner = openingBanner;
  for (int i = 0; i < 3; ++i) {
    Object* speaker = Object::Create("OptionSound" + std::to_string(i + 1), timelines);
    auto* source = speaker->AddComponent<AudioSource>();
    source->outputGroup = "SFX";
    screen->timelineAudioSources.push_back(source);
  }
  for (Object* slot : slots) screen->optionContainers.push_back(slot);
  Timeline* intro = AddTimeline(timelines, "Intro", "timelines/interview_intro.json");
  Timeline* introTransition = AddTimeline(timelines, "IntroTransition", "timelines/interview_intro_transition.json");
  Timeline* transition = AddTimeline(timelines, "Transition", "timelines/interview_transition.json");
  Timeline* optionChange = AddTimeline(timelines, "OptionChange", "timelines/interview_option_change.json");
  screen->introTimeline = intro;
  screen->introTransitionTimeline = introTransition;
  screen->transitionTimeline = transition;
  screen->optionChangeTimeline = optionChange;
  for (Timeline* timeline : {intro, introTransition, transition, optionChange}) {
    timeline->SetTrackBinding("Labels", timelines);
    for (int i = 0; i < 3; ++i)
      timeline->SetTrackBinding("Option" + std::to_string(i + 1) + "Sound", timelines->Find("OptionSound" + std::to_string(i + 1)));
    screen->RebindChoices(timeline, slots[0]);
  }
  room.root->AddComponent<TapRelay>()->onTap.Subscribe([screen] { screen->SkipPresentation(); });  // taps bubble up
  Image* shield = Fill(screenObject, "SkipShield", {0, 0, 0, 0});
  shield->raycastTarget = true;
  shield->GetObject()->AddComponent<TapRelay>()->onTap.Subscribe([screen] { screen->SkipPresentation(); });
  shield->GetObject()->SetActive(false);
  screen->skipShield = shield->GetObject();

  // ---- the award pop-up, above the screen ----
  AhaAwardManager* award = BuildAwardPopup(stage);
  for (AhaVisualTracker* tracker : trackers) award->visualKeyFindings.push_back(tracker);

  // ---- the controller ----
  Object* controllerObject = Object::Create("InterviewController", stage);
  auto* controller = controllerObject->AddComponent<VantorInterviewController>();
  controller->interviewUI = screen;
  controller->vantorInterviewUI = screen;
  controller->characterMount = mount;
  controller->nameplate = tapPlate;
  controller->characterCanvasController = canvasController;
  controller->ahaAwardManager = award;
  controller->englishText = &ReferencerEnglishText::Shared();
  controller->soundEffects = &AudioManagerSoundEffects::Shared();
  Weak<VantorInterviewController> weakController = controller;
  // A tap on the character, or on its shown plate, flips the plate.
  for (TapRelay* tap : {characterTap, tapPlateObject->AddComponent<TapRelay>()})
    tap->onTap.Subscribe([weakController] {
      if (weakController) weakController->OnCharacterTapped();
    });

  // ---- layout, now and whenever the window turns ----
  Weak<Object> wSettingBack = settingBack, wSettingFront = settingFront;
  Weak<Object> wRoom = room.window, wCharacter = characterArea, wDesk = desk->GetObject(), wBanner = bannerObject,
               wTag = tagObject, wReply = reply, wOptions = options, wNotepad = notepadHost;
  std::vector<Weak<Object>> wSlots(slots.begin(), slots.end());
  stage->AddComponent<CanvasLayout>()->SetLayout([=](Vec2 canvas) {
    Layout l = LayoutFor(canvas);
    bool portrait = canvas.y > canvas.x;
    if (auto* o = wRoom.Get())
      Paper::PlaceAt(o, portrait ? Rect{canvas.x / 2 - 330, 300, 660, 560} : Rect{110, 250, 560, 520});
    if (auto* o = wCharacter.Get()) Paper::PlaceAt(o, l.character);
    if (auto* o = wDesk.Get()) Paper::PlaceAt(o, l.desk);
    for (auto& layer : {wSettingBack, wSettingFront})
      if (auto* o = layer.Get()) Paper::PlaceAt(o, l.setting);
    if (auto* o = wBanner.Get()) {
      Paper::PlaceAt(o, l.banner);
      if (Object* card = o->Find("Card")) card->Transform().Stretch();
    }
    if (auto* o = wTag.Get()) Paper::PlaceAt(o, l.altLocation);
    if (auto* o = wReply.Get()) {
      Paper::PlaceAt(o, l.reply);
      o->GetComponent<Paper::FitHeightToText>()->maxHeight = l.reply.height;
      // Toward the contact: beside the card in landscape; under the contact in portrait, where the
      // notepad lies between them and the tail shows from under it.
      if (portrait) Paper::ShowSpeechTail(o, true, l.character.Center().x - l.reply.x - 32, 22);
      else Paper::ShowSpeechTail(o, false, 60, 2);
    }
    if (auto* o = wNotepad.Get()) Paper::PlaceAt(o, l.notepad);
    if (auto* o = wOptions.Get()) Paper::PlaceAt(o, l.options);
    for (size_t i = 0; i < wSlots.size(); ++i)
      if (auto* o = wSlots[i].Get()) Paper::PlaceAt(o, {0, i * (l.slotHeight + l.slotGap), l.options.width, l.slotHeight});
  });
  return controller;
}

}  // namespace Vantor
