#include "ui/dialogs/local_save_notice.h"

#include "engine/log.h"

namespace Tessary {

const char* LocalSaveNotice::ReasonKey(StorageProblemKind kind) {
  switch (kind) {
    case StorageProblemKind::DiskFull: return "UI/Dialogs/LocalSave/Reason/DiskFull";
    case StorageProblemKind::NotAllowed: return "UI/Dialogs/LocalSave/Reason/NotAllowed";
    case StorageProblemKind::NotAFolder: return "UI/Dialogs/LocalSave/Reason/NotAFolder";
    case StorageProblemKind::Other: break;
  }
  return "UI/Dialogs/LocalSave/Reason/Other";
}

void LocalSaveNotice::HandleInitialize() {
  heard_ = StorageProblems::OnWriteFailed().Scoped([this](const StorageProblem& problem) { Tell(problem); });
  if (auto* button = continueButton.Get()) continueClicked_ = button->onClick.Scoped([this] {
      if (IsOpen()) Close();
    });
}

void LocalSaveNotice::Tell(const StorageProblem& problem) {
  if (told_) return;  // once per run: the log keeps every later failure
  told_ = true;
  Engine::Log::Warning("Telling the player that progress cannot be kept on this device: " + problem.detail, this);
  if (auto* reason = reasonText.Get()) reason->SetKey(Brindle::LocalizationKey(ReasonKey(problem.kind)));
  Open();
}

}  // namespace Tessary
