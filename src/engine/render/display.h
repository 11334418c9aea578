// The screen: its size in pixels, the canvas scaling, painting the loaded scenes into the frame
// buffer, and capturing frames or camera views as PNG or JPEG bytes.
//
// The backend sets the window size, calls RenderFrame from its render hook and presents Frame().
// Tests and headless runs read the same frame.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/event.h"
#include "engine/files.h"
#include "engine/math.h"
#include "engine/render/canvas_scaler.h"
#include "engine/render/image_codec.h"
#include "engine/render/pixel_buffer.h"

namespace Engine {

class Camera;
class Object;
class Renderer;

// Edges of the window (output pixels) that system bars, notches or rounded corners cover.
struct Insets {
  float left = 0, top = 0, right = 0, bottom = 0;
  friend bool operator==(const Insets&, const Insets&) = default;
};

class Display {
 public:
  static Vec2 WindowSize();                    // output pixels (1920x1080 until a backend sets it)
  // Sets the output size; raises OnResized (and OnOrientationChanged) when it changed.
  static void SetWindowSize(int width, int height);
  static bool IsPortrait();                    // taller than wide
  // Raised with the old and the new window size (pixels) after the window changed size, so screens
  // lay themselves out again before the next frame is drawn.
  static Event<Vec2, Vec2>& OnResized();
  // Raised with the new orientation (true: portrait) when a resize turned the window.
  static Event<bool>& OnOrientationChanged();
  // The safe area's insets (none on a desktop window); the backend sets them, and again when they change.
  static Insets SafeAreaInsets();
  static void SetSafeAreaInsets(Insets insets);
  static CanvasScaler& Scaler();
  static float Scale();                        // output pixels per reference unit
  static Vec2 CanvasSize();                    // the canvas in reference units
  static Vec2 WindowToCanvas(Vec2 pixels);
  static Vec2 CanvasToWindow(Vec2 canvas);
  static Color& Background();                  // the colour behind every scene

  // Draws the given roots (every loaded scene when empty) on a canvas that fills the renderer; with a
  // region (output pixels) only that part is cleared and drawn.
  static void Paint(Renderer& renderer, const std::vector<Object*>& roots, const Color& background,
                    const Rect* region = nullptr);
  // Brings the frame buffer up to date with the loaded scenes at the window size and returns it. Only
  // what changed since the last frame is painted again (dirty rectangles); a frame where nothing
  // changed costs a walk over the scenes and no painting.
  static const PixelBuffer& RenderFrame();
  static bool FrameChanged();                  // the last RenderFrame painted something (the window presents then)
  static void InvalidateFrame();               // the next RenderFrame paints everything
  // What the last RenderFrame painted: nothing, a few rectangles, or the whole frame.
  struct RepaintInfo {
    int rectangles = 0;
    bool full = false;
    double pixelShare = 0;  // of the frame's pixels
  };
  static RepaintInfo LastRepaint();
  static const PixelBuffer& Frame();           // the last frame painted (empty before the first)

  // The screen as it is now (painted into the frame buffer) as PNG or JPEG bytes; nullopt with the reason.
  static std::optional<std::string> CaptureFrame(ImageFormat format = ImageFormat::Png, int quality = 90,
                                                 std::string* error = nullptr);
  // What the camera sees, painted at width x height, as PNG or JPEG bytes.
  static std::optional<std::string> CaptureView(const Camera& camera, int width, int height,
                                                ImageFormat format = ImageFormat::Png, int quality = 90,
                                                std::string* error = nullptr);
  // What the camera sees, painted at width x height.
  static PixelBuffer RenderView(const Camera& camera, int width, int height);
  // Writes the screen as it is now to a PNG file; false (with the reason logged) on failure.
  static bool SaveFramePng(const Files::Path& path);
};

}  // namespace Engine
