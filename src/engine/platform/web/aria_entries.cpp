/*
 * Flattens an accessibility tree into the list of entries the page is to show. MirrorEntries
 * starts at the topmost dialog if there is one, otherwise at the root, and a Collector walks down
 * from there, adding a node before its children so that the list keeps the tree's order. Nodes
 * that yield no entry are still walked through. The MirrorKeys passed in outlives the call, which
 * is what gives an object the same key in one listing after another.
 */
#include "engine/platform/web/aria_entries.h"

#include <cmath>

#include "engine/render/display.h"
#include "engine/ui/event_system.h"
#include "engine/ui/input_field.h"
#include "engine/ui/slider.h"

namespace Engine::Web {

namespace {

bool IsControl(AccessibleRole role) {
  return role == AccessibleRole::Button || role == AccessibleRole::Toggle || role == AccessibleRole::Slider ||
         role == AccessibleRole::TextField || role == AccessibleRole::Link;
}

bool HasWords(const std::string& text) { return text.find_first_not_of(" \t\r\n") != std::string::npos; }

// A disabled control is shown when nothing covers its centre (reachable controls are already known to be).
bool Uncovered(const AccessibleNode& node) {
  const Object* object = node.object.Get();
  if (!object || node.bounds.IsEmpty()) return false;
  // The ray may hit a child of the control, such as its label, so the hit's parents are climbed
  // until the control or the root is reached.
  for (const Object* hit = EventSystem::Current().Raycast(node.bounds.Center()); hit; hit = hit->Parent())
    if (hit == object) return true;
  return false;
}

// The last dialog in reading order: the one drawn on top.
const AccessibleNode* TopmostDialog(const AccessibleNode& node) {
  const AccessibleNode* found = nullptr;
  for (const auto& child : node.children) {
    // Later finds replace earlier ones, and a nested dialog replaces the one around it: with A
    // holding B, followed by C, found goes A, B, C.
    if (child.role == AccessibleRole::Dialog) found = &child;
    if (const AccessibleNode* inner = TopmostDialog(child)) found = inner;
  }
  return found;
}

struct Collector {
  MirrorKeys& keys;
  std::vector<MirrorEntry> out;
  bool headingSeen = false;

  // link is the index of a link, or -1 for other nodes; parentBounds is used for links only.
  void Add(const AccessibleNode& node, const Rect& parentBounds, const std::string& dialog, int link) {
    Object* object = node.object.Get();
    if (!object) return;
    // A link's rectangle is where its words are laid out; only the part its text shows counts.
    Rect bounds = link >= 0 ? node.bounds.Intersect(parentBounds) : node.bounds;
    if (link >= 0 && bounds.IsEmpty()) return;
    bool control = IsControl(node.role);
    if (control && !node.reachable && !(node.state.disabled && Uncovered(node))) return;
    if ((node.role == AccessibleRole::Text || node.role == AccessibleRole::Heading) &&
        (!HasWords(node.name) || node.bounds.IsEmpty()))
      return;
    if (node.role == AccessibleRole::None || node.role == AccessibleRole::List) return;
    MirrorEntry entry;
    entry.key = keys.KeyOf(*object);
    // The index tells apart links that belong to the same object.
    if (link >= 0) entry.key += "." + std::to_string(link);
    entry.role = node.role;
    entry.name = node.name;
    entry.parent = node.role == AccessibleRole::Dialog ? std::string() : dialog;
    if (node.role == AccessibleRole::Heading) {
      // Only headings that passed the tests above count, so an empty one does not use up level 1.
      entry.level = headingSeen ? 2 : 1;
      headingSeen = true;
    }
    if (node.state.checkable) entry.checked = node.state.checked ? 1 : 0;
    entry.disabled = node.state.disabled;
    entry.focused = node.state.focused;
    if (auto* slider = object->GetComponent<Slider>(); slider && node.role == AccessibleRole::Slider) {
      entry.value = slider->Value();
      entry.minValue = slider->minValue;
      entry.maxValue = slider->maxValue;
      entry.valueText = node.state.valueText;
    }
    if (auto* field = object->GetComponent<InputField>(); field && node.role == AccessibleRole::TextField) {
      entry.text = field->GetText();
      entry.password = field->contentType == InputField::ContentType::Password;
    }
    Vec2 a = Display::CanvasToWindow(bounds.Position());
    Vec2 b = Display::CanvasToWindow({bounds.Right(), bounds.Bottom()});
    entry.x = static_cast<int>(std::lround(a.x));
    entry.y = static_cast<int>(std::lround(a.y));
    // Both corners are rounded before subtracting, so neighbours that share an edge still meet:
    // 10.4 to 20.6 gives x 10 and width 21 - 10 = 11. The minimum of 1 keeps tiny elements
    // present.
    entry.width = std::max(1, static_cast<int>(std::lround(b.x)) - entry.x);
    entry.height = std::max(1, static_cast<int>(std::lround(b.y)) - entry.y);
    entry.object = object;
    entry.link = link;
    out.push_back(std::move(entry));
  }

  void Walk(const AccessibleNode& node, const std::string& dialog) {
    int links = 0;
    for (const auto& child : node.children) {
      bool isLink = child.role == AccessibleRole::Link;
      Add(child, node.bounds, dialog, isLink ? links : -1);
      // Counted even when Add left the link out, so a clipped link does not shift the index and
      // key of those after it.
      if (isLink) ++links;
      std::string inner = dialog;
      if (child.role == AccessibleRole::Dialog && child.object.Get()) inner = keys.KeyOf(*child.object.Get());
      Walk(child, inner);
    }
  }
};

}  // namespace

std::string MirrorKeys::KeyOf(const Object& object) {
  auto found = known_.find(&object);
  // A dead object's entry is overwritten with the next serial; serials only go up, so an old key
  // does not come back.
  if (found == known_.end() || found->second.token.expired() || !found->second.token.lock()->alive)
    found = known_.insert_or_assign(&object, Known{object.LifeToken(), next_++}).first;
  return "n" + std::to_string(found->second.serial);
}

void MirrorKeys::Forget() {
  std::erase_if(known_, [](const auto& item) {
    auto token = item.second.token.lock();
    return !token || !token->alive;
  });
}

std::vector<MirrorEntry> MirrorEntries(const AccessibleNode& root, MirrorKeys& keys) {
  Collector collector{keys, {}};
  if (const AccessibleNode* dialog = TopmostDialog(root)) {
    collector.Add(*dialog, {}, {}, -1);
    collector.Walk(*dialog, dialog->object.Get() ? keys.KeyOf(*dialog->object.Get()) : std::string());
  } else {
    collector.Walk(root, {});
  }
  // A member of a local is not moved implicitly; without std::move the list would be copied.
  return std::move(collector.out);
}

}  // namespace Engine::Web
