/*
 * Compares two lists of accessible elements and writes the difference as a JSON object for a web
 * page. MirrorUpdate matches entries by key and emits only the members that are needed: removed
 * keys, new or changed entries in full, the key order and the newly focused key. An empty string
 * means there is nothing to send.
 */
#include "engine/platform/web/aria_diff.h"

#include <cstdio>
#include <unordered_map>

namespace Engine::Web {

namespace {

// Six significant digits keep float noise out of the JSON: 0.1f is written as 0.1, not as its
// longer double value.
std::string Number(float value) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.6g", static_cast<double>(value));
  return buffer;
}

std::string EntryJson(const MirrorEntry& e) {
  std::string out = "{\"key\":" + JsonString(e.key) + ",\"role\":\"" + PageRole(e.role) + "\",\"name\":" +
                    JsonString(e.name) + ",\"parent\":" + JsonString(e.parent);
  out += ",\"x\":" + std::to_string(e.x) + ",\"y\":" + std::to_string(e.y) + ",\"w\":" + std::to_string(e.width) +
         ",\"h\":" + std::to_string(e.height);
  if (e.level) out += ",\"level\":" + std::to_string(e.level);
  // A negative checked value means the state does not apply, so the member is left out rather than
  // sent as false.
  if (e.checked >= 0) out += std::string(",\"checked\":") + (e.checked ? "true" : "false");
  if (e.disabled) out += ",\"disabled\":true";
  if (e.role == AccessibleRole::Slider)
    out += ",\"value\":" + Number(e.value) + ",\"min\":" + Number(e.minValue) + ",\"max\":" + Number(e.maxValue) +
           ",\"valueText\":" + JsonString(e.valueText);
  if (e.role == AccessibleRole::TextField) {
    out += ",\"text\":" + JsonString(e.text);
    if (e.password) out += ",\"password\":true";
  }
  return out + "}";
}

std::string FocusedKey(const std::vector<MirrorEntry>& entries) {
  for (const auto& e : entries)
    if (e.focused) return e.key;
  return {};
}

}  // namespace

const char* PageRole(AccessibleRole role) {
  switch (role) {
    case AccessibleRole::Button: return "button";
    case AccessibleRole::Toggle: return "checkbox";
    case AccessibleRole::Slider: return "slider";
    case AccessibleRole::TextField: return "textbox";
    case AccessibleRole::Link: return "link";
    case AccessibleRole::Dialog: return "dialog";
    case AccessibleRole::Heading: return "heading";
    case AccessibleRole::List: return "list";
    case AccessibleRole::Text: return "text";
    case AccessibleRole::None: break;
  }
  return "text";
}

std::string JsonString(const std::string& text) {
  std::string out = "\"";
  // The unsigned type matters: as signed chars, UTF-8 bytes from 0x80 up would be negative and
  // fall into the control-character branch. Here they pass through unchanged.
  for (unsigned char c : text) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (c < 0x20) {
          char escape[8];
          std::snprintf(escape, sizeof escape, "\\u%04x", c);
          out += escape;
        } else {
          out += static_cast<char>(c);
        }
    }
  }
  return out + "\"";
}

// For example, going from keys A, B to A, C with A unchanged gives remove [B], set with C's entry,
// and order [A, C].
std::string MirrorUpdate(const std::vector<MirrorEntry>& before, const std::vector<MirrorEntry>& after) {
  std::unordered_map<std::string, const MirrorEntry*> old;
  // The map points into before, which must stay unchanged during the call. For a repeated key,
  // emplace keeps the first entry.
  for (const auto& e : before) old.emplace(e.key, &e);
  std::unordered_map<std::string, bool> kept;
  std::string set, remove;
  // Different lengths count as reordered at once, which also keeps before[i] below within bounds.
  bool reordered = before.size() != after.size();
  for (size_t i = 0; i < after.size(); ++i) {
    const MirrorEntry& e = after[i];
    kept.emplace(e.key, true);
    auto found = old.find(e.key);
    if (!reordered && before[i].key != e.key) reordered = true;
    // An unchanged entry is skipped only after its key is marked as kept and its position
    // compared, so a pure move still sends the order.
    if (found != old.end() && *found->second == e) continue;
    if (!set.empty()) set += ",";
    set += EntryJson(e);
  }
  for (const auto& e : before)
    if (!kept.count(e.key)) remove += (remove.empty() ? "" : ",") + JsonString(e.key);
  std::string focus = FocusedKey(after);
  // Reported only when an entry holds focus in the new list; losing focus altogether sends
  // nothing.
  bool focusMoved = !focus.empty() && focus != FocusedKey(before);
  if (set.empty() && remove.empty() && !reordered && !focusMoved) return {};

  std::string out = "{";
  auto member = [&out](const std::string& name, const std::string& value) {
    // A size above 1 means a member already follows the opening brace, so a comma is due.
    if (out.size() > 1) out += ",";
    out += "\"" + name + "\":" + value;
  };
  if (!remove.empty()) member("remove", "[" + remove + "]");
  if (!set.empty()) member("set", "[" + set + "]");
  if (reordered) {
    std::string order;
    // Lists every key of the new list, not just the moved ones, so the order can be rebuilt
    // without the previous one.
    for (const auto& e : after) order += (order.empty() ? "" : ",") + JsonString(e.key);
    member("order", "[" + order + "]");
  }
  if (focusMoved) member("focus", JsonString(focus));
  return out + "}";
}

}  // namespace Engine::Web
