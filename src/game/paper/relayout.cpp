#include "game/paper/relayout.h"

#include <map>
#include <string>

#include "engine/render/display.h"
#include "engine/ui/canvas_layout.h"
#include "engine/ui/stack_layout.h"
#include "engine/ui/text.h"

namespace Vantor::Relayout {

using namespace Engine;

void CopyPlacement(const Object& from, Object& to) {
  to.Transform() = from.Transform();
  if (auto* source = from.GetComponent<Text>())
    if (auto* target = to.GetComponent<Text>()) {
      target->fontSize = source->fontSize;
      target->minFontSize = source->minFontSize;
      target->alignment = source->alignment;
      target->verticalAlignment = source->verticalAlignment;
      target->lineSpacing = source->lineSpacing;
      target->Rebuild();
    }
  if (auto* source = from.GetComponent<StackLayout>())
    if (auto* target = to.GetComponent<StackLayout>()) {
      target->vertical = source->vertical;
      target->spacing = source->spacing;
      target->stretchAcross = source->stretchAcross;
      target->fitContent = source->fitContent;
      target->paddingLeft = source->paddingLeft;
      target->paddingTop = source->paddingTop;
      target->paddingRight = source->paddingRight;
      target->paddingBottom = source->paddingBottom;
    }
  // Children pair up by name, the n-th of a name with the n-th; the live screen's extra children
  // (pictures set up since it was built) keep their place.
  std::map<std::string, std::vector<Object*>> live;
  for (Object* child : to.Children()) live[child->Name()].push_back(child);
  std::map<std::string, size_t> used;
  for (Object* child : from.Children()) {
    auto& candidates = live[child->Name()];
    size_t& n = used[child->Name()];
    if (n < candidates.size()) CopyPlacement(*child, *candidates[n++]);
  }
}

void OnCanvasChange(Object* liveRoot, const ScreenContext& context, Builder build) {
  if (!liveRoot || !context.canvas) return;
  Vec2 builtFor = Display::CanvasSize();
  Weak<Object> live = liveRoot;
  ScreenContext base = context;
  liveRoot->AddComponent<CanvasLayout>()->SetLayout([live, base, build, builtFor](Vec2 canvas) mutable {
    Object* root = live.Get();
    if (!root || (canvas.x == builtFor.x && canvas.y == builtFor.y)) return;
    builtFor = canvas;
    // The copy is built hidden, so none of its components wakes, listens or plays.
    Object* holder = Object::Create("RelayoutCopy", base.canvas);
    holder->SetActive(false);
    holder->Transform().Stretch();
    ScreenContext fresh = base;
    fresh.canvas = holder;
    fresh.portrait = canvas.y > canvas.x;
    if (Object* copy = build(fresh)) CopyPlacement(*copy, *root);
    Object::Destroy(holder);
    for (auto* stack : root->GetComponentsInChildren<StackLayout>(true)) stack->Arrange();  // at once, in the new directions
  });
}

}  // namespace Vantor::Relayout
