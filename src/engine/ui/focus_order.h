// The keyboard's focus order: which controls and links Tab stops at, and in what order.
//
// A stop is an interactable, navigable control, or a link of a text whose links can be opened (an
// ILinkHandler on the text's object accepts them, or, without one, the event system's openLink is
// active). Only what is shown counts: active, not faded
// out, inside its masks (a control or link scrolled out of a scroll view still counts, so Tab can
// scroll to it) and not covered by something drawn above it that takes the pointer there. While a
// ModalScope with stops is shown, only the stops of the topmost one count. The order is the one a
// reader follows: rows from top to bottom, and left to right within a row.
#pragma once

#include <vector>

#include "engine/math.h"

namespace Engine {

class Object;
class Selectable;
class Text;

// A place keyboard focus can rest: a control, or one link of a text.
struct FocusStop {
  Selectable* control = nullptr;  // set for a control
  Text* text = nullptr;           // set for a link: its text and its index among the text's links
  int link = -1;
  Rect bounds;                    // where it is shown (for one scrolled out, where it lies), canvas units
};

// Whether the links of the text on that object open now: its own ILinkHandler, or the fallback.
bool LinksOpen(const Object& object);

// The stops of the screen now, in reading order.
std::vector<FocusStop> CollectFocusStops();

// Puts rectangles in reading order: rows top to bottom (a rectangle whose centre lies within the
// height of the first one of a row joins that row), left to right within a row. Stable for ties.
void SortInReadingOrder(std::vector<FocusStop>& stops);

}  // namespace Engine
