// CanvasGroup: fades a whole subtree and decides whether it takes input.
#pragma once

#include "engine/object.h"
#include "engine/render/drawable.h"

namespace Engine {

class CanvasGroup : public Component, public PaintModifier {
 public:
  float alpha = 1;                 // opacity of the object and everything below it
  bool interactable = true;        // false: controls below do not react and cannot take focus
  bool blocksRaycasts = true;      // false: the pointer passes through to what lies beneath
  bool ignoreParentGroups = false; // true: groups above have no say here

  void ModifyPaintState(PaintState& state) const override;
};

}  // namespace Engine
