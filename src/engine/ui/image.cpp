/*
 * Draws a plain or pictured rectangle in a fixed order: shadow, body, outline. A partial fill
 * wraps all three, as a clip for a strip or as an off-screen layer cut to a sector for a radial
 * fill, and whatever is opened must be closed at the end of Draw. VisualHash sums up the fields
 * that Draw reads, so a new field that changes the look belongs there too.
 */
#include "engine/ui/image.h"

#include <algorithm>

#include "engine/render/renderer.h"

namespace Engine {

void Image::SetFillAmount(float amount) { fillAmount = std::clamp(amount, 0.0f, 1.0f); }

bool Image::VisualHash(uint64_t& h) const {
  Color c = DrawColor();
  for (float v : {c.r, c.g, c.b, c.a, fillAmount, cornerRadius, outlineColor.a, outlineColor.r, outlineColor.g,
                  outlineColor.b, outlineWidth, shadowColor.a, shadowSize, fillOrigin, fillArc, sliceLeft, sliceTop,
                  sliceRight, sliceBottom, sliceScale})
    HashMix(h, v);
  HashMix(h, static_cast<uint64_t>(reinterpret_cast<uintptr_t>(picture.get())));
  // The two flags take the low two bits and the method the bits above, so no two combinations
  // share a value: Horizontal, from the end, with aspect kept is 4 + 2 + 1 = 7.
  HashMix(h, static_cast<uint64_t>(fillMethod) * 4 + fillFromEnd * 2 + preserveAspect);
  return true;
}

void Image::Draw(Renderer& renderer, const DrawContext& context) {
  Rect rect = context.rect;
  // Clamped again because fillAmount is public and can be set without SetFillAmount.
  float fill = std::clamp(fillAmount, 0.0f, 1.0f);
  // An angular fill (a radial one over less than a full turn) cuts even when full.
  bool filled = fillMethod != FillMethod::None && (fill < 1 || (fillMethod == FillMethod::Radial && fillArc < 360));
  // Returns before any layer or clip is opened, so nothing is left unbalanced.
  if (filled && fill <= 0) return;
  Rect visible = rect;
  bool radial = filled && fillMethod == FillMethod::Radial;
  if (radial) {
    renderer.BeginLayer(rect.Inflated(2));
  } else if (filled) {
    if (fillMethod == FillMethod::Horizontal) {
      // The clip shrinks while the drawing below still uses the full rect, so the image is
      // revealed, not squeezed. With width 200 and fill 0.25 from the end, the strip is 50 wide
      // and starts at 150.
      visible.width = rect.width * fill;
      if (fillFromEnd) visible.x = rect.Right() - visible.width;
    } else {
      visible.height = rect.height * fill;
      if (fillFromEnd) visible.y = rect.Bottom() - visible.height;
    }
    renderer.PushClip(visible);
  }
  Color c = DrawColor();
  if (shadowColor.a > 0 && shadowSize > 0) {
    // Layers of growing, faint rounded rectangles read as one soft shadow. Under an opaque shape only
    // the rings outside it can show, so only those are drawn.
    constexpr int kLayers = 3;
    float spread = shadowSize * context.pixelScale;
    float drop = spread * 0.35f;
    Rect base = rect;
    base.y += drop;
    bool covered = c.a >= 1 && !picture && !filled;
    for (int i = kLayers; i >= 1; --i) {
      float grow = spread * i / kLayers;
      Rect layer = base.Inflated(grow);
      float radius = cornerRadius * context.pixelScale + grow;
      Color shade = shadowColor.WithAlpha(shadowColor.a * Tint().a / kLayers);
      // The ring must reach from the layer's edge to just under the shape, and the drop makes that
      // gap widest at the bottom. With a spread of 12 the drop is 4.2, so the outermost layer ends
      // 16.2 below the shape and a stroke of 18.2 tucks 2 under it.
      if (covered) renderer.StrokeRoundedRect(layer, radius, grow + drop + 2, shade);
      else renderer.FillRoundedRect(layer, radius, shade);
    }
  }
  if (picture && picture->Width() > 0 && picture->Height() > 0 && Sliced()) {
    DrawPictureIn(renderer, rect, context.pixelScale, c);
  } else if (picture && picture->Width() > 0 && picture->Height() > 0) {
    Rect dest = rect;
    if (preserveAspect) {
      float aspect = static_cast<float>(picture->Width()) / picture->Height();
      // A rect wider than the picture limits the height, otherwise the width: a 200 by 100 picture
      // in a 300 by 100 rect is drawn 200 wide, moved in by 50. The lower bound on height avoids
      // dividing by zero.
      if (rect.width / std::max(rect.height, 1e-3f) > aspect) {
        dest.width = rect.height * aspect;
        dest.x = rect.x + (rect.width - dest.width) * 0.5f;
      } else {
        dest.height = rect.width / aspect;
        dest.y = rect.y + (rect.height - dest.height) * 0.5f;
      }
    }
    renderer.DrawPicture(*picture, dest, c);
  } else if (!picture) {
    float radius = cornerRadius * context.pixelScale;
    if (radius > 0) renderer.FillRoundedRect(rect, radius, c);
    else renderer.FillRect(rect, c);
  }
  if (outlineWidth > 0 && outlineColor.a > 0)
    renderer.StrokeRoundedRect(rect, cornerRadius * context.pixelScale, std::max(1.0f, outlineWidth * context.pixelScale),
                               outlineColor * Tint());
  if (radial) {
    LayerComposite sector;
    sector.sector = true;
    sector.center = rect.Center();
    sector.startDegrees = fillOrigin;
    // A negative sweep runs counter-clockwise: an arc of 180 at fill 0.5 from the end sweeps -90
    // degrees.
    sector.sweepDegrees = (fillFromEnd ? -1 : 1) * fillArc * fill;
    renderer.EndLayer(sector);
  } else if (filled) {
    renderer.PopClip();
  }
}

void Image::DrawPictureIn(Renderer& renderer, const Rect& rect, float pixelScale, const Color& color) {
  // Nine parts: the corners keep their size, the edges stretch along, the middle both ways.
  float pw = static_cast<float>(picture->Width()), ph = static_cast<float>(picture->Height());
  float k = sliceScale * pixelScale;
  // Opposite margins get at most half the rect each, so they cannot overlap: margins of 20 in a 30
  // wide rect become 15 and 15, and the empty middle is skipped below.
  float l = std::min(sliceLeft * k, rect.width / 2), r = std::min(sliceRight * k, rect.width / 2);
  float t = std::min(sliceTop * k, rect.height / 2), b = std::min(sliceBottom * k, rect.height / 2);
  float xs[4] = {rect.x, rect.x + l, rect.Right() - r, rect.Right()};
  float ys[4] = {rect.y, rect.y + t, rect.Bottom() - b, rect.Bottom()};
  // Each part is its own picture (cut once), so resampling never blends one part into the next.
  int cuts[4] = {0, static_cast<int>(sliceLeft), static_cast<int>(pw - sliceRight), static_cast<int>(pw)};
  int rows[4] = {0, static_cast<int>(sliceTop), static_cast<int>(ph - sliceBottom), static_cast<int>(ph)};
  // Cuts again when the picture or a margin changes. Each pair of margins is packed into one
  // number (12 and 8 give 12008); sliceScale is left out because it affects the destination, not
  // the cut.
  if (slicedFrom_ != picture || !(slicedAt_ == Vec2{sliceLeft * 1000 + sliceRight, sliceTop * 1000 + sliceBottom})) {
    const PixelBuffer& src = picture->Pixels();
    for (int j = 0; j < 3; ++j)
      for (int i = 0; i < 3; ++i) {
        int w = cuts[i + 1] - cuts[i], h = rows[j + 1] - rows[j];
        if (w <= 0 || h <= 0) {
          // Clears a part left from an earlier cut, which would otherwise still be drawn.
          parts_[j * 3 + i].reset();
          continue;
        }
        PixelBuffer part(w, h);
        for (int y = 0; y < h; ++y)
          for (int x = 0; x < w; ++x) part.At(x, y) = src.At(cuts[i] + x, rows[j] + y);
        parts_[j * 3 + i] = std::make_shared<Picture>(picture->Name() + "#" + std::to_string(j * 3 + i), std::move(part));
      }
    slicedFrom_ = picture;
    slicedAt_ = {sliceLeft * 1000 + sliceRight, sliceTop * 1000 + sliceBottom};
  }
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i) {
      Rect dest{xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]};
      if (dest.width <= 0 || dest.height <= 0 || !parts_[j * 3 + i]) continue;
      renderer.DrawPicture(*parts_[j * 3 + i], dest, color);
    }
}

}  // namespace Engine
