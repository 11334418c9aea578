/*
 * Assembles controls from objects, images and labels, then wires those parts into the component
 * that gives the control its behaviour. Panel and Label are the building blocks that the larger
 * controls reuse, with most colours and sizes taken from Theme. References between parts are set
 * before a control receives its starting value, because applying the value can depend on them.
 * Child names such as "Label" are part of the contract, since LabelOf looks a label up by name.
 */
#include "engine/ui/widgets.h"

#include "engine/ui/scroll_indicators.h"

#include "engine/ui/stack_layout.h"
#include "engine/ui/theme.h"

namespace Engine::Widgets {

Image* Panel(Object* parent, std::string name, Color color, float radius) {
  Object* o = Object::Create(std::move(name), parent);
  o->Transform().Stretch();
  auto* image = o->AddComponent<Image>();
  image->color = color;
  image->cornerRadius = radius;
  return image;
}

Image* Card(Object* parent, std::string name) {
  Image* card = Panel(parent, std::move(name), Theme::kSurface, Theme::kRadius);
  card->shadowColor = Theme::kShadow;
  card->shadowSize = 18;
  return card;
}

Text* Label(Object* parent, std::string name, std::string text, float size, Color color, TextAlign align,
            VerticalAlign valign) {
  Object* o = Object::Create(std::move(name), parent);
  o->Transform().Stretch();
  auto* label = o->AddComponent<Text>();
  label->SetText(std::move(text));
  label->fontSize = size;
  label->color = color;
  label->alignment = align;
  label->verticalAlignment = valign;
  // Text drawn over a control would otherwise be what the pointer hits instead of the control's
  // own image.
  label->raycastTarget = false;
  return label;
}

Button* MakeButton(Object* parent, std::string name, std::string label, ButtonStyle style) {
  Color fill = style == ButtonStyle::Primary ? Theme::kPrimary : style == ButtonStyle::Danger ? Theme::kDanger : Theme::kSecondary;
  // Secondary has a light fill and so takes the dark text colour; the other two styles have strong
  // fills and take white.
  Color ink = style == ButtonStyle::Secondary ? Theme::kText : Theme::kPrimaryText;
  Image* background = Panel(parent, std::move(name), fill, Theme::kControlRadius);
  Object* o = background->GetObject();
  // Replaces the stretch that Panel set with a centred default of 320 by 72 units, which the
  // caller may change.
  o->Transform().Place({0.5f, 0.5f}, {320, Theme::kControlHeight});
  Text* text = Label(o, "Label", std::move(label), Theme::kBodySize, ink, TextAlign::Center, VerticalAlign::Middle);
  text->bold = true;
  text->wrap = false;
  // With wrapping off, a long label may shrink from the body size of 30 down to 24, the smallest
  // size the theme allows for text that must be read.
  text->minFontSize = Theme::kSmallSize;
  text->GetObject()->Transform().Stretch(8, 0, 8, 0);
  auto* button = o->AddComponent<Button>();
  button->targetGraphic = background;
  return button;
}

Toggle* MakeCheckbox(Object* parent, std::string name, std::string label, bool on) {
  Object* o = Object::Create(std::move(name), parent);
  o->Transform().Place({0.5f, 0.5f}, {420, 56});
  auto* hit = o->AddComponent<Image>();
  hit->color = {0, 0, 0, 0};  // the whole row takes the click
  Object* box = Object::Create("Box", o);
  box->Transform().Place({0, 0.5f}, {44, 44});
  // Pivoting on the middle of its left side puts the box flush with the row's left edge, covering
  // 0 to 44. The label below is inset by 64, which leaves a gap of 20 between them.
  box->Transform().pivot = {0, 0.5f};
  auto* boxImage = box->AddComponent<Image>();
  boxImage->color = Theme::kSurface;
  boxImage->cornerRadius = 10;
  boxImage->outlineColor = Theme::kBorder;
  boxImage->outlineWidth = 2;
  // The check fills the box and carries the mark as a child. It sits on a different object from
  // the toggle, so Toggle::UpdateGraphic activates or deactivates the whole object and the mark
  // goes with it.
  Image* check = Panel(box, "Check", Theme::kPrimary, 10);
  Text* mark = Label(check->GetObject(), "Mark", "\u2713", 30, Theme::kPrimaryText, TextAlign::Center, VerticalAlign::Middle);
  mark->bold = true;
  Text* text = Label(o, "Label", std::move(label), Theme::kBodySize, Theme::kText, TextAlign::Left, VerticalAlign::Middle);
  text->GetObject()->Transform().Stretch(64, 0, 0, 0);
  auto* toggle = o->AddComponent<Toggle>();
  toggle->targetGraphic = boxImage;
  toggle->graphic = check;
  toggle->SetIsOnWithoutNotify(on);
  // Needed when on is false: a new toggle is already off, so SetIsOnWithoutNotify(false) returns
  // before it updates the graphic, and the check would stay visible.
  check->GetObject()->SetActive(on);
  return toggle;
}

Slider* MakeSlider(Object* parent, std::string name, float min, float max, float value) {
  Object* o = Object::Create(std::move(name), parent);
  o->Transform().Place({0.5f, 0.5f}, {480, 48});
  // An invisible image over the full 48-unit row gives the pointer a much taller target than the
  // 12-unit track.
  auto* hit = o->AddComponent<Image>();
  hit->color = {0, 0, 0, 0};
  Object* track = Object::Create("Track", o);
  track->Transform().anchorMin = {0, 0.5f};
  track->Transform().anchorMax = {1, 0.5f};
  // In the default row of 480 the track is 444 wide, which leaves 18 at each end. A handle 36
  // wide, centred on either end of the track, then stays within the row.
  track->Transform().sizeDelta = {-36, 12};  // room for half a handle at each end
  auto* trackImage = track->AddComponent<Image>();
  trackImage->color = Theme::kBorder;
  trackImage->cornerRadius = 6;
  Image* fill = Panel(track, "Fill", Theme::kPrimary, 6);
  Object* handle = Object::Create("Handle", track);
  handle->Transform().sizeDelta = {36, 24};
  auto* handleImage = handle->AddComponent<Image>();
  handleImage->color = Theme::kSurface;
  handleImage->cornerRadius = 18;
  handleImage->outlineColor = Theme::kPrimary;
  handleImage->outlineWidth = 4;
  handleImage->shadowColor = Theme::kShadow;
  handleImage->shadowSize = 4;
  auto* slider = o->AddComponent<Slider>();
  slider->minValue = min;
  slider->maxValue = max;
  slider->fillRect = fill->GetObject();
  slider->handleRect = handle;
  slider->track = track;
  slider->targetGraphic = handleImage;
  // Comes last so that the range, the track and the fill and handle objects are in place when the
  // value is applied.
  slider->SetValueWithoutNotify(value);
  return slider;
}

InputField* MakeInputField(Object* parent, std::string name, std::string placeholder, bool password) {
  Image* background = Panel(parent, std::move(name), Theme::kSurface, Theme::kControlRadius);
  background->outlineColor = Theme::kBorder;
  background->outlineWidth = 2;
  Object* o = background->GetObject();
  o->Transform().Place({0.5f, 0.5f}, {480, Theme::kControlHeight});
  Text* hint = Label(o, "Placeholder", std::move(placeholder), Theme::kBodySize, Theme::kTextMuted, TextAlign::Left,
                     VerticalAlign::Middle);
  hint->italic = true;
  hint->wrap = false;
  hint->minFontSize = Theme::kSmallSize;  // a long hint shrinks a little, then ends in "…"
  hint->ellipsis = true;
  hint->GetObject()->Transform().Stretch(20, 0, 20, 0);
  Text* text = Label(o, "Text", "", Theme::kBodySize, Theme::kText, TextAlign::Left, VerticalAlign::Middle);
  // The same inset of 20 as the placeholder, so typed text starts where the hint did.
  text->GetObject()->Transform().Stretch(20, 0, 20, 0);
  auto* field = o->AddComponent<InputField>();
  field->textComponent = text;
  field->placeholder = hint;
  field->targetGraphic = background;
  if (password) field->contentType = InputField::ContentType::Password;
  field->SetTextWithoutNotify("");
  return field;
}

ScrollRect* MakeScrollView(Object* parent, std::string name) {
  Image* background = Panel(parent, std::move(name), Theme::kSurfaceMuted, Theme::kControlRadius);
  Object* o = background->GetObject();
  Object* viewport = Object::Create("Viewport", o);
  viewport->Transform().Stretch(8, 8, 8, 8);
  Object* content = Object::Create("Content", viewport);
  // The content begins as a band of no height along the top; the stack's fitContent is what sizes
  // it to its children.
  content->Transform().TopBand(0, 0);
  auto* stack = content->AddComponent<StackLayout>();
  stack->spacing = 10;
  stack->paddingLeft = stack->paddingRight = 8;
  stack->paddingTop = stack->paddingBottom = 8;
  stack->fitContent = true;
  auto* scroll = o->AddComponent<ScrollRect>();
  scroll->viewport = viewport;
  scroll->content = content;
  // A sibling of the viewport rather than part of the content, so it does not move with scrolling.
  // Its inset of 8 matches the viewport's so that both cover the same area, and the fade colour
  // matches the background.
  Object* overlay = Object::Create("Indicators", o);  // drawn over the viewport
  overlay->Transform().Stretch(8, 8, 8, 8);
  auto* indicators = overlay->AddComponent<ScrollIndicators>();
  indicators->scroll = scroll;
  indicators->fadeColor = Theme::kSurfaceMuted;
  return scroll;
}

Object* Strip(Object* parent, std::string name, float height, float spacing) {
  Object* row = Object::Create(std::move(name), parent);
  // Sets just the height; the width is left to the vertical stack that holds the row.
  row->Transform().sizeDelta.y = height;
  auto* stack = row->AddComponent<StackLayout>();
  stack->vertical = false;
  stack->spacing = spacing;
  return row;
}

// Accepts null and returns null for it, as it does when there is no "Label" child or that child
// has no Text. Of the controls here, MakeButton and MakeCheckbox create such a child.
Text* LabelOf(Object* control) {
  Object* label = control ? control->Find("Label") : nullptr;
  return label ? label->GetComponent<Text>() : nullptr;
}

}  // namespace Engine::Widgets
