// Where text is drawn: the rectangle each shown text's lines cover (placed in its box as aligned,
// running past the box where they do not fit), cut by the clipping rectangles above it (a scroll view's viewport). A card's
// check lists every text under it whose ink leaves the card, enters a zone kept free of text, or
// runs into another text.
#pragma once

#include <optional>
#include <utility>
#include <string>
#include <vector>

#include "engine/object.h"
#include "engine/render/display.h"
#include "engine/render/layout.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/text.h"

namespace VantorTest {

// The ink of text in canvas units, clipped by its masks; nullopt when nothing of it is visible.
inline std::optional<Engine::Rect> InkOf(Engine::Text& text) {
  Engine::Object& o = *text.GetObject();
  if (text.PlainText().empty()) return std::nullopt;
  Engine::Rect box = Engine::CanvasRectOf(o);
  Engine::Vec2 lines = text.Layout().size * (1.0f / Engine::Display::Scale());
  // The lines placed in the box as aligned; lines wider or taller than the box run past it.
  auto place = [](float start, float room, float used, int where) {
    return where == 0 ? start : where == 1 ? start + (room - used) / 2 : start + room - used;
  };
  Engine::Rect ink{place(box.x, box.width, lines.x, static_cast<int>(text.alignment)),
                   place(box.y, box.height, lines.y, static_cast<int>(text.verticalAlignment)), lines.x, lines.y};
  for (Engine::Object* up = o.Parent(); up; up = up->Parent())
    if (up->GetComponent<Engine::RectMask>()) {
      ink = ink.Intersect(Engine::CanvasRectOf(*up));
      if (ink.IsEmpty()) return std::nullopt;
    }
  return ink;
}

inline std::string Describe(const Engine::Text& text, const Engine::Rect& ink) {
  return text.GetObject()->Path() + ": ink " + std::to_string(ink.x) + "," + std::to_string(ink.y) + " " +
         std::to_string(ink.width) + "x" + std::to_string(ink.height);
}

// A fault for each shown text under card whose ink leaves the card, meets a kept zone, or runs into
// another text's ink.
inline std::vector<std::string> InkOutside(Engine::Object& card, const std::vector<Engine::Rect>& keptFree = {}) {
  std::vector<std::string> faults;
  Engine::Rect bounds = Engine::CanvasRectOf(card).Inflated(0.5f);
  std::vector<std::pair<Engine::Text*, Engine::Rect>> drawn;
  for (Engine::Text* text : card.GetComponentsInChildren<Engine::Text>(false)) {
    std::optional<Engine::Rect> ink = InkOf(*text);
    if (!ink) continue;
    for (auto& [other, otherInk] : drawn)
      if (Engine::Rect both = ink->Inflated(-1).Intersect(otherInk.Inflated(-1)); !both.IsEmpty())
        faults.push_back(Describe(*text, *ink) + " runs into " + Describe(*other, otherInk));
    drawn.emplace_back(text, *ink);
    bool outside = ink->x < bounds.x || ink->y < bounds.y || ink->Right() > bounds.Right() || ink->Bottom() > bounds.Bottom();
    bool inZone = false;
    for (const Engine::Rect& zone : keptFree) inZone = inZone || !ink->Intersect(zone).IsEmpty();
    if (outside || inZone) faults.push_back(Describe(*text, *ink) + (inZone ? " (in a kept zone)" : " (past its card)"));
  }
  return faults;
}

}  // namespace VantorTest
