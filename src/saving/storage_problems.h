// Writes to this device's storage that failed (a full disk, a read-only or missing data folder, a
// file where a folder should be). The save manager and the event journals report them here, and
// whoever tells the player listens to OnWriteFailed.
#pragma once

#include <string>

#include "engine/event.h"

namespace Tessary {

// Why a write failed, in the terms the player is told.
enum class StorageProblemKind { DiskFull, NotAllowed, NotAFolder, Other };

struct StorageProblem {
  StorageProblemKind kind = StorageProblemKind::Other;
  std::string detail;  // the file system's error text, for the log
};

class StorageProblems {
 public:
  // The kind of an error text of Engine::Files (it ends with the system's description of the error).
  static StorageProblemKind Classify(const std::string& error);
  // Raised for every failed write, with its kind.
  static Engine::Event<const StorageProblem&>& OnWriteFailed();
  static void Report(const std::string& error);
};

}  // namespace Tessary
