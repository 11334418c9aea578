// Graphic: the base of components that draw on the canvas and can be hit by the pointer.
#pragma once

#include "engine/math.h"
#include "engine/object.h"
#include "engine/render/drawable.h"

namespace Engine {

class Graphic : public Component, public Drawable {
 public:
  Color color{1, 1, 1, 1};    // the colour it is drawn in
  bool raycastTarget = true;  // whether the pointer can hit it

  // The extra tint a selectable control applies for its state (normal, hovered, pressed, disabled).
  void SetTint(const Color& tint) { tint_ = tint; }
  const Color& Tint() const { return tint_; }
  // Whether a point (canvas units) inside the graphic's rectangle counts as a hit.
  virtual bool IsHit(Vec2 /*canvasPoint*/, const Rect& /*canvasRect*/) const { return true; }

 protected:
  Color DrawColor() const { return color * tint_; }

 private:
  Color tint_{1, 1, 1, 1};
};

}  // namespace Engine
