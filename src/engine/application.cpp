/*
 * Answers questions about the platform and device, and keeps the frame rate, focus and pause state
 * in variables shared by the whole process. The focus and pause setters ignore a repeated value,
 * and otherwise store the new one before raising their event, so handlers that ask again get the
 * new state.
 */
#include "engine/application.h"

#include <sys/utsname.h>

#include <optional>

#ifndef VANTOR_VERSION
// Used only when the build does not define a version itself.
#define VANTOR_VERSION "0.1.0"
#endif

namespace Engine {

namespace {
// Empty until SetPlatform is called; from then on it wins over the platform chosen at compile
// time.
std::optional<RuntimePlatform> platformOverride;
bool focused = true;
}  // namespace

RuntimePlatform Application::Platform() {
  if (platformOverride) return *platformOverride;
#if defined(__EMSCRIPTEN__)
  return RuntimePlatform::WebGL;
#elif defined(_WIN32)
  return RuntimePlatform::Windows;
#elif defined(__APPLE__)
  return RuntimePlatform::MacOS;
#else
  return RuntimePlatform::Linux;
#endif
}

void Application::SetPlatform(RuntimePlatform p) { platformOverride = p; }
std::string Application::Version() { return VANTOR_VERSION; }

std::string Application::DeviceModel() {
  utsname u{};
  // uname reports failure with a nonzero result, and the fields are then not used.
  if (uname(&u) != 0) return "unknown";
  return u.machine;
}

std::string Application::OperatingSystem() {
  utsname u{};
  if (uname(&u) != 0) return "unknown";
  return std::string(u.sysname) + " " + u.release + " " + u.machine;
}

namespace {
int targetFrameRate = -1;
}  // namespace

int Application::TargetFrameRate() { return targetFrameRate; }
void Application::SetTargetFrameRate(int framesPerSecond) { targetFrameRate = framesPerSecond; }

bool Application::IsFocused() { return focused; }

void Application::SetFocused(bool value) {
  if (focused == value) return;
  focused = value;
  OnFocusChanged().Raise(value);
}

Event<bool>& Application::OnFocusChanged() {
  // Built on first call, so static initialisers elsewhere can subscribe in any order.
  static Event<bool> event;
  return event;
}

namespace {
bool paused = false;
}  // namespace

bool Application::IsPaused() { return paused; }

void Application::SetPaused(bool value) {
  if (paused == value) return;
  paused = value;
  OnPauseChanged().Raise(value);
}

Event<bool>& Application::OnPauseChanged() {
  static Event<bool> event;
  return event;
}

}  // namespace Engine
