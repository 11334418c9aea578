// The accessibility tree: what a screen reader, self-voicing, the web page's mirror and automated
// players see of the screen, independent of pixels.
//
// Contents
//   AccessibleRole   the kinds of node (button, toggle, slider, text field, link, list, dialog, ...)
//   AccessibleState  checked, disabled, focused, value
//   AccessibleNode   one node: role, name, state, reading order, bounds, children
//   Accessible       a component that names or re-roles an object for the tree, or hides it
//   Accessibility    builds the tree of the loaded scenes, lists it in reading order, finds controls
//
// Roles come from the components on an object: Button, Toggle, Slider, InputField, ScrollRect
// (list) and ModalScope (dialog); a Text outside any control is a text node (a heading when its
// size is a heading's, 44 reference units or more), and each link in a text is a link node below
// it. An Accessible component overrides the role and the name. A control's name is its Accessible
// label if it has one, else the visible text on it or below it: either way in the language the
// screen shows now. Reading order is the drawing order (a parent before its children), which is
// the order screens are built in. A text that an opaque picture or panel drawn after it covers (an
// earlier page under a later one) is left out. A link reads as reachable where the keyboard stops at
// it (see focus_order.h) or where nothing covers it.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math.h"
#include "engine/object.h"

namespace Engine {

class Selectable;

enum class AccessibleRole { None, Button, Toggle, Slider, TextField, Link, List, Dialog, Heading, Text };

// The role's lower-case English name ("button", "text field", ...), for logs and tests.
std::string_view RoleName(AccessibleRole role);

struct AccessibleState {
  bool checkable = false;         // a toggle: `checked` is meaningful
  bool checked = false;
  bool disabled = false;          // shown but not usable now
  bool focused = false;           // has keyboard focus
  std::optional<float> value;     // a slider's value
  std::string valueText;          // a slider's value as shown, or a text field's text (masked for passwords)
  friend bool operator==(const AccessibleState&, const AccessibleState&) = default;
};

struct AccessibleNode {
  AccessibleRole role = AccessibleRole::None;
  std::string name;               // in the current language
  AccessibleState state;
  int readingOrder = 0;           // 0, 1, 2, ... over the whole tree, in reading order
  Rect bounds;                    // the visible part, in canvas units
  Weak<Object> object;            // the object the node stands for
  std::string linkId;             // a link node's id
  bool reachable = false;         // a control a pointer or the keyboard can use now (see Find)
  std::vector<AccessibleNode> children;
};

// Names or re-roles an object in the tree, or hides it (and everything below) from the tree.
class Accessible : public Component {
 public:
  AccessibleRole role = AccessibleRole::None;  // None: the role the components give
  std::string label;                           // a name already in the current language; empty: none
  std::string labelKey;                        // a string-table key, looked up at each read; wins over label
  std::string description;                     // an extra hint read after the name
  // True: without a label, a control's name is every visible text on it or below it, in drawing
  // order, joined by ", " (a card that shows a name and an occupation), not only the first.
  bool nameFromAllTexts = false;
  bool hidden = false;                         // true: neither it nor its children are in the tree
};

class Accessibility {
 public:
  // The root of the tree of the loaded scenes (role None, no name), its children in reading order.
  static AccessibleNode Tree();
  // Every node of the tree, flattened in reading order.
  static std::vector<AccessibleNode> List();
  // The reachable controls (visible, interactable, in the topmost dialog if one is open, and not
  // covered by something drawn above their centre) with that role and, when name is not empty,
  // exactly that name.
  static std::vector<AccessibleNode> Find(AccessibleRole role, std::string_view name = {});
  // The object of the first reachable control with that role and name; null when there is none.
  static Object* FindControl(AccessibleRole role, std::string_view name);
  // The node for one object (its role, name and state), as it would appear in the tree.
  static std::optional<AccessibleNode> Describe(const Object& object);
  // What a screen reader says for a node: "Name, button, disabled", "Music, slider, 80", ...
  static std::string Utterance(const AccessibleNode& node);

  // Looks up string-table keys for Accessible::labelKey (the localisation layer installs it);
  // without one, the key itself is the name.
  static void SetTranslator(std::function<std::string(std::string_view key)> translator);
  static std::string Translate(std::string_view key);
};

}  // namespace Engine
