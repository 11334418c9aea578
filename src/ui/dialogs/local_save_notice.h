// LocalSaveNotice ("LocalSaveNotice"): tells the player, once per run, that this device cannot keep
// their progress (a save or an event journal could not be written) and why. The game plays on; the
// saves and the events are written again as soon as the device allows it.
#pragma once

#include "engine/event.h"
#include "engine/ui/button.h"
#include "saving/storage_problems.h"
#include "text_audio/localized_text.h"
#include "ui/ui_root.h"

namespace Tessary {

class LocalSaveNotice : public UIRoot {
 public:
  Engine::Weak<Engine::Button> continueButton;      // closes the notice
  Engine::Weak<Brindle::LocalizedText> reasonText;  // shows the key of the problem's kind

  static const char* ReasonKey(StorageProblemKind kind);  // "UI/Dialogs/LocalSave/Reason/..."
  bool HasTold() const { return told_; }

 protected:
  void HandleInitialize() override;  // listens to StorageProblems for as long as the notice lives

 private:
  void Tell(const StorageProblem& problem);
  bool told_ = false;
  Engine::Subscription heard_, continueClicked_;
};

}  // namespace Tessary
