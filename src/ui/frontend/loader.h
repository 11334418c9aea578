// Loader: the loading overlay of the core scene, a caption, a progress bar and its percentage. It
// fades in when opened and out when closed (IsOpen stays true during the fade-out).
#pragma once

#include <string>
#include <vector>

#include "engine/routine.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "text_audio/localization_types.h"
#include "text_audio/localized_text.h"
#include "ui/ui_root.h"

namespace Tessary {

class Loader : public UIRoot {
 public:
  float fadeDuration = 0.5f;
  Engine::Weak<Engine::Image> progressBar;       // fill amount shows progress 0..1
  Engine::Weak<Engine::Text> progressPercent;    // "38%"
  Engine::Weak<Brindle::LocalizedText> message;  // the caption
  Engine::Weak<Engine::CanvasGroup> group;       // fades the overlay
  std::vector<std::string> loadingMessages;      // keys of hints, one shown at random while loading
  Engine::Weak<Brindle::LocalizedText> hint;     // where that hint goes (optional)

  float FadeDuration() const { return fadeDuration; }
  void SetProgress(const Brindle::LocalizationKey& key, float progress);  // localized caption
  void SetProgress(const std::string& message, float progress);           // caption as given
  // The percentage text of a progress: round(progress x 100), halves to the even neighbour, and "%".
  static std::string PercentText(float progress);

 protected:
  void HandleOpen() override;
  void HandleClose() override;

 private:
  void SetBar(float progress);
  Engine::Routine FadeCR(float from, float to, bool closeAtEnd);
  Engine::RoutineHandle fade_;
};

}  // namespace Tessary
