/*
 * Formats save and load results as text: success, status code and message, then for a load the
 * format, serial number, time and whole state. Absent texts print as nothing.
 */
#include "saving/manager/state_service.h"

namespace Tessary {

std::string IStateService::SaveResult::ToString() const {
  return std::string(Success ? "True" : "False") + " " + std::to_string(StatusCode) + " " + Message.value_or("");
}

std::string IStateService::LoadResult::ToString() const {
  return std::string(Success ? "True" : "False") + " " + std::to_string(StatusCode) + " " + Message.value_or("") + " " +
         std::to_string(StateFormat) + " " + std::to_string(SerialNumber) + " " + Updated.ToString() + " " +
         State.value_or("");
}

}  // namespace Tessary
