#include "engine/ui/accessibility.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <unordered_map>

#include "engine/render/canvas_walk.h"
#include "engine/render/display.h"
#include "engine/ui/button.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/modal_scope.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"

namespace Engine {

namespace {

constexpr float kHeadingSize = 44;  // reference units: text this large reads as a heading
constexpr float kOpaque = 0.9f;     // a picture at least this opaque hides the text under it

std::function<std::string(std::string_view)>& Translator() {
  static std::function<std::string(std::string_view)> translator;
  return translator;
}

// The translation of key, or fallback when there is no translator or the key is missing.
std::string TranslateOr(std::string_view key, std::string_view fallback) {
  if (Translator()) {
    std::string text = Translator()(key);
    // An empty answer or the key echoed back counts as a missing translation.
    if (!text.empty() && text != key) return text;
  }
  return std::string(fallback);
}

// A disabled Accessible counts as absent, so switching one off also brings back what it hid.
const Accessible* AccessibleOf(const Object& object) {
  auto* a = object.GetComponent<Accessible>();
  return a && a->Enabled() ? a : nullptr;
}

// An empty result means no override, which lets DescribeInto go on to a placeholder or the visible
// text.
std::string OverrideName(const Accessible* a) {
  if (!a) return {};
  if (!a->labelKey.empty()) return Accessibility::Translate(a->labelKey);
  return a->label;
}

// The visible text of a control: the first active Text on it or below it (every one, joined, when all
// is set), a toggle's check mark and what an Accessible hides left out.
std::string VisibleText(const Object& object, bool all) {
  const Object* mark = nullptr;
  if (auto* toggle = object.GetComponent<Toggle>(); toggle && toggle->graphic) mark = toggle->graphic->GetObject();
  std::string joined;
  for (auto* text : object.GetComponentsInChildren<Text>()) {
    bool skipped = false;
    for (const Object* o = text->GetObject(); o && !skipped; o = o->Parent()) {
      const Accessible* a = AccessibleOf(*o);
      skipped = o == mark || (a && a->hidden);
      if (o == &object) break;
    }
    if (skipped || !text->Enabled()) continue;
    std::string plain = text->PlainText();
    if (!all) return plain;
    if (plain.find_first_not_of(" \t\r\n") == std::string::npos) continue;
    if (!joined.empty()) joined += ", ";
    joined += plain;
  }
  return joined;
}

std::string FormatValue(float v, bool whole) {
  char buffer[32];
  // Values within 0.0001 of a whole number lose their decimals: 2.00005 gives "2", while 0.5 gives
  // "0.50".
  if (whole || std::fabs(v - std::round(v)) < 1e-4f) std::snprintf(buffer, sizeof buffer, "%.0f", v);
  else std::snprintf(buffer, sizeof buffer, "%.2f", v);
  return buffer;
}

// The role the object's own components give it (ignoring any Accessible override).
AccessibleRole ComponentRole(const Object& object) {
  // The first enabled control component in component order decides. Dialog, list and text are
  // tried only when there is none, so an object with both a Button and a Text is a button.
  for (auto* c : object.Components()) {
    if (!c->Enabled()) continue;
    if (dynamic_cast<Toggle*>(c)) return AccessibleRole::Toggle;
    if (dynamic_cast<Slider*>(c)) return AccessibleRole::Slider;
    if (dynamic_cast<InputField*>(c)) return AccessibleRole::TextField;
    if (dynamic_cast<Button*>(c)) return AccessibleRole::Button;
  }
  if (auto* s = object.GetComponent<ModalScope>(); s && s->Enabled()) return AccessibleRole::Dialog;
  if (auto* s = object.GetComponent<ScrollRect>(); s && s->Enabled()) return AccessibleRole::List;
  if (auto* t = object.GetComponent<Text>(); t && t->Enabled())
    return t->fontSize >= kHeadingSize ? AccessibleRole::Heading : AccessibleRole::Text;
  return AccessibleRole::None;
}

bool IsControlRole(AccessibleRole role) {
  return role == AccessibleRole::Button || role == AccessibleRole::Toggle || role == AccessibleRole::Slider ||
         role == AccessibleRole::TextField || role == AccessibleRole::Link;
}

// Fills role, name and state of a node for one object; false when the object adds no node.
bool DescribeInto(const Object& object, bool insideControl, AccessibleNode& node) {
  const Accessible* a = AccessibleOf(object);
  AccessibleRole role = ComponentRole(object);
  if (a && a->role != AccessibleRole::None) role = a->role;
  // A text inside a control is part of the control's name, not a node of its own.
  if (insideControl && (role == AccessibleRole::Text || role == AccessibleRole::Heading) &&
      !(a && a->role != AccessibleRole::None))
    return false;
  if (role == AccessibleRole::None) return false;
  node.role = role;
  node.object = const_cast<Object*>(&object);
  std::string name = OverrideName(a);
  auto* selectable = object.GetComponent<Selectable>();
  if (auto* field = object.GetComponent<InputField>()) {
    if (name.empty() && field->placeholder) name = field->placeholder->PlainText();
    node.state.valueText = field->DisplayText();
  } else if (auto* slider = object.GetComponent<Slider>()) {
    node.state.value = slider->Value();
    node.state.valueText = FormatValue(slider->Value(), slider->wholeNumbers);
  }
  if (auto* toggle = object.GetComponent<Toggle>()) {
    node.state.checkable = true;
    node.state.checked = toggle->IsOn();
  }
  if (selectable) {
    node.state.disabled = !selectable->IsInteractable();
    node.state.focused = selectable->IsFocused();
  }
  if (name.empty() && role != AccessibleRole::Slider) name = VisibleText(object, a && a->nameFromAllTexts);
  node.name = std::move(name);
  return true;
}

// The link nodes of a text: one per link, named by the words it covers, bounded by its first rectangle.
void AddLinks(Text& text, AccessibleNode& parent) {
  const TextLayout& layout = text.Layout();
  if (layout.links.empty()) return;
  std::vector<std::string> words(layout.links.size());
  for (const auto& run : layout.runs)
    if (run.link >= 0 && run.link < static_cast<int>(words.size())) {
      if (!words[run.link].empty() && run.text.front() != ' ' && words[run.link].back() != ' ') words[run.link] += ' ';
      words[run.link] += run.text;
    }
  auto rects = text.LinkRects();
  for (size_t i = 0; i < layout.links.size(); ++i) {
    AccessibleNode link;
    link.role = AccessibleRole::Link;
    link.name = words[i];
    while (!link.name.empty() && link.name.back() == ' ') link.name.pop_back();
    link.linkId = layout.links[i];
    link.state.focused = EventSystem::Current().IsLinkFocused(&text, static_cast<int>(i));
    link.object = text.GetObject();
    for (const auto& area : rects)
      if (area.link == static_cast<int>(i)) {
        link.bounds = area.rect;
        break;
      }
    parent.children.push_back(std::move(link));
  }
}

// An opaque picture or panel, where it is drawn and when (its place in drawing order).
struct Cover {
  Rect rect;
  int order;
  const Object* object;
};

struct Builder {
  AccessibleNode root;
  std::vector<AccessibleNode*> stack{&root};
  std::vector<bool> pushed;
  std::vector<int> controlDepth{0};
  std::unordered_map<const Object*, int> drawOrder;
  std::vector<Cover> covers;

