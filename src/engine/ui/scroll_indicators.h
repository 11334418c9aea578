// ScrollIndicators: shows that a list scrolls: a thin scrollbar along its edge, and a fade where the
// content is cut off. Put it on an object drawn over the scroll view's viewport (MakeScrollView does).
#pragma once

#include "engine/math.h"
#include "engine/object.h"
#include "engine/render/drawable.h"

namespace Engine {

class ScrollRect;

class ScrollIndicators : public Component, public Drawable {
 public:
  Weak<ScrollRect> scroll;
  Color barColor = Color::Hex(0x5B6B7A);   // the thumb (slate); the track is the same, fainter
  Color fadeColor = Color::Hex(0xF3EBDD);  // what the content fades into: the list's background
  float barWidth = 6;                      // reference units
  float fadeLength = 40;                   // reference units
  bool showBar = true;
  bool showFades = true;

  void Draw(Renderer& renderer, const DrawContext& context) override;
  bool VisualHash(uint64_t& h) const override;
};

}  // namespace Engine
