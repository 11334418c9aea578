#include "engine/platform/web/web_platform.h"

#include <emscripten.h>

#include <cstdlib>

#include "engine/application.h"
#include "engine/log.h"
#include "engine/render/display.h"
#include "engine/runtime.h"
#include "engine/ui/event_system.h"

namespace Engine::Web {

namespace {

// The page side: listeners queue input events, drained once per frame by PollInput. An event is
// [kind, x, y, button, pointer id, key, shift, ctrl, alt] in frame pixels; text travels separately.
// Keys are sent as their place in this list, the order of Engine::Key.
EM_JS(void, vantor_web_attach, (const char* selector), {
  const canvas = document.querySelector(UTF8ToString(selector));
  if (!canvas) { console.error("vantor: no canvas " + UTF8ToString(selector)); return; }
  const keys = ["Tab", "Enter", " ", "Escape", "ArrowLeft", "ArrowRight", "ArrowUp", "ArrowDown", "Backspace",
    "Delete", "Home", "End", "PageUp", "PageDown", "a", "c", "v", "x", "`", "F1", "F2", "F3", "F4", "F5", "F6",
    "F7", "F8", "F9", "F10", "F11", "F12", "m", "n", "0"];
  const web = Module.vantorWeb = { canvas, events: [], texts: [], textOn: false, listeners: [] };
  const listen = (target, type, fn, opts) => { target.addEventListener(type, fn, opts); web.listeners.push([target, type, fn, opts]); };
  const at = (clientX, clientY) => {
    const r = canvas.getBoundingClientRect();
    return [(clientX - r.left) * canvas.width / Math.max(r.width, 1), (clientY - r.top) * canvas.height / Math.max(r.height, 1)];
  };
  const button = (b) => (b === 2 ? 1 : b === 1 ? 2 : 0);  // Left, Right, Middle
  listen(canvas, "mousemove", (e) => { web.events.push([1, ...at(e.clientX, e.clientY), 0, 0]); });
  listen(canvas, "mousedown", (e) => { canvas.focus(); web.events.push([2, ...at(e.clientX, e.clientY), button(e.button), 0]); });
  listen(window, "mouseup", (e) => { web.events.push([3, ...at(e.clientX, e.clientY), button(e.button), 0]); });
  listen(canvas, "wheel", (e) => { e.preventDefault(); web.events.push([4, -e.deltaX / 100, -e.deltaY / 100, 0, 0]); }, { passive: false });
  listen(canvas, "contextmenu", (e) => e.preventDefault());
  const touch = (kind) => (e) => {
    if (e.cancelable) e.preventDefault();  // a touch the browser lets no page cancel (it is scrolling) is only taken
    for (const t of e.changedTouches) web.events.push([kind, ...at(t.clientX, t.clientY), 0, t.identifier + 1]);
  };
  listen(canvas, "touchstart", touch(2), { passive: false });
  listen(canvas, "touchmove", touch(1), { passive: false });
  listen(canvas, "touchend", touch(3), { passive: false });
  listen(canvas, "touchcancel", touch(3), { passive: false });
  listen(window, "keydown", (e) => {
    let key = keys.indexOf(e.key.length === 1 ? e.key.toLowerCase() : e.key);
    if (key < 0) key = keys.length;  // Other
    web.events.push([5, 0, 0, 0, 0, key, e.shiftKey ? 1 : 0, (e.ctrlKey || e.metaKey) ? 1 : 0, e.altKey ? 1 : 0]);
    if (web.textOn && e.key.length === 1 && !e.ctrlKey && !e.metaKey) web.texts.push(e.key);
    if (key < keys.length) e.preventDefault();  // Tab and the arrows move in the game, not the page
  });
  listen(window, "blur", () => web.events.push([6, 0, 0, 0, 0]));
  listen(window, "focus", () => web.events.push([7, 0, 0, 0, 0]));
  listen(document, "visibilitychange", () => web.events.push([document.hidden ? 8 : 9, 0, 0, 0, 0]));
});

EM_JS(void, vantor_web_detach, (), {
  const web = Module.vantorWeb;
  if (!web) return;
  for (const l of web.listeners) l[0].removeEventListener(l[1], l[2], l[3]);  // no destructuring: EM_JS splits it
  delete Module.vantorWeb;
});

// Fills out[0..8] with the next queued event; 0 when none is left (text is queued on its own).
EM_JS(int, vantor_web_next_event, (float* out), {
  const web = Module.vantorWeb;
  if (!web || web.events.length === 0) return 0;
  const e = web.events.shift();
  for (let i = 0; i < 9; i++) HEAPF32[(out >> 2) + i] = e[i] || 0;
  return 1;
});

// The next typed text as a malloc'ed UTF-8 string (freed by the caller), or null.
EM_JS(char*, vantor_web_next_text, (), {
  const web = Module.vantorWeb;
  if (!web || web.texts.length === 0) return 0;
  const text = web.texts.shift();
  const size = lengthBytesUTF8(text) + 1;
  const out = _malloc(size);
  stringToUTF8(text, out, size);
  return out;
});

EM_JS(void, vantor_web_text_input, (int on), {
  if (Module.vantorWeb) Module.vantorWeb.textOn = !!on;
});

// Sizes the canvas's backing store to its laid-out size times the device pixel ratio; writes it.
EM_JS(void, vantor_web_frame_size, (int* size), {
  const web = Module.vantorWeb;
  let w = 1280, h = 720;
  if (web) {
    const r = web.canvas.getBoundingClientRect();
    const ratio = window.devicePixelRatio || 1;
    w = Math.max(1, Math.round(r.width * ratio));
    h = Math.max(1, Math.round(r.height * ratio));
    if (web.canvas.width !== w) web.canvas.width = w;
    if (web.canvas.height !== h) web.canvas.height = h;
  }
  HEAP32[size >> 2] = w;
  HEAP32[(size >> 2) + 1] = h;
});

// Copies the RGBA frame onto the canvas (frames are opaque: premultiplied equals straight).
EM_JS(void, vantor_web_present, (const void* pixels, int width, int height), {
  const web = Module.vantorWeb;
  if (!web) return;
  if (!web.context) web.context = web.canvas.getContext("2d", { alpha: false });
  if (web.canvas.width !== width || web.canvas.height !== height) return;  // resized: the next frame fits
  const bytes = new Uint8ClampedArray(HEAPU8.buffer, pixels, width * height * 4);
  web.context.putImageData(new ImageData(bytes, width, height), 0, 0);
});

void RunOneFrame(void* runtime) {
  auto& r = *static_cast<Runtime*>(runtime);
  r.Step();
  if (r.QuitRequested()) emscripten_cancel_main_loop();
}

}  // namespace

Platform::Platform(Runtime& runtime, PlatformOptions options) : runtime_(runtime), options_(std::move(options)) {
  vantor_web_attach(options_.canvasSelector.c_str());
  Resized();
  EventSystem& events = EventSystem::Current();
  events.startTextInput = [](Rect) { vantor_web_text_input(1); };
  events.stopTextInput = [] { vantor_web_text_input(0); };
  inputHook_ = runtime_.AddInputHook([this] { PollInput(); });
  renderHook_ = runtime_.AddRenderHook([this] { Present(); });
}

Platform::~Platform() {
  EventSystem& events = EventSystem::Current();
  events.startTextInput = nullptr;
  events.stopTextInput = nullptr;
  if (inputHook_) runtime_.RemoveHook(inputHook_);
  if (renderHook_) runtime_.RemoveHook(renderHook_);
  vantor_web_detach();
}

void Platform::RunMainLoop() {
  emscripten_set_main_loop_arg(RunOneFrame, &runtime_, 0, true);
  std::abort();  // not reached: the browser owns the loop from here
}

void Platform::Resized() {
  int size[2] = {0, 0};
  vantor_web_frame_size(size);
  if (size[0] != frameW_ || size[1] != frameH_) {
    frameW_ = size[0];
    frameH_ = size[1];
    Display::SetWindowSize(frameW_, frameH_);
    mustPresent_ = true;
  }
}

void Platform::PollInput() {
  Resized();  // the page may have resized or the phone turned since the last frame
  EventSystem& events = EventSystem::Current();
  float e[9];
  while (vantor_web_next_event(e)) {
    Vec2 p = Display::WindowToCanvas({e[1], e[2]});
    auto button = static_cast<PointerButton>(static_cast<int>(e[3]));
    int pointer = static_cast<int>(e[4]);
    switch (static_cast<int>(e[0])) {
      case 1: events.PointerMove(p, pointer); break;
      case 2: events.PointerDown(p, button, pointer); break;
      case 3: events.PointerUp(p, button, pointer); break;
      case 4: events.Scroll(events.MousePosition(), {e[1], e[2]}); break;
      case 5: {
        int key = static_cast<int>(e[5]);
        if (key < 0 || key > static_cast<int>(Key::Other)) key = static_cast<int>(Key::Other);
        events.KeyDown(static_cast<Key>(key), KeyMods{e[6] != 0, e[7] != 0, e[8] != 0});
        break;
      }
      case 6: Application::SetFocused(false); break;
      case 7: Application::SetFocused(true); break;
      case 8: Application::SetPaused(true); break;
      case 9: Application::SetPaused(false); break;
      default: break;
    }
  }
  while (char* text = vantor_web_next_text()) {
    events.TextInput(text);
    std::free(text);
  }
}

void Platform::Present() {
  const PixelBuffer& frame = Display::RenderFrame();
  if (frame.IsEmpty() || (!Display::FrameChanged() && !mustPresent_)) return;
  vantor_web_present(frame.pixels.data(), frame.width, frame.height);
  mustPresent_ = frame.width != frameW_ || frame.height != frameH_;
}

}  // namespace Engine::Web
