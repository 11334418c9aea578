/*
 * Renders the canvas object on white into a PNG, at once or after the end of the frame, and keeps
 * the latest picture as bytes and Base64.
 */
#include "game/results/screenshot_camera.h"

#include "engine/base64.h"
#include "engine/log.h"
#include "engine/render/canvas.h"
#include "engine/render/display.h"

namespace Vantor {

Engine::RoutineHandle ScreenshotCamera::PrintScreen() { return StartRoutine(PrintScreen_CR()); }

Engine::Routine ScreenshotCamera::PrintScreen_CR() {
  co_await Engine::EndOfFrame();
  TakeScreenshot();
}

std::optional<std::string> ScreenshotCamera::TakeScreenshot() {
  Engine::Camera view;
  view.background = Engine::Color::Hex(0xFFFFFF);
  view.target = m_canvas;
  std::string error;
  auto png = Engine::Display::CaptureView(view, width, height, Engine::ImageFormat::Png, 90, &error);
  if (!png) {
    Engine::Log::Error("Screenshot failed: " + error, this);
    return std::nullopt;
  }
  // Reached only on success, so a failed capture leaves the previous picture and its Base64 text
  // in place.
  lastPng = *png;
  lastBase64 = Engine::Base64::Encode(lastPng);
  return png;
}

}  // namespace Vantor
