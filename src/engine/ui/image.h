// Image: a coloured (optionally rounded and outlined) rectangle, or a picture (stretched, kept to its
// shape, or nine-sliced), with a fill amount along a side or around its centre.
#pragma once

#include <array>
#include <memory>
#include <string_view>

#include "engine/render/picture.h"
#include "engine/ui/graphic.h"

namespace Engine {

// Which part of the image a fill amount below 1 keeps: a strip from one side, or a sector around
// the centre (radial: the whole turn, clockwise from fillOrigin; an angular fill sweeps fillArc degrees).
enum class FillMethod { None, Horizontal, Vertical, Radial };

class Image : public Graphic {
 public:
  PictureRef picture;                   // null: a plain colour
  float fillAmount = 1;                 // 0..1 of the image drawn, along fillMethod
  FillMethod fillMethod = FillMethod::None;
  bool fillFromEnd = false;             // fill from the right (or bottom) instead of the left (top); radial: counter-clockwise
  float fillOrigin = 0;                 // radial: where the sector starts, degrees clockwise from twelve o'clock
  float fillArc = 360;                  // radial: the sweep a full fill covers (below 360: an angular fill)
  // Nine-slice: above 0, the picture's edges this many picture pixels wide keep their size (at
  // sliceScale reference units per picture pixel) and only the middle stretches: cards and dialogs
  // from one small picture.
  float sliceLeft = 0, sliceTop = 0, sliceRight = 0, sliceBottom = 0;
  float sliceScale = 1;
  bool preserveAspect = false;          // fit the picture inside the rectangle without stretching
  float cornerRadius = 0;               // reference units; plain colours only
  Color outlineColor{0, 0, 0, 0};       // drawn inside the edge when its alpha and width are positive
  float outlineWidth = 0;               // reference units
  Color shadowColor{0, 0, 0, 0};        // a soft shadow below the shape when its alpha is positive
  float shadowSize = 0;                 // reference units the shadow spreads (and drops) by

  // Loads a picture from assets/images/ (logs and keeps none when the file is missing or bad).
  void SetPicture(std::string_view name) { picture = Pictures::Load(name); }
  void SetFillAmount(float amount);     // clamped to 0..1
  void Draw(Renderer& renderer, const DrawContext& context) override;
  bool VisualHash(uint64_t& h) const override;
  float Overhang() const override { return shadowColor.a > 0 ? shadowSize * 1.4f + 2 : 0; }

 private:
  void DrawPictureIn(Renderer& renderer, const Rect& rect, float pixelScale, const Color& color);
  bool Sliced() const { return sliceLeft > 0 || sliceTop > 0 || sliceRight > 0 || sliceBottom > 0; }
  std::array<std::shared_ptr<Picture>, 9> parts_;  // the nine parts, cut from slicedFrom_
  PictureRef slicedFrom_;
  Vec2 slicedAt_;
};

}  // namespace Engine
