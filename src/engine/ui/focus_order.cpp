#include "engine/ui/focus_order.h"

#include <algorithm>
#include <unordered_map>

#include "engine/render/canvas_walk.h"
#include "engine/render/display.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/modal_scope.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"

namespace Engine {

namespace {

// A pointer target as Raycast sees it: where it can be hit, in drawing order.
struct Target {
  Graphic* graphic;
  Object* object;
  Rect frame;  // the object's rectangle
  Rect clip;
};

struct Candidate {
  FocusStop stop;
  Object* object = nullptr;  // what must not be covered: the control, the text, or its scroll view
  Rect probe;                // where it must not be covered
  int scope = 0;             // the innermost ModalScope above it (0: none), numbered in drawing order
};

Object* ScrollViewAbove(Object& object) {
  for (Object* p = object.Parent(); p; p = p->Parent())
    if (p->GetComponent<ScrollRect>()) return p;
  return nullptr;
}

bool IsSelfOrBelow(const Object* o, const Object* ancestor) {
  for (; o; o = o->Parent())
    if (o == ancestor) return true;
  return false;
}

// Where a stop at rect is probed for cover: its visible part, or for one scrolled out of its scroll
// view, the visible part of the scroll view. False when it is not shown at all.
bool Probe(Object& object, const Rect& rect, const Rect& clip, Candidate& candidate,
           const std::unordered_map<const Object*, Rect>& visible) {
  Rect shown = rect.Intersect(clip);
  if (!shown.IsEmpty()) {
    candidate.probe = shown;
    return true;
  }
  Object* scroll = ScrollViewAbove(object);
  if (!scroll) return false;
  auto found = visible.find(scroll);
  if (found == visible.end() || found->second.IsEmpty()) return false;
  candidate.object = scroll;
  candidate.probe = found->second;
  return true;
}

}  // namespace

bool LinksOpen(const Object& object) {
  bool handled = false;
  for (auto* c : object.Components())
    if (auto* h = dynamic_cast<ILinkHandler*>(c); h && c->IsActiveAndEnabled()) {
      if (h->AcceptsLinks()) return true;
      handled = true;
    }
  const EventSystem& events = EventSystem::Current();
  return !handled && events.openLink && events.openLinksActive && events.openLinksActive();
}

void SortInReadingOrder(std::vector<FocusStop>& stops) {
  std::stable_sort(stops.begin(), stops.end(), [](const FocusStop& a, const FocusStop& b) { return a.bounds.y < b.bounds.y; });
  std::vector<FocusStop> out;
  out.reserve(stops.size());
  for (size_t start = 0; start < stops.size();) {
    const Rect& first = stops[start].bounds;
    size_t end = start + 1;
    while (end < stops.size() && stops[end].bounds.Center().y <= first.Bottom()) ++end;
    std::stable_sort(stops.begin() + start, stops.begin() + end,
                     [](const FocusStop& a, const FocusStop& b) { return a.bounds.x < b.bounds.x; });
    for (size_t i = start; i < end; ++i) out.push_back(stops[i]);
    start = end;
  }
  stops = std::move(out);
}


std::vector<FocusStop> CollectFocusStops() {
  std::vector<Candidate> found;
  std::vector<Target> targets;
  std::unordered_map<const Object*, int> drawOrder;
  std::unordered_map<const Object*, Rect> scrollViews;  // each scroll view's visible part
  std::vector<int> scopes{0};
  std::vector<bool> usable{true};
  int scopeCount = 0;
  WalkCanvas(
      CanvasRoots(), Display::CanvasSize(),
      [&](Object& object, const PaintState& state) {
        drawOrder.emplace(&object, static_cast<int>(drawOrder.size()));
        auto* scope = object.GetComponent<ModalScope>();
        bool opens = scope && scope->Enabled() && state.opacity > 0;
        scopes.push_back(opens ? ++scopeCount : scopes.back());
        // Everything walked may take the pointer; only what is seen and usable holds stops.
        if (state.blocksRaycasts)
          for (auto* c : object.Components())
            if (auto* g = dynamic_cast<Graphic*>(c); g && g->Enabled() && g->raycastTarget)
              targets.push_back({g, &object, state.frame.rect, state.clip});
        usable.push_back(usable.back() && state.opacity > 0 && state.interactable);
        if (!usable.back()) return true;
        if (object.GetComponent<ScrollRect>()) scrollViews.emplace(&object, state.frame.rect.Intersect(state.clip));
        for (auto* s : object.GetComponents<Selectable>()) {
          if (!s->navigable || !s->interactable || !s->IsActiveAndEnabled() || state.frame.rect.IsEmpty()) continue;
          Candidate c{{s, nullptr, -1, state.frame.rect}, &object, {}, scopes.back()};
          if (Probe(object, state.frame.rect, state.clip, c, scrollViews)) found.push_back(c);
        }
        auto* text = object.GetComponent<Text>();
        if (text && text->Enabled() && text->richText && LinksOpen(object)) {
          std::vector<bool> seen;
          for (const LinkArea& area : text->LinkRects()) {
            if (area.link < 0) continue;
            if (seen.size() <= static_cast<size_t>(area.link)) seen.resize(area.link + 1, false);
            if (seen[area.link]) continue;  // a link broken over lines stops once, at its first line
            seen[area.link] = true;
            Candidate c{{nullptr, text, area.link, area.rect}, &object, {}, scopes.back()};
            if (Probe(object, area.rect, state.clip, c, scrollViews)) found.push_back(c);
          }
        }
        return true;
      },
      [&](Object&, const PaintState&) {
        scopes.pop_back();
        usable.pop_back();
      });

  // What the pointer would hit at a point (as EventSystem::Raycast finds it, from what was walked).
  auto topmost = [&](Vec2 point) -> Object* {
    for (auto it = targets.rbegin(); it != targets.rend(); ++it)
      if (it->clip.Contains(point) && it->frame.Contains(point) && it->graphic->IsHit(point, it->frame)) return it->object;
    return nullptr;
  };
  // Covered: what takes the pointer at the centre is drawn later and is not part of the stop.
  auto covered = [&](const Candidate& c) {
    Object* hit = topmost(c.probe.Center());
    if (!hit || IsSelfOrBelow(hit, c.object)) return false;
    auto hitAt = drawOrder.find(hit), mine = drawOrder.find(c.object);
    return hitAt != drawOrder.end() && mine != drawOrder.end() && hitAt->second > mine->second;
  };
  std::erase_if(found, covered);
  // The topmost scope that holds a stop wins; a scope without stops leaves the rest reachable.
  int lastScope = 0;
  for (const auto& c : found) lastScope = std::max(lastScope, c.scope);
  std::vector<FocusStop> out;
  for (const auto& c : found)
    if (c.scope == lastScope) out.push_back(c.stop);
  SortInReadingOrder(out);
  return out;
}

}  // namespace Engine
