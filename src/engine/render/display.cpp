#include "engine/render/display.h"

#include <cmath>
#include <unordered_map>

#include "engine/log.h"
#include "engine/object.h"
#include "engine/render/canvas.h"
#include "engine/render/canvas_walk.h"
#include "engine/render/drawable.h"
#include "engine/render/picture.h"
#include "engine/render/renderer.h"
#include "engine/render/software_renderer.h"

namespace Engine {

namespace {

// What an object looked like when last painted: where (output pixels, overhangs included) and a hash
// of everything that shapes its pixels.
struct Seen {
  Rect rect;
  uint64_t hash = 0;
  // False when a drawable's VisualHash returned false; the hash then proves nothing and the object
  // is repainted on each frame.
  bool known = true;
};

struct DisplayState {
  Vec2 window{1920, 1080};
  std::unordered_map<const Object*, Seen> seen;
  bool valid = false;          // the frame buffer shows the last walk
  bool changed = true;
  Color paintedBackground;
  Display::RepaintInfo last;
  Insets safeArea;
  CanvasScaler scaler;
  Color background = Color::Hex(0x101826);
  SoftwareRenderer frame;
  int framesSinceRelease = 0;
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
  // Stored before the events are raised, so handlers that ask for the size, scale or canvas
  // already get the new values. The orientation event follows the resize event, and a square
  // window counts as landscape.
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

void Display::Paint(Renderer& renderer, const std::vector<Object*>& roots, const Color& background, const Rect* region) {
  Vec2 window{static_cast<float>(renderer.Width()), static_cast<float>(renderer.Height())};
  float scale = State().scaler.ScaleFor(window);
  Vec2 canvas = State().scaler.CanvasSizeFor(window);
  if (region) {
    renderer.PushClip(*region);
    renderer.FillRect(*region, background.WithAlpha(1));
  } else {
    renderer.Clear(background);
  }
  auto toPixels = [scale](const Rect& r) { return Rect{r.x * scale, r.y * scale, r.width * scale, r.height * scale}; };

  // Per visited object: whether it pushed a clip and an opacity, so leave can pop them.
  struct Pushed {
    bool clip, opacity, layer;
    LayerComposite turn;
  };
  std::vector<Pushed> pushed;
  std::vector<PaintState> parents;
  PaintState top;
  top.clip = {0, 0, canvas.x, canvas.y};
  parents.push_back(top);

  auto enter = [&](Object& object, const PaintState& state) {
    const PaintState& parent = parents.back();
    Pushed p{!SameClip(state.clip, parent.clip), state.opacity != parent.opacity, false, {}};
    if (p.clip) renderer.PushClip(toPixels(state.clip));
    if (p.opacity) renderer.PushOpacity(parent.opacity > 0 ? state.opacity / parent.opacity : 0);
    // A turned object (a stamp, the pencil) and everything on it is drawn into a layer, then turned
    // about its pivot onto the frame. Layout and hit-testing keep its upright rectangle.
    if (float degrees = object.Transform().localRotation; degrees != 0 && state.opacity > 0) {
      Rect r = toPixels(state.frame.rect);
      Vec2 pivot{r.x + r.width * object.Transform().pivot.x, r.y + r.height * object.Transform().pivot.y};
      renderer.BeginLayer(r.Inflated(std::max(r.width, r.height) * 0.25f));  // room for shadows and overhangs
      p.layer = true;
      p.turn.pivot = pivot;
      p.turn.degrees = degrees;
    }
    pushed.push_back(p);
    parents.push_back(state);
    if (state.opacity <= 0 || state.clip.IsEmpty()) return false;
    DrawContext context{toPixels(state.frame.rect), scale * state.frame.scale.y, state.opacity, &object};
    // Outside the region to repaint: its own drawing is skipped (its children may still reach in).
    if (region && !p.layer && !context.rect.Inflated(32 * scale).Overlaps(*region)) return true;
    object.ForEachEnabledComponentOf<Drawable>([&](Drawable* drawable) { drawable->Draw(renderer, context); });
    return true;
  };
  auto leave = [&](Object&, const PaintState&) {
    Pushed p = pushed.back();
    pushed.pop_back();
    parents.pop_back();
    if (p.layer) renderer.EndLayer(p.turn);
    if (p.opacity) renderer.PopOpacity();
    if (p.clip) renderer.PopClip();
  };
  WalkCanvas(roots.empty() ? CanvasRoots() : roots, canvas, enter, leave);
  if (region) renderer.PopClip();
}

namespace {

// Where every drawing object is and how it looks now, in drawing order.
std::unordered_map<const Object*, Seen> Survey(float scale, Vec2 canvas) {
  std::unordered_map<const Object*, Seen> now;
  uint64_t order = 0;
  WalkCanvas(CanvasRoots(), canvas, [&](Object& object, const PaintState& state) {
    if (state.opacity <= 0 || state.clip.IsEmpty()) return false;
    ++order;
    uint64_t h = 0;
    bool known = true, draws = false;
    float overhang = 0;
    object.ForEachEnabledComponentOf<Drawable>([&](const Drawable* drawable) {
      draws = true;
      known = drawable->VisualHash(h) && known;
      overhang = std::max(overhang, drawable->Overhang());
    });
    if (!draws) return true;
    Rect r = state.frame.rect;
    float turn = object.Transform().localRotation;
    r = r.Inflated(turn != 0 ? std::max(r.width, r.height) * 0.75f : overhang + 2);
    if (turn == 0) r = r.Intersect(state.clip.Inflated(1));
    for (float v : {state.frame.rect.x, state.frame.rect.y, state.frame.rect.width, state.frame.rect.height, state.clip.x,
                    state.clip.y, state.clip.width, state.clip.height, state.opacity, turn, state.frame.scale.y})
      HashMix(h, v);
    HashMix(h, order);  // drawn above or below something else now
    now[&object] = {{r.x * scale, r.y * scale, r.width * scale, r.height * scale}, h, known};
    return true;
  });
  return now;
}

}  // namespace

const PixelBuffer& Display::RenderFrame() {
  DisplayState& s = State();
  int w = static_cast<int>(s.window.x), h = static_cast<int>(s.window.y);
  if (s.frame.Width() != w || s.frame.Height() != h || !(s.paintedBackground == s.background)) s.valid = false;
  s.frame.Resize(w, h);
  float scale = Scale();
  auto now = Survey(scale, CanvasSize());
  std::vector<Rect> dirty;
  if (s.valid) {
    for (const auto& [object, seen] : now) {
      auto it = s.seen.find(object);
      if (it != s.seen.end() && it->second.known && seen.known && it->second.hash == seen.hash) continue;
      dirty.push_back(seen.rect);
      if (it != s.seen.end()) dirty.push_back(it->second.rect);
    }
    for (const auto& [object, seen] : s.seen)
      if (!now.count(object)) dirty.push_back(seen.rect);  // gone, hidden or destroyed: what was beneath shows again
  }
  s.seen = std::move(now);
  Rect frame{0, 0, static_cast<float>(w), static_cast<float>(h)};
  // Overlapping rectangles merge; many of them, or most of the screen, paint the whole frame.
  std::vector<Rect> merged;
  for (Rect r : dirty) {
    r = r.Intersect(frame);
    if (r.IsEmpty()) continue;
    r = {std::floor(r.x), std::floor(r.y), std::ceil(r.Right()) - std::floor(r.x), std::ceil(r.Bottom()) - std::floor(r.y)};
    for (bool again = true; again;) {
      again = false;
      for (size_t i = 0; i < merged.size(); ++i)
        if (merged[i].Overlaps(r)) {
          float x0 = std::min(r.x, merged[i].x), y0 = std::min(r.y, merged[i].y);
          float x1 = std::max(r.Right(), merged[i].Right()), y1 = std::max(r.Bottom(), merged[i].Bottom());
          r = {x0, y0, x1 - x0, y1 - y0};
          merged.erase(merged.begin() + static_cast<long>(i));
          again = true;
          break;
        }
    }
    merged.push_back(r);
  }
  double area = 0;
  for (const Rect& r : merged) area += static_cast<double>(r.width) * r.height;
  bool full = !s.valid || merged.size() > 8 || area > 0.6 * w * h;
  s.last = {};
  if (full) {
    Paint(s.frame, {}, s.background);
    s.last = {1, true, 1.0};
  } else {
    for (const Rect& r : merged) Paint(s.frame, {}, s.background, &r);
    s.last = {static_cast<int>(merged.size()), false, area / std::max(1.0, static_cast<double>(w) * h)};
  }
  s.changed = full || !merged.empty();
  s.valid = true;
  // On a new screen, and about once a second, pictures nothing uses any more are freed with their copies.
  if (++s.framesSinceRelease >= 60 || full) {
    s.framesSinceRelease = 0;
    Pictures::ReleaseUnused();
  }
  s.paintedBackground = s.background;
  return s.frame.Pixels();
}

bool Display::FrameChanged() { return State().changed; }
void Display::InvalidateFrame() { State().valid = false; }
Display::RepaintInfo Display::LastRepaint() { return State().last; }

const PixelBuffer& Display::Frame() { return State().frame.Pixels(); }

std::optional<std::string> Display::CaptureFrame(ImageFormat format, int quality, std::string* error) {
  // This is an ordinary RenderFrame, so a capture also replaces the survey and what FrameChanged
  // and LastRepaint report.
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
  return view.TakePixels();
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
  // Reached only with encoded bytes in hand, so a failed capture never touches the file.
  if (!Files::WriteAllText(path, *bytes, &error)) {
    Log::Error("Could not write " + path.string() + ": " + error, "Display");
    return false;
  }
  return true;
}

}  // namespace Engine
