#include "engine/ui/image.h"

#include <algorithm>

#include "engine/render/renderer.h"

namespace Engine {

void Image::SetFillAmount(float amount) { fillAmount = std::clamp(amount, 0.0f, 1.0f); }

void Image::Draw(Renderer& renderer, const DrawContext& context) {
  Rect rect = context.rect;
  float fill = std::clamp(fillAmount, 0.0f, 1.0f);
  bool filled = fillMethod != FillMethod::None && fill < 1;
  if (filled && fill <= 0) return;
  Rect visible = rect;
  if (filled) {
    if (fillMethod == FillMethod::Horizontal) {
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
      if (covered) renderer.StrokeRoundedRect(layer, radius, grow + drop + 2, shade);
      else renderer.FillRoundedRect(layer, radius, shade);
    }
  }
  if (picture && picture->Width() > 0 && picture->Height() > 0) {
    Rect dest = rect;
    if (preserveAspect) {
      float aspect = static_cast<float>(picture->Width()) / picture->Height();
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
  if (filled) renderer.PopClip();
}

}  // namespace Engine
