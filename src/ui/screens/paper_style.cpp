#include "ui/screens/paper_style.h"

#include <algorithm>

#include "engine/files.h"
#include "engine/time.h"
#include "engine/render/font.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/modal_scope.h"
#include "engine/ui/widgets.h"
#include "text_audio/localized_text.h"

namespace Tessary::Paper {

using namespace Engine;

Object* ScreenRoot(Object* canvas, const std::string& name) {
  Object* root = Object::Create(name, canvas);
  root->Transform().Stretch();
  root->SetActive(false);
  return root;
}

Image* Scrim(Object* parent, float alpha) {
  Image* scrim = Widgets::Panel(parent, "Scrim", Color{kInk.r, kInk.g, kInk.b, alpha});
  scrim->raycastTarget = true;  // nothing behind the dialog takes the pointer
  return scrim;
}

Image* ModalCard(Object* parent, const std::string& name, Vec2 size) {
  Scrim(parent);
  Image* card = Card(parent, name, size);
  card->GetObject()->AddComponent<Appear>();
  card->GetObject()->AddComponent<ModalScope>();
  return card;
}

Text* TitleBand(Object* card, const std::string& key) {
  Image* band = Widgets::Panel(card, "Band", kNavy, 14);
  band->GetObject()->Transform().anchorMin = {0, 0};
  band->GetObject()->Transform().anchorMax = {1, 0};
  band->GetObject()->Transform().pivot = {0.5f, 0};
  band->GetObject()->Transform().sizeDelta = {0, 112};
  band->raycastTarget = false;
  Image* rule = Widgets::Panel(band->GetObject(), "Rule", kBrass);
  rule->GetObject()->Transform().anchorMin = {0, 1};
  rule->GetObject()->Transform().anchorMax = {1, 1};
  rule->GetObject()->Transform().pivot = {0.5f, 1};
  rule->GetObject()->Transform().sizeDelta = {0, 6};
  rule->raycastTarget = false;
  Text* heading = Say(band->GetObject(), "Heading", key, kHeading - 4, kPaper, TextAlign::Center);
  heading->bold = true;
  heading->family = std::string(Fonts::kSerif);
  heading->wrap = false;
  heading->minFontSize = kSmall + 8;
  heading->GetObject()->Transform().Stretch(32, 6, 32, 12);
  return heading;
}

// The transform takes the anchor first, while callers here give size and offset first and mostly
// leave the anchor at the parent's centre.
void Place(Object* object, Vec2 size, Vec2 offset, Vec2 anchor) { object->Transform().Place(anchor, size, offset); }

Image* Card(Object* parent, const std::string& name, Vec2 size, Vec2 offset, Color color) {
  Image* card = Widgets::Panel(parent, name, color, 14);
  card->shadowColor = Color::Hex(0x000000, 0.28f);
  card->shadowSize = 22;
  card->outlineColor = Color::Hex(0xD9CDB6);
  card->outlineWidth = 2;
  Place(card->GetObject(), size, offset);
  return card;
}

Text* Say(Object* parent, const std::string& name, const std::string& key, float size, Color color, TextAlign align) {
  // Sizes below the floor are raised: asking for 20 gives 24.
  Text* text = Widgets::Label(parent, name, "", std::max(size, kSmall), color, align, VerticalAlign::Middle);
  text->GetObject()->AddComponent<Brindle::LocalizedText>(Brindle::LocalizationKey(key));
  return text;
}

Button* Action(Object* parent, const std::string& name, const std::string& key, Kind kind, Vec2 size) {
  // Every kind starts from the same stock style; the fill, ink and outline set below make the
  // difference.
  Button* button = Widgets::MakeButton(parent, name, "", Widgets::ButtonStyle::Primary);
  auto* background = button->GetObject()->GetComponent<Image>();
  Color fill = kind == Kind::Primary ? kNavy : kind == Kind::Danger ? kOxblood : kPaper;
  Color ink = kind == Kind::Secondary ? kInk : kPaper;
  background->color = fill;
  background->cornerRadius = 10;
  // A paper-coloured button would vanish on a paper card, so this kind alone gets an outline.
  if (kind == Kind::Secondary) {
    background->outlineColor = kInk;
    background->outlineWidth = 2;
  }
  button->focusRingColor = kBrass;
  Place(button->GetObject(), size, {0, 0});
  if (Text* label = Widgets::LabelOf(button->GetObject())) {
    label->color = ink;
    label->fontSize = kBody;
    label->minFontSize = kSmall;
    label->wrap = true;  // a label too long for one line at the floor size takes two
    label->lineSpacing = 1.05f;
    label->GetObject()->AddComponent<Brindle::LocalizedText>(Brindle::LocalizationKey(key));
  }
  return button;
}

void Row(const std::vector<Object*>& items, Vec2 cell, Vec2 offset, bool vertical, float gap) {
  float count = static_cast<float>(items.size());
  float extent = (vertical ? cell.y : cell.x) * count + gap * (count - 1);
  // Centre of the first cell, measured from the middle of the group. Two cells 420 wide with a gap
  // of 24 span 864, so the centres fall at -222 and 222. An empty list places nothing.
  float at = -extent / 2 + (vertical ? cell.y : cell.x) / 2;
  for (Object* item : items) {
    Vec2 position = vertical ? Vec2{offset.x, offset.y + at} : Vec2{offset.x + at, offset.y};
    Place(item, cell, position);
    at += (vertical ? cell.y : cell.x) + gap;
  }
}

Toggle* Check(Object* parent, const std::string& name, const std::string& key, Vec2 size) {
  Toggle* toggle = Widgets::MakeCheckbox(parent, name, "", false);
  toggle->focusRingColor = kBrass;
  Place(toggle->GetObject(), size, {0, 0});
  if (Text* label = Widgets::LabelOf(toggle->GetObject())) {
    label->color = kInk;
    label->fontSize = kBody;
    label->minFontSize = kSmall;
    label->GetObject()->AddComponent<Brindle::LocalizedText>(Brindle::LocalizationKey(key));
  }
  // The tick is held as a general graphic, so it is recoloured only when it really is an Image.
  if (auto* check = toggle->graphic.Get())
    if (auto* image = dynamic_cast<Image*>(check)) image->color = kNavy;
  return toggle;
}

Slider* Volume(Object* parent, const std::string& name, Vec2 size) {
  Slider* slider = Widgets::MakeSlider(parent, name, 0, 100, 100);
  slider->wholeNumbers = true;
  // Ten key presses cross the whole range.
  slider->keyStep = 10;
  slider->focusRingColor = kBrass;
  Place(slider->GetObject(), size, {0, 0});
  if (auto* fill = slider->fillRect.Get())
    if (auto* image = fill->GetComponent<Image>()) image->color = kNavy;
  if (auto* handle = slider->handleRect.Get())
    if (auto* image = handle->GetComponent<Image>()) image->outlineColor = kBrass;
  return slider;
}

InputField* Field(Object* parent, const std::string& name, const std::string& placeholderKey, bool password, Vec2 size) {
  InputField* field = Widgets::MakeInputField(parent, name, "", password);
  field->focusRingColor = kBrass;
  Place(field->GetObject(), size, {0, 0});
  if (auto* hint = field->placeholder.Get()) {
    hint->color = kSlate;
    // Only the hint is localized; the text component holds what the player types and just gets a
    // colour.
    hint->GetObject()->AddComponent<Brindle::LocalizedText>(Brindle::LocalizationKey(placeholderKey));
  }
  if (auto* text = field->textComponent.Get()) text->color = kInk;
  if (auto* background = field->GetObject()->GetComponent<Image>()) background->outlineColor = kSlate;
  return field;
}

bool UsePictureIfPresent(Image* image, const std::string& name) {
  // The .svg wins when both files exist.
  for (const char* extension : {".svg", ".png"}) {
    std::string file = name + extension;
    if (!Files::IsFile(Files::ReadOnlyDataPath() / "images" / file)) continue;
    image->SetPicture(file);
    // A file that exists but yields no picture falls through to the next extension. The
    // placeholder's colour and corners are reset only after this check, so a failed load leaves
    // the shape as it was.
    if (!image->picture) continue;
    image->color = Color{1, 1, 1, 1};
    image->cornerRadius = 0;
    image->preserveAspect = true;
    return true;
  }
  return false;
}

Image* CanvasPicture(Object* parent, const std::string& objectName, const std::string& pictureName, bool portrait,
                     bool cover) {
  Object* o = Object::Create(objectName, parent);
  auto* image = o->AddComponent<Image>();
  image->raycastTarget = false;
  // The lookup needs an Image to load into, so the object is made first and removed again when no
  // picture turns up.
  if (!UsePictureIfPresent(image, pictureName)) {
    Object::Destroy(o);
    return nullptr;
  }
  // Landscape: the canvas itself; portrait: the canvas height (cover) or width (fit) at 16:9.
  Vec2 size = !portrait ? Vec2{1920, 1080} : cover ? Vec2{1920.0f * 1920.0f / 1080.0f, 1920} : Vec2{1080, 1080.0f * 1080.0f / 1920.0f};
  // In portrait, cover gives about 3413x1920, which overhangs a 1080-wide canvas by about 1167 on
  // each side; fit gives 1080x607.5.
  Place(o, size, {0, 0});
  return image;
}

void Appear::OnEnable() { StartRoutine(AppearCR()); }

Engine::Routine Appear::AppearCR() {
  Object* object = GetObject();
  auto* group = object->GetComponent<CanvasGroup>();
  // A group already on the object is reused, so repeated openings don't stack new ones.
  if (!group) group = object->AddComponent<CanvasGroup>();
  double t = 0;
  while (t < seconds) {
    float k = static_cast<float>(std::clamp(t / seconds, 0.0, 1.0));
    // Fast at first, then slowing: halfway through, k is 0.5, eased is 0.75 and the scale is 0.99.
    float eased = 1 - (1 - k) * (1 - k);
    group->alpha = eased;
    object->Transform().localScale = {0.96f + 0.04f * eased, 0.96f + 0.04f * eased};
    // Unscaled time keeps the fade running while game time is slowed or paused.
    t += Time::unscaledDeltaTime;
    co_await NextFrame();
  }
  // The loop ends without drawing the final step, so the exact end values are set here. With
  // seconds at zero or below, the loop is skipped and the object shows in full at once.
  group->alpha = 1;
  object->Transform().localScale = {1, 1};
}

}  // namespace Tessary::Paper
