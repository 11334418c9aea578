/*
 * Compares, prints and names the parts of a stored save copy; equality and log text both use the
 * text form of the timestamp, with its kind handled separately.
 */
#include "saving/raw_save_state.h"

#include <stdexcept>

namespace Tessary {

bool operator==(const RawSaveState& a, const RawSaveState& b) {
  return a.SerialNumber == b.SerialNumber && a.Updated.ToString() == b.Updated.ToString() &&
         a.Updated.GetKind() == b.Updated.GetKind() && a.State == b.State;
}

size_t RawSaveState::GetHashCode() const { throw std::logic_error("Not implemented"); }

std::string RawSaveState::ToString() const {
  return std::to_string(SerialNumber) + " " + DateTimeKindName(Updated.GetKind()) + " " + Updated.ToString() +
         " \n " + State;
}

const char* DateTimeKindName(Engine::DateTime::Kind kind) {
  switch (kind) {
    case Engine::DateTime::Kind::Utc: return "Utc";
    case Engine::DateTime::Kind::Local: return "Local";
    // Also catches a value outside the enumeration, so callers always get a usable text.
    default: return "Unspecified";
  }
}

}  // namespace Tessary
