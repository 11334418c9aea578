// The remote store of the save text: the interface the save manager uses, and its result records.
// The organisation's activity-state client and the partner platform's client both implement it.
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>

#include "engine/datetime.h"
#include "engine/task.h"

namespace Tessary {

class IStateService {
 public:
  // Outcome of an upload.
  struct SaveResult {
    bool Success = false;
    int StatusCode = 0;                  // HTTP status; 0 without network
    std::optional<std::string> Message;  // the service's message, if any
    std::string ToString() const;        // "{success} {status} {message}"
  };

  // Outcome of a download.
  struct LoadResult {
    bool Success = false;                // downloaded, or nothing stored yet
    int StatusCode = 0;                  // HTTP status; 0 without network
    std::optional<std::string> Message;  // the service's message, if any
    std::optional<std::string> State;    // the stored save text
    int32_t StateFormat = 0;             // the save-state version stored with it
    int64_t SerialNumber = 0;            // serial number of the stored copy
    Engine::DateTime Updated;            // when the stored copy was written
    std::string ToString() const;        // "{success} {status} {message} {format} {serial} {updated} {state}"
  };

  virtual ~IStateService() = default;
  // Uploads saveData, stored with its state version and serial number; a refused serial number is 409.
  virtual Engine::Task<SaveResult> Save(const std::string& saveData, int32_t version, int64_t serialVersion) = 0;
  // Downloads the stored copy; nothing stored yet is a success with status 404 and serial number 0.
  virtual Engine::Task<LoadResult> Load() = 0;
};

// A call the current state of things does not allow (for example a remote call without a login).
class NotSupportedError : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

}  // namespace Tessary
