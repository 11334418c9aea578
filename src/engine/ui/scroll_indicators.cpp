/*
 * Draws edge fades and a scrollbar from the view and content rectangles of a ScrollRect, and keeps
 * no scroll state itself. Proportions come from those two rectangles, while positions and sizes on
 * screen come from the draw context. VisualHash mixes in the same rectangles, so its value follows
 * scrolling and resizing.
 */
#include "engine/ui/scroll_indicators.h"

#include <algorithm>

#include "engine/render/renderer.h"
#include "engine/ui/scroll_rect.h"

namespace Engine {

bool ScrollIndicators::VisualHash(uint64_t& h) const {
  ScrollRect* s = scroll.Get();
  if (!s) return true;
  Rect v = s->ViewRect(), c = s->ContentRect();
  for (float f : {v.x, v.y, v.width, v.height, c.x, c.y, c.width, c.height}) HashMix(h, f);
  return true;
}

void ScrollIndicators::Draw(Renderer& renderer, const DrawContext& context) {
  ScrollRect* s = scroll.Get();
  if (!s) return;
  Rect view = s->ViewRect(), content = s->ContentRect();
  if (view.IsEmpty() || content.IsEmpty()) return;
  const Rect& px = context.rect;  // the indicators' own rectangle: over the viewport
  float k = context.pixelScale;
  bool vertical = s->vertical;

  if (showFades) {
    // Bands of falling opacity read as a smooth gradient at this size.
    constexpr int kBands = 10;
    // The fade is capped at 30% of the side: 40 units on a view 100 high at scale 1 becomes 30, or
    // ten bands of 3.
    float length = std::min(fadeLength * k, (vertical ? px.height : px.width) * 0.3f);
    float band = length / kBands;
    auto fade = [&](bool atStart) {
      for (int i = 0; i < kBands; ++i) {
        // Sampled at the band's middle, so the factor runs from 0.95 at the edge to 0.05.
        float alpha = fadeColor.a * (1 - (i + 0.5f) / kBands);
        float offset = i * band;
        Rect r = vertical ? Rect{px.x, atStart ? px.y + offset : px.Bottom() - offset - band, px.width, band}
                          : Rect{atStart ? px.x + offset : px.Right() - offset - band, px.y, band, px.height};
        renderer.FillRect(r, fadeColor.WithAlpha(alpha));
      }
    };
    if (s->CutAtStart()) fade(true);
    if (s->CutAtEnd()) fade(false);
  }

  float viewLength = vertical ? view.height : view.width, contentLength = vertical ? content.height : content.width;
  // Also keeps the divisor of travel below above zero.
  if (!showBar || contentLength <= viewLength + 0.5f) return;
  float w = std::max(2.0f, barWidth * k);
  float trackLength = vertical ? px.height : px.width;
  // A view of 400 on content of 1600 gives a 400 track a thumb of 100. Scrolled by 600 of the 1200
  // range, travel is 0.5 and the thumb starts at 150.
  float thumb = std::max(24 * k, trackLength * viewLength / contentLength);
  float travel = (vertical ? view.y - content.y : view.x - content.x) / (contentLength - viewLength);
  float start = std::clamp(travel, 0.0f, 1.0f) * (trackLength - thumb);
  Rect track = vertical ? Rect{px.Right() - w - 2 * k, px.y, w, px.height} : Rect{px.x, px.Bottom() - w - 2 * k, px.width, w};
  Rect bar = vertical ? Rect{track.x, px.y + start, w, thumb} : Rect{px.x + start, track.y, thumb, w};
  renderer.FillRoundedRect(track, w / 2, barColor.WithAlpha(barColor.a * 0.18f));
  renderer.FillRoundedRect(bar, w / 2, barColor.WithAlpha(barColor.a * 0.7f));
}

}  // namespace Engine
