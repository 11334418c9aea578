// The changes that bring the page's ARIA layer from one list of entries to the next, as the JSON
// text the page script applies (aria_mirror.js):
//   {"remove": [key, ...],                 elements that are gone
//    "set": [{"key": ..., ...}, ...],      elements that are new or changed (every field of the entry)
//    "order": [key, ...],                  all keys in reading order, when the set or its order changed
//    "focus": key}                         the element the engine's focus moved to
// Members without news are left out; no change at all gives an empty text.
#pragma once

#include <string>
#include <vector>

#include "engine/platform/web/aria_entries.h"

namespace Engine::Web {

std::string MirrorUpdate(const std::vector<MirrorEntry>& before, const std::vector<MirrorEntry>& after);

// The role's name in the page ("button", "checkbox", "slider", "textbox", "link", "dialog", "heading", "text").
const char* PageRole(AccessibleRole role);

// text as a JSON string literal, quotes included.
std::string JsonString(const std::string& text);

}  // namespace Engine::Web
