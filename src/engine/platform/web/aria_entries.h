// What the page's ARIA layer shows of the accessibility tree: one MirrorEntry per element, flat, in
// reading order. Only what a player can use or read now is listed: the reachable controls (and the
// disabled ones a player can see), the headings and texts, and the dialogs; while a dialog is open
// only the topmost dialog and what lies inside it. Bounds are in window pixels (the canvas's
// backing pixels in the browser).
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/ui/accessibility.h"

namespace Engine::Web {

struct MirrorEntry {
  std::string key;             // the node's identity, stable while its object lives ("n12", "n12.0" for a link)
  AccessibleRole role = AccessibleRole::None;
  std::string name;            // in the current language
  std::string parent;          // the key of the dialog it lies in; empty: the layer itself
  int level = 0;               // a heading's level (1 for the first of the screen, 2 after it)
  int checked = -1;            // a toggle: 0 or 1; -1: not checkable
  bool disabled = false;
  bool focused = false;        // has the engine's keyboard focus
  float value = 0, minValue = 0, maxValue = 0;  // a slider's value and range
  std::string valueText;       // a slider's value as shown
  std::string text;            // a text field's text (unmasked: the page masks password fields)
  bool password = false;
  int x = 0, y = 0, width = 0, height = 0;
  Weak<Object> object;         // what the entry stands for
  int link = -1;               // a link's index among its text's links
  friend bool operator==(const MirrorEntry&, const MirrorEntry&) = default;
};

// Gives each object a key of its own for as long as it lives (an address reused by a new object
// gets a new key).
class MirrorKeys {
 public:
  std::string KeyOf(const Object& object);
  void Forget();  // drops the keys of objects that are gone

 private:
  struct Known {
    std::weak_ptr<Lifetime::Token> token;
    int serial;
  };
  std::unordered_map<const Object*, Known> known_;
  int next_ = 1;
};

// The entries of a tree (Accessibility::Tree()), in reading order.
std::vector<MirrorEntry> MirrorEntries(const AccessibleNode& root, MirrorKeys& keys);

}  // namespace Engine::Web
