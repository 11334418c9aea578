/*
 * Builds two separate object trees in code: the notepad with its three trackers, and the award
 * pop-up with its card, texts, pips and proceed button. Each tracker and the pop-up get an
 * animator loaded from a JSON path, assigned directly to the component that drives it.
 * BuildNotepad hands back its trackers, while BuildAwardPopup returns a manager whose
 * visualKeyFindings is still empty, so the caller has to connect the two. Positions count from the
 * top left, with y growing downward.
 */
#include "game/interview_stage/award_popup_builder.h"

#include <filesystem>

#include "engine/anim/animator.h"
#include "engine/ui/canvas_layout.h"
#include "engine/ui/image.h"
#include "engine/ui/modal_scope.h"
#include "engine/ui/widgets.h"
#include "game/contracts/autoplay_hint.h"
#include "game/interview_stage/aha_award_manager.h"
#include "game/interview_stage/aha_visual_tracker.h"
#include "game/paper/paper_widgets.h"

namespace Vantor {

namespace {

using namespace Engine;

Image* Fill(Object* parent, const std::string& name, Color color, float radius = 0) {
  Image* image = Widgets::Panel(parent, name, color, radius);
  // Decoration must not catch clicks meant for what lies beneath; the dimmer uses Widgets::Panel
  // directly because it should.
  image->raycastTarget = false;
  return image;
}

Image* At(Object* parent, const std::string& name, Color color, Rect r, float radius = 0) {
  Image* image = Fill(parent, name, color, radius);
  Paper::PlaceAt(image->GetObject(), r);
  return image;
}

// A pencil lying along the line: eraser, ferrule, yellow body, sharpened wood and lead.
void DrawPencil(Object* writer) {
  // Rectangles are x, y, width, height. The body runs from 26 to 100, the wood to 116, and the
  // lead overlaps it from 114 to 121, within the 122 units of the pencil's width.
  At(writer, "Eraser", Color::Hex(0xE59A9A), {0, 6, 16, 20}, 4);
  At(writer, "Ferrule", Color::Hex(0xB9B4A8), {14, 6, 12, 20});
  At(writer, "Body", Color::Hex(0xE9B949), {26, 6, 74, 20});
  At(writer, "Stripe", Color::Hex(0xC99A2E), {26, 14, 74, 4});
  At(writer, "Wood", Color::Hex(0xE8CFA4), {100, 9, 16, 14}, 3);
  At(writer, "Lead", Desk::kInk, {114, 13, 7, 6}, 3);
}

AhaVisualTracker* BuildTracker(Object* parent, int index) {
  Object* cell = Object::Create("Tracker" + std::to_string(index + 1), parent);
  // Anchors split the parent into thirds, index 1 taking 1/3 to 2/3; the zero sizeDelta makes the
  // cell fill its share exactly.
  cell->Transform().anchorMin = {index / 3.0f, 0};
  cell->Transform().anchorMax = {(index + 1) / 3.0f, 1};
  cell->Transform().sizeDelta = {0, 0};
  Image* number = Fill(cell, "Number", Desk::kNavy, 22);
  number->GetObject()->Transform().Place({0, 0.5f}, {44, 44}, {8, 0});
  number->GetObject()->Transform().pivot = {0, 0.5f};
  Text* digit = Paper::Plain(number->GetObject(), "Digit", std::to_string(index + 1), Desk::kSmall, Desk::kPaper);
  digit->bold = true;
  digit->alignment = TextAlign::Center;
  digit->verticalAlignment = VerticalAlign::Middle;
  Image* line = Fill(cell, "Line", Color::Hex(0xB9C6D6));
  line->GetObject()->Transform().anchorMin = {0, 0.5f};
  line->GetObject()->Transform().anchorMax = {1, 0.5f};
  line->GetObject()->Transform().sizeDelta = {-90, 3};
  line->GetObject()->Transform().anchoredPosition = {35, 22};
  // The first mark: a scribble written from the left.
  Object* first = Object::Create("FirstMark", cell);
  first->Transform().Place({0, 0.5f}, {140, 30}, {64, 4});
  first->Transform().pivot = {0, 0.5f};
  At(first, "Stroke1", Desk::kInk, {0, 4, 120, 6}, 3);
  At(first, "Stroke2", Desk::kInk, {10, 14, 130, 6}, 3);
  At(first, "Stroke3", Desk::kInk, {0, 24, 90, 6}, 3);
  // Zero width scale hides the mark at first; with the pivot on the left edge, it grows to the
  // right.
  first->Transform().localScale = {0, 1};
  // The completion mark: a ticked seal.
  Image* done = Fill(cell, "FinalMark", Desk::kPine, 26);
  Object* f = done->GetObject();
  f->Transform().Place({1, 0.5f}, {52, 52}, {-12, 0});
  f->Transform().pivot = {1, 0.5f};
  Text* tick = Paper::Plain(f, "Tick", "\u2713", 34, Desk::kPaper);
  tick->bold = true;
  tick->alignment = TextAlign::Center;
  tick->verticalAlignment = VerticalAlign::Middle;
  f->SetActive(false);
  Object* pencil = Object::Create("Pencil", cell);
  pencil->Transform().Place({0, 0.5f}, {122, 32}, {70, -14});
  pencil->Transform().pivot = {0, 0.5f};
  Object* writer = Object::Create("Writer", pencil);
  writer->Transform().Stretch();
  DrawPencil(writer);
  pencil->SetActive(false);
  auto* tracker = cell->AddComponent<AhaVisualTracker>();
  // Assigned directly because the animator is added after the tracker, whose Awake might not find
  // it yet.
  tracker->trackerAnimator = cell->AddComponent<Animator>(std::filesystem::path("animators/interview_tracker.json"));
  return tracker;
}

}  // namespace

std::vector<AhaVisualTracker*> BuildNotepad(Object* host) {
  Image* pad = Paper::Sheet(host, "Notepad", Desk::kPaper);
  pad->shadowSize = 8;
  Object* o = pad->GetObject();
  Fill(o, "Binding", Desk::kNavy, 6)->GetObject()->Transform().TopBand(0, 16);
  Text* heading = Paper::Localized(o, "Heading", "UI/Interview/Findings", Desk::kBody, Desk::kInk, true);
  heading->bold = true;
  heading->wrap = false;
  heading->minFontSize = Desk::kSmall;
  heading->GetObject()->Transform().TopBand(26, 40, 24, 24);
  Object* trackers = Object::Create("Trackers", o);
  trackers->Transform().Stretch(16, 70, 16, 8);
  std::vector<AhaVisualTracker*> out;
  // The order matters: TrackerAt picks by moment index, so the first entry must be the first
  // moment's tracker.
  for (int i = 0; i < 3; ++i) out.push_back(BuildTracker(trackers, i));
  return out;
}

AhaAwardManager* BuildAwardPopup(Object* parent) {
  // The manager and its animator sit on the host, which is left active, while the popup child
  // beneath it starts hidden.
  Object* host = Object::Create("AwardPopup", parent);
  host->Transform().Stretch();
  Object* popup = Object::Create("Popup", host);
  popup->Transform().Stretch();
  popup->AddComponent<ModalScope>();
  Image* dimmer = Widgets::Panel(popup, "Dimmer", Color::Hex(0x1B2A41, 0.62f));  // takes the clicks beneath
  (void)dimmer;
  Image* card = Paper::Sheet(popup, "Card", Desk::kPaper);
  Object* c = card->GetObject();
  Image* band = Fill(c, "HeaderBand", Desk::kNavy, 6);
  band->GetObject()->Transform().TopBand(0, 112);
  Text* header = Paper::Localized(band->GetObject(), "Header", "", 42, Desk::kPaper, true);
  header->bold = true;
  header->wrap = false;
  header->minFontSize = Desk::kSmall;
  header->verticalAlignment = VerticalAlign::Middle;
  // The right inset of 170 keeps the text off the seal, which reaches 28 + 132 = 160 in from that
  // edge.
  header->GetObject()->Transform().Stretch(40, 0, 170, 0);
  Object* seal = Paper::Seal(c, "Seal", 132);
  seal->Transform().Place({1, 0}, {132, 132}, {-28, 40});
  seal->Transform().pivot = {1, 0};
  Text* body = Paper::Localized(c, "Body", "", Desk::kDialogue, Desk::kInk, true);
  body->lineSpacing = 1.3f;
  body->minFontSize = Desk::kSmall;
  body->verticalAlignment = VerticalAlign::Middle;
  // The top inset of 176 clears the seal, which ends at 40 + 132 = 172; the bottom inset of 190
  // clears the meter, whose top is 136 + 36 = 172 above the edge.
  body->GetObject()->Transform().Stretch(56, 176, 56, 190);
  Object* meter = Object::Create("Meter", c);
  // Three pips of 36 and two gaps of 16 make 140; each starts 36 + 16 = 52 after the last, at 0,
  // 52 and 104.
  meter->Transform().Place({0.5f, 1}, {3 * 36 + 2 * 16, 36}, {0, -136});
  meter->Transform().pivot = {0.5f, 1};
  std::vector<Image*> pips;
  for (int i = 0; i < 3; ++i) {
    Image* pip = At(meter, "Pip" + std::to_string(i + 1), Desk::kParchment, {i * 52.0f, 0, 36, 36}, 18);
    pip->outlineColor = Desk::kBrass;
    pip->outlineWidth = 3;
    pips.push_back(pip);
  }
  Button* proceed = Paper::MakeButton(c, "Proceed", "UI/Interview/Award/Proceed", Paper::ButtonLook::Primary, {420, 96});
  proceed->GetObject()->Transform().Place({0.5f, 1}, {420, 96}, {0, -28});
  proceed->GetObject()->Transform().pivot = {0.5f, 1};
  proceed->GetObject()->AddComponent<AutoplayHint>(AutoplayStage::Award, AutoplayAction::Close);
  popup->GetComponent<ModalScope>()->CloseWith(proceed);
  // The button and popup start off, and the manager does not switch them on itself; it only sets
  // animator parameters.
  proceed->GetObject()->SetActive(false);
  popup->SetActive(false);

  host->SetActive(false);  // the manager reads its wiring when it wakes
  auto* manager = host->AddComponent<AhaAwardManager>();
  manager->animator = host->AddComponent<Animator>(std::filesystem::path("animators/interview_award_popup.json"));
  manager->displayText = body->GetObject()->GetComponent<Brindle::LocalizedText>();
  manager->awardHeaderKey = header->GetObject()->GetComponent<Brindle::LocalizedText>();
  manager->proceedButton = proceed;
  for (Image* pip : pips) manager->meterPips.push_back(pip);
  host->SetActive(true);

  // Held weakly, as the layout callback may run after the card is gone.
  Weak<Object> wCard = c;
  host->AddComponent<CanvasLayout>()->SetLayout([wCard](Vec2 canvas) {
    Object* o = wCard.Get();
    if (!o) return;
    // Portrait, say 1080 by 1920, takes the canvas width less both margins at height 900; 1920 by
    // 1080 gets 1100 by 660, as does a square canvas.
    Vec2 size = canvas.y > canvas.x ? Vec2{canvas.x - 2 * Desk::kMarginPortrait, 900} : Vec2{1100, 660};
    o->Transform().Place({0.5f, 0.5f}, size);
  });
  return manager;
}

}  // namespace Vantor
