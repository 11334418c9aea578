// The autoplay run's screenshots: PNG files "<name>.png" in one folder.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/render/pixel_buffer.h"

namespace Vantor {

class AutoplayScreenshots {
 public:
  explicit AutoplayScreenshots(std::filesystem::path folder) : folder_(std::move(folder)) {}
  bool Take(const std::string& name);  // paints the screen now and writes it
  void Hold(const std::string& name);  // paints the screen now; written by Flush (replacing an earlier hold)
  void Flush();
  const std::vector<std::filesystem::path>& Written() const { return written_; }

 private:
  bool Write(const Engine::PixelBuffer& frame, const std::string& name);
  std::filesystem::path folder_;
  std::optional<Engine::PixelBuffer> held_;
  std::string heldName_;
  std::vector<std::filesystem::path> written_;
};

}  // namespace Vantor
