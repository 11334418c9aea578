#include "engine/render/display.h"

#include "engine/log.h"
#include "engine/object.h"
#include "engine/render/canvas.h"
#include "engine/render/canvas_walk.h"
#include "engine/render/drawable.h"
#include "engine/render/software_renderer.h"

namespace Engine {

namespace {

struct DisplayState {
  Vec2 window{1920, 1080};
  Insets safeArea;
  CanvasScaler scaler;
  Color background = Color::Hex(0x101826);
  SoftwareRenderer frame;
};

DisplayState& State() {
  static DisplayState state;
  return state;
}

bool SameClip(const Rect& a, const Rect& b) { return a == b; }

}  // namespace

Vec2 Display::WindowSize() { return State().window; }
void Display::SetWindowSize(int width, int height) {
  Vec2 old = State().window;
  Vec2 size{static_cast<float>(std::max(width, 1)), static_cast<float>(std::max(height, 1))};
  if (size == old) return;
  State().window = size;
  OnResized().Raise(old, size);
  bool wasPortrait = old.y > old.x;
  if (wasPortrait != IsPortrait()) OnOrientationChanged().Raise(IsPortrait());
}
bool Display::IsPortrait() { return State().window.y > State().window.x; }
Event<Vec2, Vec2>& Display::OnResized() {
  static Event<Vec2, Vec2> event;
  return event;
}
Event<bool>& Display::OnOrientationChanged() {
  static Event<bool> event;
  return event;
}
Insets Display::SafeAreaInsets() { return State().safeArea; }
void Display::SetSafeAreaInsets(Insets insets) { State().safeArea = insets; }
CanvasScaler& Display::Scaler() { return State().scaler; }
float Display::Scale() { return State().scaler.ScaleFor(State().window); }
Vec2 Display::CanvasSize() { return State().scaler.CanvasSizeFor(State().window); }
Vec2 Display::WindowToCanvas(Vec2 p) { return p * (1.0f / Scale()); }
Vec2 Display::CanvasToWindow(Vec2 p) { return p * Scale(); }
Color& Display::Background() { return State().background; }

void Display::Paint(Renderer& renderer, const std::vector<Object*>& roots, const Color& background) {
  Vec2 window{static_cast<float>(renderer.Width()), static_cast<float>(renderer.Height())};
  float scale = State().scaler.ScaleFor(window);
  Vec2 canvas = State().scaler.CanvasSizeFor(window);
  renderer.Clear(background);
  auto toPixels = [scale](const Rect& r) { return Rect{r.x * scale, r.y * scale, r.width * scale, r.height * scale}; };

  // Per visited object: whether it pushed a clip and an opacity, so leave can pop them.
  struct Pushed {
    bool clip, opacity;
  };
  std::vector<Pushed> pushed;
  std::vector<PaintState> parents;
  PaintState top;
  top.clip = {0, 0, canvas.x, canvas.y};
  parents.push_back(top);

  auto enter = [&](Object& object, const PaintState& state) {
    const PaintState& parent = parents.back();
    Pushed p{!SameClip(state.clip, parent.clip), state.opacity != parent.opacity};
    if (p.clip) renderer.PushClip(toPixels(state.clip));
    if (p.opacity) renderer.PushOpacity(parent.opacity > 0 ? state.opacity / parent.opacity : 0);
    pushed.push_back(p);
    parents.push_back(state);
    if (state.opacity <= 0 || state.clip.IsEmpty()) return false;
    DrawContext context{toPixels(state.frame.rect), scale * state.frame.scale.y, state.opacity, &object};
    for (auto* component : object.Components()) {
      if (!component->Enabled()) continue;
      if (auto* drawable = dynamic_cast<Drawable*>(component)) drawable->Draw(renderer, context);
    }
    return true;
  };
  auto leave = [&](Object&, const PaintState&) {
    Pushed p = pushed.back();
    pushed.pop_back();
    parents.pop_back();
    if (p.opacity) renderer.PopOpacity();
    if (p.clip) renderer.PopClip();
  };
  WalkCanvas(roots.empty() ? CanvasRoots() : roots, canvas, enter, leave);
}

const PixelBuffer& Display::RenderFrame() {
  DisplayState& s = State();
  s.frame.Resize(static_cast<int>(s.window.x), static_cast<int>(s.window.y));
  Paint(s.frame, {}, s.background);
  return s.frame.Pixels();
}

const PixelBuffer& Display::Frame() { return State().frame.Pixels(); }

std::optional<std::string> Display::CaptureFrame(ImageFormat format, int quality, std::string* error) {
  RenderFrame();
  return ImageCodec::EncodeBytes(Frame(), format, quality, error);
}

PixelBuffer Display::RenderView(const Camera& camera, int width, int height) {
  SoftwareRenderer view(std::max(width, 1), std::max(height, 1));
  std::vector<Object*> roots;
  if (Object* target = camera.target.Get()) roots.push_back(target);
  else roots = CanvasRoots();
  if (roots.empty()) view.Clear(camera.background);
  else Paint(view, roots, camera.background);
  return view.Pixels();
}

std::optional<std::string> Display::CaptureView(const Camera& camera, int width, int height, ImageFormat format,
                                                int quality, std::string* error) {
  if (width <= 0 || height <= 0) {
    if (error) *error = "the view size must be positive";
    return std::nullopt;
  }
  return ImageCodec::EncodeBytes(RenderView(camera, width, height), format, quality, error);
}

bool Display::SaveFramePng(const Files::Path& path) {
  std::string error;
  auto bytes = CaptureFrame(ImageFormat::Png, 90, &error);
  if (!bytes) {
    Log::Error("Could not capture the frame for " + path.string() + ": " + error, "Display");
    return false;
  }
  if (!Files::WriteAllText(path, *bytes, &error)) {
    Log::Error("Could not write " + path.string() + ": " + error, "Display");
    return false;
  }
  return true;
}

}  // namespace Engine
