// RectMask: clips what its children draw, and where they can be hit, to the object's rectangle.
#pragma once

#include "engine/object.h"
#include "engine/render/drawable.h"

namespace Engine {

class RectMask : public Component, public PaintModifier {
 public:
  void ModifyPaintState(PaintState& state) const override;
  bool AppliesToChildrenOnly() const override { return true; }
};

}  // namespace Engine
