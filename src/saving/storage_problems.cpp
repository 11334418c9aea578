#include "saving/storage_problems.h"

#include <cerrno>
#include <cstring>
#include <system_error>

namespace Tessary {

namespace {
bool Mentions(const std::string& error, int code) {
  // Engine::Files writes either strerror's text or std::error_code's message; both are looked for.
  return error.find(std::strerror(code)) != std::string::npos ||
         error.find(std::generic_category().message(code)) != std::string::npos;
}
}  // namespace

StorageProblemKind StorageProblems::Classify(const std::string& error) {
  if (Mentions(error, ENOSPC) || Mentions(error, EDQUOT)) return StorageProblemKind::DiskFull;
  if (Mentions(error, EACCES) || Mentions(error, EPERM) || Mentions(error, EROFS)) return StorageProblemKind::NotAllowed;
  if (Mentions(error, ENOTDIR) || Mentions(error, EEXIST) || Mentions(error, EISDIR))
    return StorageProblemKind::NotAFolder;
  return StorageProblemKind::Other;
}

Engine::Event<const StorageProblem&>& StorageProblems::OnWriteFailed() {
  static Engine::Event<const StorageProblem&> event;
  return event;
}

void StorageProblems::Report(const std::string& error) { OnWriteFailed().Raise(StorageProblem{Classify(error), error}); }

}  // namespace Tessary
