/*
 * Looks texts up by key with a linear scan and fills numbered placeholders in them.
 */
#include "interview/halden/string_lookup.h"

namespace Halden {

std::string StringLookup::Get(const std::string& id) const {
  for (const Entry& entry : entries)
    if (entry.Key == id) return entry.Value.empty() ? "<" + id + ">" : entry.Value;
  return "<" + id + ">";
}

std::string StringLookup::GetFormat(const std::string& id, const std::vector<std::string>& args) const {
  return FormatPlaceholders(Get(id), args);
}

// Tests the key alone: an entry with an empty value counts as present, although Get shows "<id>"
// for it.
bool StringLookup::Contains(const std::string& id) const {
  for (const Entry& entry : entries)
    if (entry.Key == id) return true;
  return false;
}

std::string FormatPlaceholders(const std::string& format, const std::vector<std::string>& args) {
  std::string out;
  out.reserve(format.size());
  for (size_t i = 0; i < format.size(); ++i) {
    if (format[i] == '{') {
      size_t close = format.find('}', i + 1);
      // Accepts one to three characters between the braces, so "{}" stays text and stoul cannot
      // overflow.
      if (close != std::string::npos && close > i + 1 && close - i <= 4) {
        std::string digits = format.substr(i + 1, close - i - 1);
        bool numeric = digits.find_first_not_of("0123456789") == std::string::npos;
        if (numeric) {
          size_t index = std::stoul(digits);
          if (index < args.size()) {
            out += args[index];
            // Jumps past the inserted argument, which is not scanned again: "{0} of {1}" with
            // "{1}" and "5" gives "{1} of 5".
            i = close;
            continue;
          }
        }
      }
    }
    // Copies only this character, so "{{0}" with "x" becomes "{x".
    out += format[i];
  }
  return out;
}

}  // namespace Halden
