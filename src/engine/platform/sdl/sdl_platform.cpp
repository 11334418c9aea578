#include "engine/platform/sdl/sdl_platform.h"

#include <SDL.h>

#include "engine/application.h"
#include "engine/log.h"
#include "engine/render/display.h"
#include "engine/runtime.h"
#include "engine/ui/event_system.h"

namespace Engine::Sdl {

namespace {

Key MapKey(SDL_Keycode k) {
  switch (k) {
    case SDLK_TAB: return Key::Tab;
    case SDLK_RETURN: case SDLK_KP_ENTER: return Key::Enter;
    case SDLK_SPACE: return Key::Space;
    case SDLK_ESCAPE: case SDLK_AC_BACK: return Key::Escape;
    case SDLK_LEFT: return Key::Left;
    case SDLK_RIGHT: return Key::Right;
    case SDLK_UP: return Key::Up;
    case SDLK_DOWN: return Key::Down;
    case SDLK_BACKSPACE: return Key::Backspace;
    case SDLK_DELETE: return Key::Delete;
    case SDLK_HOME: return Key::Home;
    case SDLK_END: return Key::End;
    case SDLK_PAGEUP: return Key::PageUp;
    case SDLK_PAGEDOWN: return Key::PageDown;
    case SDLK_BACKQUOTE: return Key::Backquote;
    case SDLK_a: return Key::A;
    case SDLK_c: return Key::C;
    case SDLK_v: return Key::V;
    case SDLK_x: return Key::X;
    case SDLK_m: return Key::M;
    case SDLK_n: return Key::N;
    case SDLK_0: return Key::Num0;
    default:
      if (k >= SDLK_F1 && k <= SDLK_F12) return static_cast<Key>(static_cast<int>(Key::F1) + (k - SDLK_F1));
      return Key::Other;
  }
}

// Buttons other than right and middle, including the extra side buttons, count as Left.
PointerButton MapButton(Uint8 b) {
  return b == SDL_BUTTON_RIGHT ? PointerButton::Right : b == SDL_BUTTON_MIDDLE ? PointerButton::Middle : PointerButton::Left;
}

}  // namespace

Platform::Platform(Runtime& runtime, PlatformOptions options) : runtime_(runtime), options_(std::move(options)) {
  // Set before the headless return, because a run without a window still needs a frame size.
  Display::SetWindowSize(options_.width, options_.height);
  if (options_.headless) return;

  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    Log::Error(std::string("SDL could not start the video system: ") + SDL_GetError(), "SDL");
    return;
  }
  // SDL reads this hint when a texture is created, so it must be set before Present makes one. "1"
  // asks for linear filtering when the frame is stretched.
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
  window_ = SDL_CreateWindow(options_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options_.width,
                             options_.height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window_) {
    Log::Error(std::string("SDL could not open a window: ") + SDL_GetError(), "SDL");
    return;
  }
  Uint32 flags = SDL_RENDERER_ACCELERATED | (options_.vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
  renderer_ = SDL_CreateRenderer(window_, -1, flags);
  if (!renderer_) {
    Log::Warning(std::string("No accelerated renderer, presenting in software: ") + SDL_GetError(), "SDL");
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  }
  if (!renderer_) {
    Log::Error(std::string("SDL could not create a renderer: ") + SDL_GetError(), "SDL");
    return;
  }
  // Needs the renderer: on a high-density screen a 1280x720 window may have a 2560x1440 output,
  // and the frame should use the larger size.
  Resized();
  EventSystem& events = EventSystem::Current();
  events.getClipboard = [] {
    // SDL hands over a buffer that must go back through SDL_free, so the text is copied out first.
    char* text = SDL_GetClipboardText();
    std::string out = text ? text : "";
    SDL_free(text);
    return out;
  };
  events.setClipboard = [](const std::string& text) { SDL_SetClipboardText(text.c_str()); };
  // Text input (the on-screen keyboard on touch devices) only while a text field has focus.
  SDL_StopTextInput();
  events.startTextInput = [this](Rect field) {
    Vec2 at = Display::CanvasToWindow(field.Position()), size = Display::CanvasToWindow(field.Size());
    int ww = 1, wh = 1;
    SDL_GetWindowSize(window_, &ww, &wh);
    Vec2 frame = Display::WindowSize();
    // The reverse of the scaling in Handle: SDL wants the field in window units. With a 2560-pixel
    // frame in a 1280-unit window kx is 0.5, so frame x 400 becomes 200. The max keeps an empty
    // frame from dividing by zero.
    float kx = ww / std::max(frame.x, 1.0f), ky = wh / std::max(frame.y, 1.0f);
    SDL_Rect r{static_cast<int>(at.x * kx), static_cast<int>(at.y * ky), static_cast<int>(size.x * kx),
               static_cast<int>(size.y * ky)};
    SDL_SetTextInputRect(&r);
    SDL_StartTextInput();
  };
  events.stopTextInput = [] { SDL_StopTextInput(); };
  // Both hooks capture this, and their ids are kept so that the destructor can remove them. An id
  // of 0 means the constructor returned before registering.
  inputHook_ = runtime_.AddInputHook([this] { PollInput(); });
  renderHook_ = runtime_.AddRenderHook([this] { Present(); });
}

Platform::~Platform() {
  if (window_) {
    EventSystem& events = EventSystem::Current();
    // startTextInput captures this and reads window_, so it must not outlive the platform.
    events.startTextInput = nullptr;
    events.stopTextInput = nullptr;
  }
  if (inputHook_) runtime_.RemoveHook(inputHook_);
  if (renderHook_) runtime_.RemoveHook(renderHook_);
  // Children go before parents: the texture belongs to the renderer, and the renderer draws to the
  // window.
  if (texture_) SDL_DestroyTexture(texture_);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
  if (!options_.headless) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

void Platform::Resized() {
  int w = options_.width, h = options_.height;
  // Without a renderer the size from the options stands.
  if (renderer_) SDL_GetRendererOutputSize(renderer_, &w, &h);
  Display::SetWindowSize(w, h);
}

void Platform::PollInput() {
  SDL_Event event;
  while (SDL_PollEvent(&event)) Handle(event);
}

void Platform::Handle(const SDL_Event& e) {
  EventSystem& events = EventSystem::Current();
  // Window coordinates to frame pixels (they differ on high-density screens), then to the canvas.
  auto toCanvas = [this](float x, float y) {
    int ww = 1, wh = 1;
    if (window_) SDL_GetWindowSize(window_, &ww, &wh);
    // For example, x 100 in a 1280-unit window with a 2560-pixel frame is frame pixel 200, which
    // WindowToCanvas then converts.
    Vec2 frame = Display::WindowSize();
    return Display::WindowToCanvas({x * frame.x / std::max(ww, 1), y * frame.y / std::max(wh, 1)});
  };
  auto finger = [this](SDL_FingerID id) {
    // SDL finger ids can be large arbitrary numbers, so each new finger gets the next small
    // pointer id, starting at 1, and keeps it until it lifts.
    auto it = fingers_.find(static_cast<long long>(id));
    if (it != fingers_.end()) return it->second;
    return fingers_[static_cast<long long>(id)] = nextFinger_++;
  };
  switch (e.type) {
    case SDL_QUIT: runtime_.Quit(); break;
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        // SDL sends this for resizes by the user and by the program alike.
        case SDL_WINDOWEVENT_SIZE_CHANGED: Resized(); break;
        case SDL_WINDOWEVENT_FOCUS_GAINED: Application::SetFocused(true); break;
        case SDL_WINDOWEVENT_FOCUS_LOST: Application::SetFocused(false); break;
        case SDL_WINDOWEVENT_HIDDEN:
        case SDL_WINDOWEVENT_MINIMIZED: Application::SetPaused(true); break;
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_RESTORED: Application::SetPaused(false); break;
        default: break;
      }
      break;
    // A phone switching the app away and back.
    case SDL_APP_WILLENTERBACKGROUND: Application::SetPaused(true); break;
    case SDL_APP_DIDENTERFOREGROUND: Application::SetPaused(false); break;
    case SDL_MOUSEMOTION:
      // SDL can also report a touch as a mouse event. Those copies are dropped here and in the
      // button case, since the finger cases already deliver the touch.
      if (e.motion.which != SDL_TOUCH_MOUSEID) events.PointerMove(toCanvas(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (e.button.which == SDL_TOUCH_MOUSEID) break;
      if (e.type == SDL_MOUSEBUTTONDOWN)
        events.PointerDown(toCanvas(static_cast<float>(e.button.x), static_cast<float>(e.button.y)), MapButton(e.button.button));
      else
        events.PointerUp(toCanvas(static_cast<float>(e.button.x), static_cast<float>(e.button.y)), MapButton(e.button.button));
      break;
    case SDL_MOUSEWHEEL:
      // The scroll goes to wherever the pointer was last seen. The precise values keep the
      // fractional steps of smooth wheels and touchpads.
      events.Scroll(events.MousePosition(), {e.wheel.preciseX, e.wheel.preciseY});
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      Vec2 frame = Display::WindowSize();
      // Finger positions are fractions of the window from 0 to 1, so they scale straight to frame
      // pixels: 0.5 across a 2560-pixel frame is 1280.
      Vec2 p = Display::WindowToCanvas({e.tfinger.x * frame.x, e.tfinger.y * frame.y});
      int id = finger(e.tfinger.fingerId);
      if (e.type == SDL_FINGERDOWN) events.PointerDown(p, PointerButton::Left, id);
      else if (e.type == SDL_FINGERMOTION) events.PointerMove(p, id);
      else {
        events.PointerUp(p, PointerButton::Left, id);
        // Erased only after PointerUp has used the id. The next touch gets a fresh one, even if
        // SDL reuses its finger id.
        fingers_.erase(static_cast<long long>(e.tfinger.fingerId));
      }
      break;
    }
    case SDL_KEYDOWN: {
      // Ctrl and the GUI key (Command on a Mac) share the second flag, so shortcuts work with
      // either.
      KeyMods mods{(e.key.keysym.mod & KMOD_SHIFT) != 0, (e.key.keysym.mod & (KMOD_CTRL | KMOD_GUI)) != 0,
                   (e.key.keysym.mod & KMOD_ALT) != 0};
      events.KeyDown(MapKey(e.key.keysym.sym), mods);
      break;
    }
    case SDL_TEXTINPUT: events.TextInput(e.text.text); break;
    default: break;
  }
}

void Platform::Present() {
  const PixelBuffer& frame = Display::RenderFrame();
  if (!renderer_ || frame.IsEmpty()) return;
  // Nothing changed: the window keeps showing the last frame (an idle screen costs almost nothing).
  if (!Display::FrameChanged() && texture_ && textureW_ == frame.width && textureH_ == frame.height) return;
  // The texture must match the frame exactly for the upload below. If creation fails, texture_
  // stays null and the next Present tries again.
  if (!texture_ || textureW_ != frame.width || textureH_ != frame.height) {
    if (texture_) SDL_DestroyTexture(texture_);
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING, frame.width, frame.height);
    textureW_ = frame.width;
    textureH_ = frame.height;
    if (!texture_) {
      Log::Error(std::string("SDL could not create the frame texture: ") + SDL_GetError(), "SDL");
      return;
    }
  }
  // Frames are opaque, so premultiplied and straight alpha agree.
  SDL_UpdateTexture(texture_, nullptr, frame.pixels.data(), frame.width * 4);
  SDL_RenderClear(renderer_);
  // Null rectangles stretch the whole texture over the whole output, which covers a frame whose
  // size differs from the window's for a moment.
  SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
  SDL_RenderPresent(renderer_);
}

}  // namespace Engine::Sdl
