#include "engine/ui/event_system.h"

#include <algorithm>
#include <cmath>

#include "engine/render/canvas_walk.h"
#include "engine/render/display.h"
#include "engine/render/layout.h"
#include "engine/runtime.h"
#include "engine/time.h"
#include "engine/ui/graphic.h"
#include "engine/ui/modal_scope.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"

namespace Engine {

namespace {

constexpr float kDragThreshold = 10;  // canvas units the pointer must move before a drag begins
int64_t renderedFrame = -1;           // the last frame whose render stage ran

template <typename H>
bool HasHandler(const Object& o) {
  for (auto* c : o.Components())
    if (c->IsActiveAndEnabled() && dynamic_cast<H*>(c)) return true;
  return false;
}

// Starts at o itself, so the nearest handler wins: a click on a label inside a button finds the
// button when the label has no handler.
template <typename H>
Object* FindHandler(Object* o) {
  for (; o; o = o->Parent())
    if (!o->IsDestroyed() && HasHandler<H>(*o)) return o;
  return nullptr;
}

// Calls every handler of type H on the object, not just the first. Life and activity are tested
// for each component in turn, since a handler called earlier in the loop may have destroyed or
// disabled a later one.
template <typename H, typename F>
void Send(Object* o, F f) {
  if (!o || o->IsDestroyed()) return;
  for (auto* c : o->Components()) {
    if (!c->IsAlive() || !c->IsActiveAndEnabled()) continue;
    if (auto* h = dynamic_cast<H*>(c)) f(*h);
  }
}

// True when o lies below ancestor.
bool IsBelow(const Object* o, const Object* ancestor) {
  for (const Object* p = o ? o->Parent() : nullptr; p; p = p->Parent())
    if (p == ancestor) return true;
  return false;
}

// The frame a press belongs to: the current one while a frame runs, else the next.
int64_t InputFrame() { return renderedFrame == Time::frameCount ? Time::frameCount + 1 : Time::frameCount; }

}  // namespace

EventSystem::EventSystem() {
  getClipboard = [this] { return clipboard_; };
  setClipboard = [this](const std::string& text) { clipboard_ = text; };
}

EventSystem& EventSystem::Current() {
  static EventSystem system;
  Runtime* runtime = Runtime::Current();
  // A new run (even one at the address of the last) starts clean: the hook holding the token dies
  // with the runtime that ran it.
  if (runtime != system.owner_ || system.runToken_.expired()) {
    system.Reset();
    system.owner_ = runtime;
    renderedFrame = Time::frameCount;
    // The render hook keeps the token alive once this function returns. Without a runtime nothing
    // holds it, so it expires and the next call resets again.
    auto token = std::make_shared<int>(0);
    system.runToken_ = token;
    if (runtime) runtime->AddRenderHook([token] { renderedFrame = Time::frameCount; });
  }
  return system;
}

void EventSystem::Reset() {
  // Listeners and the clipboard belonged to the run that ended.
  OnFocusChanged.Clear();
  OnCancel.Clear();
  OnKeyDown.Clear();
  clipboard_.clear();
  getClipboard = [this] { return clipboard_; };
  setClipboard = [this](const std::string& text) { clipboard_ = text; };
  pointers_.clear();
  mousePosition_ = pointerPosition_ = {};
  startTextInput = nullptr;
  stopTextInput = nullptr;
  openLink = nullptr;
  openLinksActive = nullptr;
  textInput_ = false;
  std::fill(std::begin(pressFrame_), std::end(pressFrame_), -1);
  focused_.Reset();
  focusedLinkText_.Reset();
  focusedLink_ = -1;
  focusHighlight_ = false;
}

PointerEvent EventSystem::MakeEvent(const Pointer& p, int id) const {
  PointerEvent e;
  e.pointerId = id;
  e.button = p.button;
  e.position = p.position;
  e.pressPosition = p.pressPosition;
  e.dragging = p.dragging;
  return e;
}

Object* EventSystem::Raycast(Vec2 point) const {
  Object* hit = nullptr;
  WalkCanvas(CanvasRoots(), Display::CanvasSize(), [&](Object& object, const PaintState& state) {
    // A miss still lets the walk go on, since a child may extend beyond its parent's rectangle or
    // belong to a group that ignores the blocking one.
    if (!state.blocksRaycasts || !state.clip.Contains(point) || !state.frame.rect.Contains(point)) return true;
    for (auto* c : object.Components()) {
      auto* g = dynamic_cast<Graphic*>(c);
      if (g && g->Enabled() && g->raycastTarget && g->IsHit(point, state.frame.rect)) {
        hit = &object;
        break;
      }
    }
    return true;
  });
  return hit;
}

Text* EventSystem::FallbackLinkAt(Vec2 point, std::string* linkId) const {
  if (!openLink || !openLinksActive || !openLinksActive()) return nullptr;
  Text* link = nullptr;
  std::string id;
  WalkCanvas(CanvasRoots(), Display::CanvasSize(), [&](Object& object, const PaintState& state) {
    if (!state.blocksRaycasts || !state.clip.Contains(point) || !state.frame.rect.Contains(point)) return true;
    for (auto* c : object.Components()) {
      auto* g = dynamic_cast<Graphic*>(c);
      if (!g || !g->Enabled()) continue;
      auto* text = dynamic_cast<Text*>(g);
      // On a control a tap presses the control (its links open from the keyboard), unless the text
      // opens its links itself.
      bool plain = text && text->richText && !HasHandler<ILinkHandler>(object) && !FindHandler<Selectable>(&object);
      if (plain && state.interactable) {
        if (auto found = text->FindLinkAt(point)) {
          link = text;
          id = *found;
          break;
        }
      }
      if (g->raycastTarget && g->IsHit(point, state.frame.rect)) {
        link = nullptr;  // something drawn above an earlier link takes the tap
        break;
      }
    }
    return true;
  });
  if (link && linkId) *linkId = id;
  return link;
}

Object* EventSystem::Hovered() const {
  auto it = pointers_.find(0);
  if (it == pointers_.end() || it->second.hovered.empty()) return nullptr;
  return it->second.hovered.front().Get();
}

bool EventSystem::IsPointerDown(PointerButton button) const {
  for (const auto& [id, p] : pointers_)
    if (p.down && p.button == button) return true;
  return false;
}

bool EventSystem::PointerPressedThisFrame(PointerButton button) const {
  return pressFrame_[static_cast<int>(button)] == Time::frameCount;
}

// Compares the old and new chains from target to root. Going from one child of a panel to another
// sends exit to the first and enter to the second, while the panel, in both chains, hears nothing.
void EventSystem::UpdateHover(Pointer& p, int id, Object* target) {
  std::vector<Weak<Object>> chain;
  for (Object* o = target; o; o = o->Parent()) chain.emplace_back(o);
  auto contains = [](const std::vector<Weak<Object>>& list, Object* o) {
    return std::any_of(list.begin(), list.end(), [o](const Weak<Object>& w) { return w.Get() == o; });
  };
  PointerEvent e = MakeEvent(p, id);
  e.target = target;
  std::vector<Weak<Object>> old = std::move(p.hovered);
  p.hovered = chain;
  for (auto& w : old)
    if (Object* o = w.Get(); o && !contains(chain, o)) Send<IPointerExitHandler>(o, [&](auto& h) { h.OnPointerExit(e); });
  // Reversed, so that an outer object is entered before what it contains; the exits above run from
  // the inside out.
  for (auto it = chain.rbegin(); it != chain.rend(); ++it)
    if (Object* o = it->Get(); o && !contains(old, o)) Send<IPointerEnterHandler>(o, [&](auto& h) { h.OnPointerEnter(e); });
}

void EventSystem::PointerMove(Vec2 position, int id) {
  Pointer& p = pointers_[id];
  Vec2 delta = position - p.position;
  p.position = position;
  if (id == 0) mousePosition_ = position;
  pointerPosition_ = position;
  Object* target = Raycast(position);
  // A touch hovers only while it is down.
  if (id == 0 || p.down) UpdateHover(p, id, target);
  if (!p.down) return;
  PointerEvent e = MakeEvent(p, id);
  e.delta = delta;
  e.target = target;
  if (!p.dragging && p.dragHandler) {
    Vec2 moved = position - p.pressPosition;
    if (std::hypot(moved.x, moved.y) >= kDragThreshold) {
      p.dragging = true;
      e.dragging = true;
      Send<IBeginDragHandler>(p.dragHandler.Get(), [&](auto& h) { h.OnBeginDrag(e); });
      p.linkText.Reset();  // a drag is no tap on a link
      // A drag taken over by another handler (a scroll view under a button) cancels the press.
      Object* press = p.pressHandler.Get();
      if (press && press != p.dragHandler.Get()) {
        Send<IPointerUpHandler>(press, [&](auto& h) { h.OnPointerUp(e); });
        p.pressHandler.Reset();
      }
      if (p.clickHandler.Get() != p.dragHandler.Get()) p.clickHandler.Reset();
    }
  }
  if (p.dragging) Send<IDragHandler>(p.dragHandler.Get(), [&](auto& h) { h.OnDrag(e); });
}

void EventSystem::PointerDown(Vec2 position, PointerButton button, int id) {
  PointerMove(position, id);
  Pointer& p = pointers_[id];
  p.down = true;
  p.dragging = false;
  p.button = button;
  p.pressPosition = position;
  pressFrame_[static_cast<int>(button)] = InputFrame();
  focusHighlight_ = false;
  Object* target = Raycast(position);
  if (id != 0) UpdateHover(p, id, target);
  PointerEvent e = MakeEvent(p, id);
  e.target = target;
  Object* down = FindHandler<IPointerDownHandler>(target);
  Object* click = FindHandler<IPointerClickHandler>(target);
  // A click target nested inside the control that would take the press (a link in a button's
  // label) owns the whole press: the control is neither pressed nor focused.
  bool nested = click && down && click != down && IsBelow(click, down);
  p.clickHandler = click;
  p.pressHandler = nested ? click : (down ? down : click);
  p.dragHandler = FindHandler<IDragHandler>(target);
  p.linkText.Reset();
  p.linkId.clear();
  if (button == PointerButton::Left) {
    // A tap on a link that the fallback opens is the link's alone: what lies under it is not pressed.
    if (Text* link = FallbackLinkAt(position, &p.linkId)) {
      p.linkText = link;
      p.pressHandler.Reset();
      p.clickHandler.Reset();
      SetFocus(nullptr);
      return;
    }
    Object* selectableObject = FindHandler<Selectable>(target);
    auto* selectable = selectableObject ? selectableObject->GetComponent<Selectable>() : nullptr;
    if (click && selectableObject && click != selectableObject && IsBelow(click, selectableObject)) selectable = nullptr;
    if (selectable && selectable->PointOnOwnLink(position)) selectable = nullptr;
    SetFocus(selectable && selectable->IsInteractable() ? selectable : nullptr);
  }
  Send<IPointerDownHandler>(p.pressHandler.Get(), [&](auto& h) { h.OnPointerDown(e); });
}

void EventSystem::PointerUp(Vec2 position, PointerButton button, int id) {
  PointerMove(position, id);
  Pointer& p = pointers_[id];
  if (!p.down) return;
  Object* target = Raycast(position);
  PointerEvent e = MakeEvent(p, id);
  e.target = target;
  p.down = false;
  if (Text* link = p.linkText.Get()) {
    std::string id;
    if (FallbackLinkAt(position, &id) == link && id == p.linkId && openLink) openLink(id);
    p.linkText.Reset();
  }
  Send<IPointerUpHandler>(p.pressHandler.Get(), [&](auto& h) { h.OnPointerUp(e); });
  Object* click = p.clickHandler.Get();
  if (click && FindHandler<IPointerClickHandler>(target) == click)
    Send<IPointerClickHandler>(click, [&](auto& h) { h.OnPointerClick(e); });
  if (p.dragging) Send<IEndDragHandler>(p.dragHandler.Get(), [&](auto& h) { h.OnEndDrag(e); });
  p.dragging = false;
  p.pressHandler.Reset();
  p.clickHandler.Reset();
  p.dragHandler.Reset();
  p.button = button;
  if (id != 0) {
    UpdateHover(p, id, nullptr);
    pointers_.erase(id);
  }
}

void EventSystem::Scroll(Vec2 position, Vec2 delta) {
  PointerMove(position, 0);
  Object* target = Raycast(position);
  PointerEvent e = MakeEvent(pointers_[0], 0);
  e.target = target;
  e.scrollDelta = delta;
  Send<IScrollHandler>(FindHandler<IScrollHandler>(target), [&](auto& h) { h.OnScroll(e); });
}

void EventSystem::Click(Vec2 position) {
  PointerDown(position);
  PointerUp(position);
}

// Aims at the centre of the part the masks leave visible, and the raycast then picks the receiver.
// True means the click was sent, even if something drawn on top took it.
bool EventSystem::Click(const Object* object) {
  if (!object || object->IsDestroyed() || !object->ActiveInHierarchy()) return false;
  PaintState state = PaintStateOf(*object);
  Rect visible = state.frame.rect.Intersect(state.clip);
  if (visible.IsEmpty()) return false;
  Click(visible.Center());
  return true;
}

void EventSystem::Tap(Vec2 position, int touchId) {
  PointerDown(position, PointerButton::Left, touchId);
  PointerUp(position, PointerButton::Left, touchId);
}

void EventSystem::Drag(Vec2 from, Vec2 to, int steps, int id) {
  PointerDown(from, PointerButton::Left, id);
  steps = std::max(steps, 1);
  // Dragging 40 units in 8 steps moves 5 at a time, so the drag begins on the second move, at 10.
  for (int i = 1; i <= steps; ++i) PointerMove(from + (to - from) * (static_cast<float>(i) / steps), id);
  PointerUp(to, PointerButton::Left, id);
}

// ---- keyboard ----

std::vector<FocusStop> EventSystem::FocusOrder() const { return CollectFocusStops(); }

std::vector<Selectable*> EventSystem::Navigable() const {
  std::vector<Selectable*> out;
  for (const FocusStop& stop : FocusOrder())
    if (stop.control) out.push_back(stop.control);
  return out;
}

void EventSystem::SetFocus(Selectable* selectable) { Focus(selectable, nullptr, -1); }

void EventSystem::FocusLink(Text* text, int link) { Focus(nullptr, text, text ? link : -1); }

void EventSystem::Focus(Selectable* selectable, Text* linkText, int link) {
  Selectable* old = focused_.Get();
  if (old == selectable && FocusedLinkText() == linkText && FocusedLinkIndex() == link) return;
  focused_ = selectable;
  focusedLinkText_ = linkText;
  focusedLink_ = link;
  if (old && old != selectable) old->OnFocusChanged(false);
  // The on-screen keyboard is up exactly while a text field has focus.
  bool wantsText = selectable && selectable->AcceptsTextInput();
  if (wantsText && startTextInput) startTextInput(selectable->GetObject() ? PaintStateOf(*selectable->GetObject()).frame.rect : Rect{});
  if (!wantsText && textInput_ && stopTextInput) stopTextInput();
  textInput_ = wantsText;
  if (selectable && old != selectable) selectable->OnFocusChanged(true);
  Object* shown = selectable ? selectable->GetObject() : linkText ? linkText->GetObject() : nullptr;
  if (shown)
    for (Object* p = shown->Parent(); p; p = p->Parent())
      if (auto* scroll = p->GetComponent<ScrollRect>()) {
        std::optional<Rect> area;
        if (linkText)
          for (const LinkArea& a : linkText->LinkRects())
            if (a.link == link) {
              area = a.rect;
              break;
            }
        if (area) scroll->Reveal(*area);
        else scroll->Reveal(*shown);
        break;
      }
  OnFocusChanged.Raise(selectable);
}

void EventSystem::MoveFocus(int step) {
  auto list = FocusOrder();
  if (list.empty()) return;
  Selectable* control = Focused();
  Text* linkText = FocusedLinkText();
  auto it = std::find_if(list.begin(), list.end(), [&](const FocusStop& stop) {
    return stop.control ? stop.control == control : (linkText && stop.text == linkText && stop.link == focusedLink_);
  });
  int n = static_cast<int>(list.size());
  int index = it == list.end() ? (step > 0 ? 0 : n - 1) : ((static_cast<int>(it - list.begin()) + step) % n + n) % n;
  Focus(list[index].control, list[index].text, list[index].link);
}

void EventSystem::ActivateFocusedLink() {
  Text* text = FocusedLinkText();
  Object* object = text ? text->GetObject() : nullptr;
  if (!object || !object->ActiveInHierarchy()) return;
  const TextLayout& layout = text->Layout();
  if (focusedLink_ < 0 || focusedLink_ >= static_cast<int>(layout.links.size())) return;
  std::string id = layout.links[focusedLink_];
  if (!HasHandler<ILinkHandler>(*object)) {
    if (LinksOpen(*object)) openLink(id);
    return;
  }
  Send<ILinkHandler>(object, [&](ILinkHandler& h) {
    if (h.AcceptsLinks()) h.OnLinkActivated(id);
  });
}

void EventSystem::Navigate(MoveDirection direction) {
  Selectable* current = Focused();
  auto list = Navigable();
  if (list.empty()) return;
  // From a focused link the arrows move on to the nearest control, measured from the link's words.
  std::optional<Rect> link;
  if (Text* text = FocusedLinkText(); text && text->GetObject() && text->GetObject()->ActiveInHierarchy())
    for (const LinkArea& area : text->LinkRects())
      if (area.link == focusedLink_) {
        link = area.rect;
        break;
      }
  if (!link && (!current || std::find(list.begin(), list.end(), current) == list.end())) {
    SetFocus(list.front());
    return;
  }
  Vec2 dir = direction == MoveDirection::Left ? Vec2{-1, 0} : direction == MoveDirection::Right ? Vec2{1, 0}
           : direction == MoveDirection::Up   ? Vec2{0, -1} : Vec2{0, 1};
  Rect from = link ? *link : PaintStateOf(*current->GetObject()).frame.rect;
  Selectable* best = nullptr;
  float bestScore = 0;
  for (auto* s : list) {
    if (s == current) continue;
    Rect to = PaintStateOf(*s->GetObject()).frame.rect;
    Vec2 v = to.Center() - from.Center();
    float along = v.x * dir.x + v.y * dir.y;
    if (along <= 1) continue;
    float across = std::fabs(v.x * dir.y - v.y * dir.x);
    // Straight ahead beats off to the side: sideways distance counts double.
    float score = along + 2 * across;
    if (!best || score < bestScore) {
      best = s;
      bestScore = score;
    }
  }
  if (best) SetFocus(best);
}

void EventSystem::KeyDown(Key key, KeyMods mods) {
  OnKeyDown.Raise(key, mods);
  Selectable* focused = Focused();
  if (focused && (!focused->IsActiveAndEnabled() || !focused->IsInteractable())) focused = nullptr;
  if (key == Key::Tab) {
    focusHighlight_ = true;
    MoveFocus(mods.shift ? -1 : 1);
    return;
  }
  if ((key == Key::Enter || key == Key::Space) && FocusedLinkText()) {
    focusHighlight_ = true;
    ActivateFocusedLink();
    return;
  }
  if (focused && focused->OnKey(key, mods)) {
    focusHighlight_ = true;
    return;
  }
  MoveDirection dir;
  switch (key) {
    case Key::Left: dir = MoveDirection::Left; break;
    case Key::Right: dir = MoveDirection::Right; break;
    case Key::Up: dir = MoveDirection::Up; break;
    case Key::Down: dir = MoveDirection::Down; break;
    case Key::Escape:
      if (!CloseTopmostDialog()) OnCancel.Raise();  // a dialog without a close action keeps Escape to itself
      return;
    case Key::PageUp:
    case Key::PageDown:
    case Key::Home:
    case Key::End:
      if (ScrollRect* scroll = ScrollViewFor(focused ? focused->GetObject() : Hovered())) {
        focusHighlight_ = true;
        if (key == Key::Home) scroll->ScrollToStart();
        else if (key == Key::End) scroll->ScrollToEnd();
        else scroll->Page(key == Key::PageDown ? 1 : -1);
      }
      return;
    default: return;
  }
  focusHighlight_ = true;
  if (focused && focused->OnMove(dir)) return;
  Navigate(dir);
}

ScrollRect* EventSystem::ScrollViewFor(Object* object) {
  for (Object* o = object; o; o = o->Parent())
    if (auto* s = o->GetComponent<ScrollRect>(); s && s->IsActiveAndEnabled()) return s;
  return nullptr;
}

bool EventSystem::CloseTopmostDialog() {
  ModalScope* top = nullptr;
  // A later visible scope overwrites an earlier one, which leaves the one drawn on top. Its close
  // action runs after the walk, so it can change the object tree without disturbing the traversal.
  WalkCanvas(CanvasRoots(), Display::CanvasSize(), [&](Object& object, const PaintState& state) {
    if (state.opacity <= 0) return false;
    if (auto* scope = object.GetComponent<ModalScope>(); scope && scope->IsActiveAndEnabled()) top = scope;
    return true;
  });
  if (!top) return false;
  if (top->close) top->close();
  return true;
}

void EventSystem::TextInput(std::string_view utf8) {
  if (Selectable* focused = Focused(); focused && focused->IsActiveAndEnabled() && focused->IsInteractable())
    focused->OnTextInput(utf8);
}

}  // namespace Engine
