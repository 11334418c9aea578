#include "engine/render/canvas_walk.h"

#include <algorithm>

#include "engine/object.h"
#include "engine/render/canvas.h"
#include "engine/render/display.h"
#include "engine/runtime.h"
#include "engine/scene.h"

namespace Engine {

namespace {

int SortOrderOf(const Object* root) {
  auto* canvas = root->GetComponent<Canvas>();
  return canvas ? canvas->sortOrder : 0;
}

LayoutFrame RootFrame(const Object& root, Vec2 canvasSize) {
  LayoutFrame screen{{0, 0, canvasSize.x, canvasSize.y}, {1, 1}};
  if (root.GetComponent<Canvas>()) return screen;
  return ChildFrame(screen, root.Transform());
}

// Applies the object's modifiers: self is the state the object itself is drawn and hit in, children
// the state passed below it.
void ApplyModifiers(const Object& object, PaintState& self, PaintState& children) {
  children = self;
  object.ForEachEnabledComponentOf<const PaintModifier>([&](const PaintModifier* modifier) {
    modifier->ModifyPaintState(children);
    if (!modifier->AppliesToChildrenOnly()) modifier->ModifyPaintState(self);
  });
}

void Visit(Object& object, const PaintState& parent, bool isRoot, Vec2 canvasSize,
           const std::function<bool(Object&, const PaintState&)>& enter,
           const std::function<void(Object&, const PaintState&)>& leave) {
  if (!object.ActiveSelf()) return;
  PaintState state = parent, children;
  state.frame = isRoot ? RootFrame(object, canvasSize) : ChildFrame(parent.frame, object.Transform());
  ApplyModifiers(object, state, children);
  if (enter(object, state))
    object.ForEachChild([&](Object* child) { Visit(*child, children, false, canvasSize, enter, leave); });
  if (leave) leave(object, state);
}

}  // namespace

std::vector<Object*> CanvasRoots() {
  std::vector<Object*> roots;
  auto* runtime = Runtime::Current();
  if (!runtime) return roots;
  for (auto* scene : runtime->Scenes().LoadedScenes())
    for (auto* root : scene->RootObjects()) roots.push_back(root);
  for (auto* root : runtime->Scenes().Persistent().RootObjects()) roots.push_back(root);
  // Roots without a Canvas count as 0, and the stable sort keeps ties in gathering order: 0, 5, 0
  // becomes first, third, second.
  std::stable_sort(roots.begin(), roots.end(),
                   [](const Object* a, const Object* b) { return SortOrderOf(a) < SortOrderOf(b); });
  return roots;
}

void WalkCanvas(const std::vector<Object*>& roots, Vec2 canvasSize,
                const std::function<bool(Object&, const PaintState&)>& enter,
                const std::function<void(Object&, const PaintState&)>& leave) {
  PaintState top;
  top.clip = {0, 0, canvasSize.x, canvasSize.y};
  top.frame.rect = top.clip;
  for (auto* root : roots)
    if (root && root->IsAlive()) Visit(*root, top, true, canvasSize, enter, leave);
}

PaintState PaintStateOf(const Object& object) {
  std::vector<const Object*> chain;
  for (const Object* o = &object; o; o = o->Parent()) chain.push_back(o);
  std::reverse(chain.begin(), chain.end());
  Vec2 canvasSize = Display::CanvasSize();
  PaintState state;
  state.clip = {0, 0, canvasSize.x, canvasSize.y};
  state.frame.rect = state.clip;
  PaintState children;
  for (size_t i = 0; i < chain.size(); ++i) {
    // Each step starts from what the previous ancestor hands to its children. The last object's
    // own state is the result, and active flags are not consulted.
    if (i > 0) state = children;
    state.frame = i == 0 ? RootFrame(*chain[i], canvasSize) : ChildFrame(state.frame, chain[i]->Transform());
    ApplyModifiers(*chain[i], state, children);
  }
  return state;
}

bool InteractableOf(const Object& object) {
  // The same fold of modifiers as PaintStateOf, with no layout: the state each object passes to its
  // children, from the root down.
  auto passedDown = [](auto& self, const Object& o, PaintState& own) -> PaintState {
    if (const Object* parent = o.Parent()) {
      PaintState parentOwn;
      own = self(self, *parent, parentOwn);
    }
    PaintState children;
    ApplyModifiers(o, own, children);
    return children;
  };
  PaintState own;
  passedDown(passedDown, object, own);
  return own.interactable;
}

}  // namespace Engine
