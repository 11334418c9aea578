#include "game/paper/paper_widgets.h"

#include <algorithm>

#include "engine/files.h"
#include "engine/render/display.h"
#include "engine/render/font.h"
#include "engine/ui/content_size_fitter.h"
#include "engine/ui/scroll_indicators.h"
#include "engine/ui/widgets.h"
#include "game/contracts/autoplay_hint.h"
#include "game/paper/stamp_landing.h"

namespace Vantor::Paper {

using namespace Engine;

// Registers the family on the first call and skips that step afterwards through the static flag.
// The load check runs on each call, so callers need no setup beforehand.
std::string SerifFamily() {
  static bool registered = false;
  if (!registered) {
    Fonts::RegisterFamily(std::string(Desk::kSerif), "DejaVuSerif");
    registered = true;
  }
  // The result is dropped: the font is requested here so that the IsLoaded check below has a
  // request to report on.
  Fonts::Get({}, 30, Desk::kSerif);
  return Fonts::IsLoaded({}, Desk::kSerif) ? std::string(Desk::kSerif) : std::string();
}

Image* Sheet(Object* parent, std::string name, Color color) {
  Image* sheet = Widgets::Panel(parent, std::move(name), color, 6);
  sheet->shadowColor = Desk::kShadow;
  sheet->shadowSize = 14;
  return sheet;
}

namespace {
Text* MakeText(Object* parent, std::string name, std::string text, float size, Color color, bool serif) {
  Text* label = Widgets::Label(parent, std::move(name), std::move(text), size, color);
  if (serif) label->family = SerifFamily();
  return label;
}
}  // namespace

Text* Localized(Object* parent, std::string name, const std::string& key, float size, Color color, bool serif) {
  // The text starts blank because the LocalizedText added next supplies it. Screens often pass an
  // empty key here and set the real one later through KeyOf.
  Text* text = MakeText(parent, std::move(name), "", size, color, serif);
  text->GetObject()->AddComponent<Brindle::LocalizedText>(Brindle::LocalizationKey(key));
  return text;
}

Text* Plain(Object* parent, std::string name, std::string text, float size, Color color, bool serif) {
  return MakeText(parent, std::move(name), std::move(text), size, color, serif);
}

Brindle::LocalizedText* KeyOf(Text* text) {
  return text ? text->GetObject()->GetComponent<Brindle::LocalizedText>() : nullptr;
}

Button* MakeButton(Object* parent, std::string name, const std::string& labelKey, ButtonLook look, Vec2 size) {
  // Quiet shares the Secondary base style; the two differ in the face colour set below, paper
  // against manila.
  Widgets::ButtonStyle style = look == ButtonLook::Primary ? Widgets::ButtonStyle::Primary : Widgets::ButtonStyle::Secondary;
  Button* button = Widgets::MakeButton(parent, std::move(name), "", style);
  Object* o = button->GetObject();
  // The height is raised to the touch minimum when the caller asks for less: {300, 40} becomes 300
  // x 88. The width is taken as given.
  o->Transform().sizeDelta = {size.x, std::max(size.y, Desk::kTouch)};
  auto* face = o->GetComponent<Image>();
  face->cornerRadius = 10;
  face->color = look == ButtonLook::Primary ? Desk::kNavy : look == ButtonLook::Secondary ? Desk::kManila : Desk::kPaper;
  face->outlineColor = look == ButtonLook::Primary ? Color{0, 0, 0, 0} : Desk::kInk;
  face->outlineWidth = look == ButtonLook::Primary ? 0 : 2;
  face->shadowColor = Desk::kShadow;
  face->shadowSize = 6;
  button->focusRingColor = Desk::kBrass;
  if (Text* label = Widgets::LabelOf(o)) {
    label->color = look == ButtonLook::Primary ? Desk::kPaper : Desk::kInk;
    label->fontSize = Desk::kBody;
    label->minFontSize = Desk::kSmall;
    label->GetObject()->AddComponent<Brindle::LocalizedText>(Brindle::LocalizationKey(labelKey));
  }
  return button;
}

Button* StageButton(Object* parent, std::string name, const std::string& key, Rect at, const char* stage, const char* action,
                    std::function<void()> onClick, ButtonLook look, Vec2 parentOrigin) {
  Button* button = MakeButton(parent, std::move(name), key, look, at.Size());
  Rect onCanvas = ClearOfQuitCorner({parentOrigin.x + at.x, parentOrigin.y + at.y, at.width, at.height}, Display::CanvasSize());
  PlaceAt(button->GetObject(), {onCanvas.x - parentOrigin.x, onCanvas.y - parentOrigin.y, at.width, at.height});
  button->onClick.Subscribe(std::move(onClick));
  button->GetObject()->AddComponent<AutoplayHint>(stage, action);
  return button;
}

Image* DeskWithBlotter(Object* root, float margin, float top) {
  Image* desk = Widgets::Panel(root, "Desk", Desk::kDesk);
  Image* blotter = Widgets::Panel(desk->GetObject(), "Blotter", Desk::kParchment, 8);
  blotter->GetObject()->Transform().Stretch(margin / 2, top - 40, margin / 2, margin / 2);
  return desk;
}

Toggle* MakeChoiceRow(Object* parent, std::string name) {
  Object* o = Object::Create(std::move(name), parent);
  o->Transform().Place({0.5f, 0}, {600, Desk::kTouch});
  auto* hit = o->AddComponent<Image>();
  hit->color = {0, 0, 0, 0};  // the whole row takes the click
  Object* box = Object::Create("Box", o);
  box->Transform().Place({0, 0.5f}, {48, 48}, {8, 0});
  // With the pivot on the left edge, the 8 offset puts the box at x 8 to 56. The label starts at
  // 76, which leaves a gap of 20; widening the box means moving the label's left inset too.
  box->Transform().pivot = {0, 0.5f};
  auto* boxImage = box->AddComponent<Image>();
  boxImage->color = Desk::kPaper;
  boxImage->cornerRadius = 8;
  boxImage->outlineColor = Desk::kInk;
  boxImage->outlineWidth = 3;
  Image* check = Widgets::Panel(box, "Check", Desk::kBrass, 8);
  Text* mark = Widgets::Label(check->GetObject(), "Mark", "\u2713", 34, Desk::kPaper, TextAlign::Center, VerticalAlign::Middle);
  mark->bold = true;
  Text* text = Localized(o, "Label", "", Desk::kBody, Desk::kInk);
  text->verticalAlignment = VerticalAlign::Middle;
  text->minFontSize = Desk::kSmall;
  text->GetObject()->Transform().Stretch(76, 4, 8, 4);
  auto* toggle = o->AddComponent<Toggle>();
  // The visible box is the target graphic, since the row's own image is fully transparent and
  // exists just to catch clicks.
  toggle->targetGraphic = boxImage;
  toggle->graphic = check;
  toggle->focusRingColor = Desk::kBrass;
  // The check mark starts hidden, so a new row looks unchosen.
  check->GetObject()->SetActive(false);
  return toggle;
}

Object* Stamp(Object* parent, std::string name, const std::string& key, Color color, float size) {
  Object* stamp = Object::Create(std::move(name), parent);
  stamp->Transform().Stretch();
  stamp->AddComponent<StampLanding>();
  Image* face = Widgets::Panel(stamp, "Face", Color::Hex(0xFBF8F2, 0.85f), 6);
  face->outlineColor = color;
  face->outlineWidth = 5;
  face->raycastTarget = false;
  Text* label = Localized(face->GetObject(), "Label", key, size, color);
  label->family = std::string(Fonts::kCondensed);  // a stamp's word must fit its frame
  label->bold = true;
  label->wrap = false;
  label->alignment = TextAlign::Center;
  label->verticalAlignment = VerticalAlign::Middle;
  label->minFontSize = Desk::kSmall;
  label->GetObject()->Transform().Stretch(12, 0, 12, 0);
  return stamp;
}

void AddSpeechTails(Object* card, bool inked) {
  for (const char* name : {"TailLeft", "TailUp"}) {
    Object* o = Object::Create(name, card);
    auto* image = o->AddComponent<Image>();
    std::string file = std::string("ui/speech/") + (name == std::string("TailUp") ? "tail_up" : "tail_left");
    image->SetPicture(file + (inked ? "_inked.svg" : ".svg"));
    image->raycastTarget = false;
    o->SetActive(false);
  }
}

void ShowSpeechTail(Object* card, bool up, float along, float overlap) {
  Object* left = card->Find("TailLeft");
  Object* top = card->Find("TailUp");
  if (!left || !top) return;
  left->SetActive(!up);
  top->SetActive(up);
  if (up) PlaceAt(top, {along, -48 + overlap, 64, 48});
  else PlaceAt(left, {-48 + overlap, along, 48, 64});
}

// Checks twice: that the file exists, then that the image really holds a picture after loading.
// Either failure gives null, which callers such as Seal and Star take as the signal to draw their
// own version.
Image* PictureIfPresent(Object* parent, std::string name, const std::string& file) {
  if (!Files::IsFile(Files::ReadOnlyDataPath() / "images" / file)) return nullptr;
  Object* o = Object::Create(std::move(name), parent);
  o->Transform().Stretch();
  auto* image = o->AddComponent<Image>();
  image->SetPicture(file);
  image->preserveAspect = true;
  // Decoration must not catch clicks meant for the control it lies on.
  image->raycastTarget = false;
  if (image->picture) return image;
  // The file exists but gave no picture, so the object made for it is removed before the caller
  // draws a replacement of the same name.
  Object::Destroy(o);
  return nullptr;
}

Object* Seal(Object* parent, std::string name, float size) {
  // The name is copied here, not moved, because the drawn version below still needs it.
  if (Image* art = PictureIfPresent(parent, name, "certificate/seal.svg")) {
    // The art is taller than wide, so size 150 gives 150 x 170. The product is computed first in
    // float; 340 / 300 on its own would be integer division and give 1.
    art->GetObject()->Transform().Place({0.5f, 0.5f}, {size, size * 340 / 300});
    return art->GetObject();
  }
  Image* outer = Widgets::Panel(parent, std::move(name), Desk::kBrass, size / 2);
  Object* o = outer->GetObject();
  o->Transform().Place({0.5f, 0.5f}, {size, size});
  outer->shadowColor = Desk::kShadow;
  outer->shadowSize = 8;
  // Each inner circle's radius shrinks by the same amount as its inset, which keeps it round. For
  // size 100 the outer radius is 50, the ring is inset 8 with radius 42, and the inner disc is
  // inset 16 with radius 34.
  Image* ring = Widgets::Panel(o, "Ring", {0, 0, 0, 0}, size / 2 - size * 0.08f);
  ring->GetObject()->Transform().Stretch(size * 0.08f, size * 0.08f, size * 0.08f, size * 0.08f);
  ring->outlineColor = Desk::kPaper;
  // Below size 80 the outline stays at 2 instead of getting thinner.
  ring->outlineWidth = std::max(2.0f, size * 0.025f);
  Image* inner = Widgets::Panel(o, "Inner", Color::Hex(0x9A7A48), size / 2 - size * 0.16f);
  inner->GetObject()->Transform().Stretch(size * 0.16f, size * 0.16f, size * 0.16f, size * 0.16f);
  Text* star = Widgets::Label(inner->GetObject(), "Star", "\u2605", size * 0.42f, Desk::kPaper, TextAlign::Center,
                              VerticalAlign::Middle);
  star->wrap = false;
  return o;
}

Object* Star(Object* parent, std::string name, float size, bool lit) {
  // The picture keeps its stretched placement and ignores size; the glyph below uses size as its
  // font size.
  if (Image* art = PictureIfPresent(parent, name, lit ? "ui/stars/full.svg" : "ui/stars/empty.svg")) return art->GetObject();
  Text* star = Widgets::Label(parent, std::move(name), lit ? "\u2605" : "\u2606", size, lit ? Desk::kBrass : Color::Hex(0xB08D57, 0.5f),
                              TextAlign::Center, VerticalAlign::Middle);
  star->wrap = false;
  return star->GetObject();
}

Text* ScrollingText(Object* parent, std::string name, const std::string& key, float size, Insets insets, Color background,
                    Color color, bool serif) {
  ScrollRect* scroll = Widgets::MakeScrollView(parent, std::move(name));
  scroll->GetObject()->Transform().Stretch(insets.left, insets.top, insets.right, insets.bottom);
  // The view paints no background of its own, so the sheet behind shows through. The background
  // argument colours just the scroll fade and should match that sheet.
  scroll->GetObject()->GetComponent<Image>()->color = {0, 0, 0, 0};
  if (auto* indicators = scroll->GetObject()->GetComponentInChildren<ScrollIndicators>()) indicators->fadeColor = background;
  Text* text = Localized(scroll->content.Get(), "Text", key, size, color, serif);
  text->lineSpacing = 1.3f;
  // Sizes the text object to its text, so the content can grow longer than the view and scroll.
  text->GetObject()->AddComponent<ContentSizeFitter>();
  return text;
}

Rect ClearOfQuitCorner(Rect r, Vec2 canvas) {
  Rect corner{canvas.x - Desk::kChromeCornerWidth, canvas.y - Desk::kChromeCornerHeight, Desk::kChromeCornerWidth,
              Desk::kChromeCornerHeight};
  // Only x changes, and it stops at the canvas's left edge. On a 1920 x 1080 canvas the corner
  // starts at (1580, 952), so a 300 wide rectangle at (1500, 970) moves to x 1580 - 16 - 300 =
  // 1264.
  if (r.Overlaps(corner)) r.x = std::max(0.0f, corner.x - 16 - r.width);
  return r;
}

void PlaceAt(Object* o, Rect rect) {
  o->Transform().Place({0, 0}, rect.Size(), rect.Position());
  // The top-left pivot makes the position mean the rectangle's top-left corner and not its centre.
  o->Transform().pivot = {0, 0};
}

}  // namespace Vantor::Paper
