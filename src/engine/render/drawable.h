// What the painter asks of components: drawing themselves, and changing how their subtree is drawn.
#pragma once

#include <cstdint>
#include <cstring>

#include "engine/math.h"
#include "engine/render/layout.h"

namespace Engine {

class Renderer;
class Object;

// The state in force while an object and its children are drawn or hit-tested.
struct PaintState {
  LayoutFrame frame;              // the object's place, in canvas units
  Rect clip;                      // canvas units; only what is inside it is drawn or hit
  float opacity = 1;              // product of the canvas groups above
  bool interactable = true;       // false under a canvas group that is not interactable
  bool blocksRaycasts = true;     // false under a canvas group that lets input through
};

// What a drawable component gets for one draw.
struct DrawContext {
  Rect rect;              // the object's rectangle in output pixels
  float pixelScale = 1;   // output pixels per reference unit, localScale included (vertical)
  float opacity = 1;      // already pushed on the renderer; for components that need to know
  const Object* object = nullptr;
};

// Mixes a value into a running hash (for VisualHash).
inline void HashMix(uint64_t& h, uint64_t v) { h ^= v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2); }
inline void HashMix(uint64_t& h, float v) {
  uint32_t bits;
  std::memcpy(&bits, &v, sizeof bits);
  HashMix(h, static_cast<uint64_t>(bits));
}

// A component that draws itself. Components draw in the order they were added, before the children.
class Drawable {
 public:
  virtual ~Drawable() = default;
  virtual void Draw(Renderer& renderer, const DrawContext& context) = 0;
  // Mixes everything that changes how it looks into h and returns true; false (the default) means
  // "cannot tell", and the object is drawn again every frame. The display repaints only what changed.
  virtual bool VisualHash(uint64_t& /*h*/) const { return false; }
  // Pixels (at reference size) it may draw outside its object's rectangle: shadows, focus rings.
  virtual float Overhang() const { return 0; }
};

// A component that changes the paint state of its object and everything below it (opacity, clipping,
// input). It is applied while the component is enabled.
class PaintModifier {
 public:
  virtual ~PaintModifier() = default;
  virtual void ModifyPaintState(PaintState& state) const = 0;
  // True when only the children feel it (a mask clips what is inside, not the masking object itself).
  virtual bool AppliesToChildrenOnly() const { return false; }
};

}  // namespace Engine
