// The drawing interface every backend implements. Coordinates are output pixels, (0,0) top-left.
//
// Clipping and opacity are stacks: what is drawn is cut to the intersection of the pushed clip
// rectangles and faded by the product of the pushed opacities.
#pragma once

#include <string_view>

#include "engine/math.h"

namespace Engine {

class Font;
class Picture;

// How a layer (see Renderer::BeginLayer) is put back onto the frame: turned about a pivot, and
// optionally cut to a sector around a centre (a radial fill: a star filling up, a loader ring).
struct LayerComposite {
  Vec2 pivot;               // output pixels
  float degrees = 0;        // clockwise
  bool sector = false;      // keep only the sector below
  Vec2 center;              // of the sector, output pixels
  float startDegrees = 0;   // where it starts, clockwise from twelve o'clock
  float sweepDegrees = 360; // how far it reaches (negative: counter-clockwise)
};

class Renderer {
 public:
  virtual ~Renderer() = default;

  virtual int Width() const = 0;   // output size in pixels
  virtual int Height() const = 0;

  virtual void Clear(const Color& color) = 0;  // fills the whole output, ignoring clip and opacity
  virtual void FillRect(const Rect& rect, const Color& color) = 0;
  // A rectangle with circular corners of the given radius, edges anti-aliased.
  virtual void FillRoundedRect(const Rect& rect, float radius, const Color& color) = 0;
  // The outline of a rounded rectangle, thickness pixels wide, drawn inside rect.
  virtual void StrokeRoundedRect(const Rect& rect, float radius, float thickness, const Color& color) = 0;
  // The picture stretched over dest and tinted by tint. With a source rectangle (fractions 0..1 of
  // the picture) only that part is drawn, stretched over dest.
  virtual void DrawPicture(const Picture& picture, const Rect& dest, const Color& tint,
                           const Rect& source = {0, 0, 1, 1}) = 0;
  // One run of plain UTF-8 text in one font, the pen starting at origin on the baseline.
  virtual void DrawText(Font& font, std::string_view utf8, Vec2 origin, const Color& color) = 0;

  virtual void PushClip(const Rect& rect) = 0;  // intersected with the current clip
  virtual void PopClip() = 0;
  virtual void PushOpacity(float opacity) = 0;  // multiplied with the current opacity
  virtual void PopOpacity() = 0;

  // Draws what follows into a layer covering bounds (output pixels, nothing outside it is kept),
  // until EndLayer puts it onto what lies beneath as LayerComposite says. Layers nest.
  virtual void BeginLayer(const Rect& bounds) = 0;
  virtual void EndLayer(const LayerComposite& composite) = 0;
};

}  // namespace Engine
