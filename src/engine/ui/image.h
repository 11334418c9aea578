// Image: a coloured (optionally rounded and outlined) rectangle, or a picture, with a fill amount.
#pragma once

#include <string_view>

#include "engine/render/picture.h"
#include "engine/ui/graphic.h"

namespace Engine {

// Which part of the image a fill amount below 1 keeps.
enum class FillMethod { None, Horizontal, Vertical };

class Image : public Graphic {
 public:
  PictureRef picture;                   // null: a plain colour
  float fillAmount = 1;                 // 0..1 of the image drawn, along fillMethod
  FillMethod fillMethod = FillMethod::None;
  bool fillFromEnd = false;             // fill from the right (or bottom) instead of the left (top)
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
};

}  // namespace Engine
