// The software rasterizer: draws into a PixelBuffer in memory. Every backend presents its picture,
// so a window and a headless run show exactly the same pixels.
#pragma once

#include <vector>

#include "engine/render/pixel_buffer.h"
#include "engine/render/renderer.h"

namespace Engine {

class SoftwareRenderer final : public Renderer {
 public:
  SoftwareRenderer(int width = 0, int height = 0) { Resize(width, height); }
  void Resize(int width, int height);   // keeps the buffer when the size is unchanged
  const PixelBuffer& Pixels() const { return target_; }
  PixelBuffer TakePixels() { return std::move(target_); }  // the picture drawn; the renderer is empty after

  int Width() const override { return target_.width; }
  int Height() const override { return target_.height; }
  void Clear(const Color& color) override;
  void FillRect(const Rect& rect, const Color& color) override;
  void FillRoundedRect(const Rect& rect, float radius, const Color& color) override;
  void StrokeRoundedRect(const Rect& rect, float radius, float thickness, const Color& color) override;
  void DrawPicture(const Picture& picture, const Rect& dest, const Color& tint,
                   const Rect& source = {0, 0, 1, 1}) override;
  void DrawText(Font& font, std::string_view utf8, Vec2 origin, const Color& color) override;
  void PushClip(const Rect& rect) override;
  void PopClip() override;
  void PushOpacity(float opacity) override;
  void PopOpacity() override;
  void BeginLayer(const Rect& bounds) override;
  void EndLayer(const LayerComposite& composite) override;

 private:
  struct Clip {
    int x0, y0, x1, y1;  // half-open pixel bounds
  };
  void Shape(const Rect& rect, float radius, float thickness, const Color& color);
  Clip CurrentClip() const { return clips_.back(); }
  float Opacity() const { return opacities_.back(); }
  PixelBuffer target_;
  std::vector<Clip> clips_;
  std::vector<float> opacities_;
  struct Layer {
    PixelBuffer below;   // the target the layer is put back onto
    Clip bounds;
    size_t clipDepth;
  };
  std::vector<Layer> layers_;
  std::vector<PixelBuffer> spare_;  // layer buffers kept for reuse, so a layer costs no allocation
};

}  // namespace Engine
