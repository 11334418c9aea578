/*
 * Renders frames to PNG files, either at once or in two steps, where a frame is kept in memory
 * until a later flush writes it. Both ways share one write routine, which logs a failure and
 * records the paths written.
 */
#include "game/autoplay/autoplay_screenshots.h"

#include "engine/files.h"
#include "engine/log.h"
#include "engine/render/display.h"
#include "engine/render/image_codec.h"

namespace Vantor {

bool AutoplayScreenshots::Write(const Engine::PixelBuffer& frame, const std::string& name) {
  std::string error;
  auto png = Engine::ImageCodec::EncodeBytes(frame, Engine::ImageFormat::Png, 90, &error);
  std::filesystem::path path = folder_ / (name + ".png");
  // The tests stop at the first failure, so a frame that cannot be encoded creates no folder.
  if (!png || !Engine::Files::CreateDirectories(folder_, &error) || !Engine::Files::WriteAllText(path, *png, &error)) {
    Engine::Log::Error("Screenshot " + path.string() + " not written: " + error);
    return false;
  }
  written_.push_back(path);
  return true;
}

bool AutoplayScreenshots::Take(const std::string& name) { return Write(Engine::Display::RenderFrame(), name); }

void AutoplayScreenshots::Hold(const std::string& name) {
  held_ = Engine::Display::RenderFrame();
  heldName_ = name;
}

void AutoplayScreenshots::Flush() {
  if (!held_) return;
  Write(*held_, heldName_);
  held_.reset();
}

}  // namespace Vantor
