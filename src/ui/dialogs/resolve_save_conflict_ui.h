// ResolveSaveConflictUI ("ResolveSaveConflict"): the copy on this device and the copy online differ.
// In RemoteOrLocal mode (loading) the player keeps one of them; in OverwriteOrQuit mode (saving
// during a game) they overwrite the online copy with this one or quit to the title. If the online
// store cannot be reached the failed view offers Retry beside the mode's way out (quit), so an
// offline player is never stuck.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/anim/timeline.h"
#include "engine/datetime.h"
#include "engine/event.h"
#include "engine/routine.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "ui/ui_root.h"

namespace Tessary {

class ResolveSaveConflictUI : public UIRoot {
 public:
  enum class ModeEnum { RemoteOrLocal = 0, OverwriteOrQuit = 1 };
  enum class ResolutionEnum { Local = 0, Remote = 1 };

  Engine::Weak<Engine::Object> content, resolving, failed;
  Engine::Weak<Engine::Button> retryButton, chooseLocalButton, chooseRemoteButton, quitButton, overwriteButton;
  Engine::Weak<Engine::Text> localTimestampText, remoteTimestampText;
  Engine::Weak<Engine::Timeline> toOnTimeline, toOffTimeline;
  // The quit button's label in each mode: leave to the title, or play on with this device's copy.
  std::string quitLabelKey = "UI/Dialogs/Conflict/Quit";
  std::string offlineLabelKey = "UI/Dialogs/Conflict/PlayOffline";
  Engine::Event<> OnResolved;  // the conflict is settled; the dialog has closed
  Engine::Event<> OnQuit;      // the player gave up on it; the dialog has closed

  // Prepares the dialog for a mode; the times show in local time (empty when unknown).
  void SetContent(ModeEnum mode, std::optional<Engine::DateTime> remoteTimestamp,
                  std::optional<Engine::DateTime> localTimestamp);
  ModeEnum Mode() const { return mode_; }
  ResolutionEnum LastResolution() const { return lastResolution_; }
  bool IsResolving() const { return resolve_.IsRunning(); }

 protected:
  void HandleInitialize() override;
  void HandleOpen() override;
  void HandleClose() override;

 private:
  void Resolve(ResolutionEnum resolution);
  Engine::Routine ResolveCR(ResolutionEnum resolution);
  Engine::Routine CloseThenCR(Engine::Event<>* raise);
  void ResetView();
  void SetAllInteractable(bool interactable);
  ModeEnum mode_ = ModeEnum::RemoteOrLocal;
  ResolutionEnum lastResolution_ = ResolutionEnum::Local;
  std::vector<Engine::Subscription> wiring_;
  Engine::RoutineHandle resolve_, closing_;
};

}  // namespace Tessary
