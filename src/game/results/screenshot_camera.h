// ScreenshotCamera: captures what lies under its canvas object into a width x height picture and
// keeps it as PNG bytes and as Base64 text.
#pragma once

#include <optional>
#include <string>

#include "engine/object.h"
#include "engine/routine.h"

namespace Vantor {

class ScreenshotCamera : public Engine::Component {
 public:
  int width = 1024;
  int height = 768;
  Engine::Weak<Engine::Object> m_canvas;  // what is captured; every loaded scene when unset

  void SetCanvas(Engine::Object* canvas) { m_canvas = canvas; }
  Engine::RoutineHandle PrintScreen();  // starts PrintScreen_CR
  // Waits for the end of the frame, then captures and encodes.
  Engine::Routine PrintScreen_CR();
  // Captures now; the PNG bytes, or nullopt with the reason logged.
  std::optional<std::string> TakeScreenshot();

  const std::string& LastPng() const { return lastPng; }
  const std::string& LastBase64() const { return lastBase64; }

 private:
  std::string lastPng;
  std::string lastBase64;
};

}  // namespace Vantor