  bool Enter(Object& object, const PaintState& state) {
    int order = static_cast<int>(drawOrder.size());
    drawOrder.emplace(&object, order);
    if (state.opacity > 0)
      for (auto* image : object.GetComponents<Image>())
        if (image->Enabled() && image->color.a * image->Tint().a * state.opacity >= kOpaque) {
          Rect shown = state.frame.rect.Intersect(state.clip);
          if (!shown.IsEmpty()) covers.push_back({shown, order, &object});
          break;
        }
    const Accessible* a = AccessibleOf(object);
    if ((a && a->hidden) || state.opacity <= 0) {
      pushed.push_back(false);
      controlDepth.push_back(controlDepth.back());
      return false;
    }
    AccessibleNode node;
    bool inside = controlDepth.back() > 0;
    bool added = DescribeInto(object, inside, node);
    if (added) {
      Rect visible = state.frame.rect.Intersect(state.clip);
      node.bounds = visible.IsEmpty() ? Rect{} : visible;
      stack.back()->children.push_back(std::move(node));
      AccessibleNode* mine = &stack.back()->children.back();
      stack.push_back(mine);
    }
    AccessibleNode* holder = stack.back();
    if (auto* text = object.GetComponent<Text>(); text && text->Enabled() && text->richText) AddLinks(*text, *holder);
    pushed.push_back(added);
    controlDepth.push_back(controlDepth.back() + (added && IsControlRole(stack.back()->role) ? 1 : 0));
    return true;
  }
  void Leave() {
    if (pushed.back()) stack.pop_back();
    pushed.pop_back();
    controlDepth.pop_back();
  }
};

bool IsSelfOrBelow(const Object* o, const Object* ancestor) {
  for (; o; o = o->Parent())
    if (o == ancestor) return true;
  return false;
}

// Leaves out the texts a later screen or sheet covers (a briefing's earlier pages under its later
// ones): an opaque picture or panel drawn after the text lies over its centre.
void DropCoveredTexts(AccessibleNode& node, const Builder& built) {
  std::erase_if(node.children, [&](const AccessibleNode& child) {
    if (child.role != AccessibleRole::Text && child.role != AccessibleRole::Heading) return false;
    const Object* o = child.object.Get();
    auto mine = o ? built.drawOrder.find(o) : built.drawOrder.end();
    if (mine == built.drawOrder.end() || child.bounds.IsEmpty()) return false;
    Vec2 centre = child.bounds.Center();
    for (const Cover& cover : built.covers)
      if (cover.order > mine->second && cover.rect.Contains(centre) && !IsSelfOrBelow(cover.object, o)) return true;
    return false;
  });
  for (auto& child : node.children) DropCoveredTexts(child, built);
}

void Number(AccessibleNode& node, int& next) {
  node.readingOrder = next++;
  for (auto& child : node.children) Number(child, next);
}

void Flatten(const AccessibleNode& node, std::vector<AccessibleNode>& out) {
  for (const auto& child : node.children) {
    out.push_back(child);
    // Only the copy loses its children; the recursion reads the original.
    out.back().children.clear();
    Flatten(child, out);
  }
}

// Marks the controls the player can reach now: what keyboard navigation offers (the topmost dialog
// only), and, for pointer use, uncovered at the centre.
void MarkReachable(AccessibleNode& node, const std::vector<Selectable*>& navigable, const std::vector<FocusStop>& stops) {
  std::unordered_map<const Object*, int> linksSeen;  // the links of each text so far: the next one's index
  for (auto& child : node.children) {
    Object* o = child.object.Get();
    int link = child.role == AccessibleRole::Link && o ? linksSeen[o]++ : -1;
    bool shownControl = o && IsControlRole(child.role) && !child.bounds.IsEmpty();
    if (shownControl && child.role == AccessibleRole::Link) {
      // A link is reachable when the keyboard stops at it, or when its text is not covered; a link
      // inside a control counts with it.
      auto* text = o->GetComponent<Text>();
      bool stop = std::any_of(stops.begin(), stops.end(), [&](const FocusStop& s) { return s.text == text && s.link == link; });
      for (Object* h = stop ? nullptr : EventSystem::Current().Raycast(child.bounds.Center()); h && !stop; h = h->Parent())
        if (h == o || (o->Parent() && h == o->Parent())) stop = true;
      child.reachable = stop && !node.state.disabled;
    } else if (auto* s = shownControl ? o->GetComponent<Selectable>() : nullptr; s && !child.state.disabled) {
      bool inScope = navigable.empty() || std::find(navigable.begin(), navigable.end(), s) != navigable.end() ||
                     !s->navigable;
      Object* hit = EventSystem::Current().Raycast(child.bounds.Center());
      bool uncovered = false;
      for (Object* h = hit; h; h = h->Parent())
        if (h == o) {
          uncovered = true;
          break;
        }
      child.reachable = inScope && uncovered;
    }
    MarkReachable(child, navigable, stops);
  }
}

void Collect(const AccessibleNode& node, AccessibleRole role, std::string_view name, std::vector<AccessibleNode>& out) {
  for (const auto& child : node.children) {
    if (child.reachable && child.role == role && (name.empty() || child.name == name)) {
      out.push_back(child);
      out.back().children.clear();
    }
    // Goes on below nodes that do not match, so a button inside a dialog is found.
    Collect(child, role, name, out);
  }
}

}  // namespace

std::string_view RoleName(AccessibleRole role) {
  switch (role) {
    case AccessibleRole::None: return "none";
    case AccessibleRole::Button: return "button";
    case AccessibleRole::Toggle: return "toggle";
    case AccessibleRole::Slider: return "slider";
    case AccessibleRole::TextField: return "text field";
    case AccessibleRole::Link: return "link";
    case AccessibleRole::List: return "list";
    case AccessibleRole::Dialog: return "dialog";
    case AccessibleRole::Heading: return "heading";
    case AccessibleRole::Text: return "text";
  }
  // Reached only by a value outside the enumeration.
  return "none";
}

AccessibleNode Accessibility::Tree() {
  Builder builder;
  WalkCanvas(
      CanvasRoots(), Display::CanvasSize(), [&](Object& o, const PaintState& s) { return builder.Enter(o, s); },
      [&](Object&, const PaintState&) { builder.Leave(); });
  DropCoveredTexts(builder.root, builder);
  auto stops = EventSystem::Current().FocusOrder();
  std::vector<Selectable*> navigable;
  for (const FocusStop& stop : stops)
    if (stop.control) navigable.push_back(stop.control);
  MarkReachable(builder.root, navigable, stops);
  int next = 0;
  for (auto& child : builder.root.children) Number(child, next);
  return std::move(builder.root);
}

std::vector<AccessibleNode> Accessibility::List() {
  std::vector<AccessibleNode> out;
  Flatten(Tree(), out);
  return out;
}

std::vector<AccessibleNode> Accessibility::Find(AccessibleRole role, std::string_view name) {
  std::vector<AccessibleNode> out;
  Collect(Tree(), role, name, out);
  return out;
}

Object* Accessibility::FindControl(AccessibleRole role, std::string_view name) {
  auto found = Find(role, name);
  return found.empty() ? nullptr : found.front().object.Get();
}

std::optional<AccessibleNode> Accessibility::Describe(const Object& object) {
  AccessibleNode node;
  // Passing false for insideControl gives a button's label a node of its own here, although Tree
  // merges it into the button.
  if (!DescribeInto(object, false, node)) return std::nullopt;
  // An inactive object keeps default bounds. readingOrder and reachable stay at their defaults for
  // any object, as only Tree sets them.
  if (object.ActiveInHierarchy()) {
    PaintState state = PaintStateOf(object);
    Rect visible = state.frame.rect.Intersect(state.clip);
    node.bounds = visible.IsEmpty() ? Rect{} : visible;
  }
  return node;
}

std::string Accessibility::Utterance(const AccessibleNode& node) {
  std::string out = node.name;
  // Skips empty parts and puts commas only between parts, so a nameless node does not begin with
  // one.
  auto add = [&out](const std::string& part) {
    if (part.empty()) return;
    if (!out.empty()) out += ", ";
    out += part;
  };
  std::string roleKey;
  switch (node.role) {
    case AccessibleRole::Button: roleKey = "Button"; break;
    case AccessibleRole::Toggle: roleKey = "Toggle"; break;
    case AccessibleRole::Slider: roleKey = "Slider"; break;
    case AccessibleRole::TextField: roleKey = "TextField"; break;
    case AccessibleRole::Link: roleKey = "Link"; break;
    case AccessibleRole::List: roleKey = "List"; break;
    case AccessibleRole::Dialog: roleKey = "Dialog"; break;
    case AccessibleRole::Heading: roleKey = "Heading"; break;
    default: break;
  }
  // Plain text and None have no key, so a text node is spoken without a role. A role with no
  // translation falls back to its English name.
  if (!roleKey.empty()) add(TranslateOr("UI/Accessibility/Role/" + roleKey, RoleName(node.role)));
  if (node.state.checkable)
    add(node.state.checked ? TranslateOr("UI/Accessibility/Checked", "checked")
                           : TranslateOr("UI/Accessibility/NotChecked", "not checked"));
  // The parts come in a fixed order: name, role, checked, value, disabled, description. A disabled
  // toggle gives "Mute, toggle, checked, disabled".
  if (node.role == AccessibleRole::Slider || (node.role == AccessibleRole::TextField && !node.state.valueText.empty()))
    add(node.state.valueText);
  if (node.state.disabled) add(TranslateOr("UI/Accessibility/Disabled", "disabled"));
  // The description is not stored in the node: it is read from the object at this moment and added
  // untranslated.
  if (auto* o = node.object.Get())
    if (auto* a = AccessibleOf(*o); a && !a->description.empty()) add(a->description);
  return out;
}

void Accessibility::SetTranslator(std::function<std::string(std::string_view key)> translator) {
  // Installing an empty function brings the fallbacks back, since TranslateOr tests it before
  // calling.
  Translator() = std::move(translator);
}

std::string Accessibility::Translate(std::string_view key) { return TranslateOr(key, key); }

}  // namespace Engine
