/*
 * Looks up headers and query parameters of a request and decodes URL-encoded text into name and
 * value pairs. Lookups walk the pairs in order, so repeated names are kept; header names compare
 * without regard to case, parameter names exactly. ParseUrlEncoded cuts the text apart first and
 * hands each name and value to PercentDecode.
 */
#include "http_types.h"

#include <charconv>
#include <strings.h>

namespace VantorServices {
namespace {
bool SameName(std::string_view a, std::string_view b) {
  return a.size() == b.size() && strncasecmp(a.data(), b.data(), a.size()) == 0;
}
}  // namespace

bool Request::HasHeader(std::string_view name) const { return HeaderCount(name) > 0; }

size_t Request::HeaderCount(std::string_view name) const {
  size_t count = 0;
  for (const auto& [key, value] : headers)
    if (SameName(key, name)) ++count;
  return count;
}

std::string Request::Header(std::string_view name, size_t index) const {
  // The index drops only on a name match: with two headers of one name, index 1 passes the first
  // and returns the second.
  for (const auto& [key, value] : headers)
    if (SameName(key, name) && index-- == 0) return value;
  return {};
}

std::string Request::Param(std::string_view name) const {
  for (const auto& [key, value] : query)
    if (key == name) return value;
  return {};
}

bool Request::HasParam(std::string_view name) const {
  for (const auto& [key, value] : query)
    if (key == name) return true;
  return false;
}

std::string PercentDecode(std::string_view text, bool plusIsSpace) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '%' && i + 2 < text.size()) {
      int value = 0;
      // Both digits must be consumed, so "%4g" stops after the 4 and is copied unchanged.
      auto [end, ec] = std::from_chars(text.data() + i + 1, text.data() + i + 3, value, 16);
      if (ec == std::errc() && end == text.data() + i + 3) {
        out += static_cast<char>(value);
        i += 2;
        continue;
      }
    }
    out += (c == '+' && plusIsSpace) ? ' ' : c;
  }
  return out;
}

std::vector<std::pair<std::string, std::string>> ParseUrlEncoded(std::string_view text) {
  std::vector<std::pair<std::string, std::string>> pairs;
  size_t start = 0;
  while (start < text.size()) {
    // Splitting comes before decoding, so "a=1%262" stays one pair with the value "1&2". A piece
    // without "=" gets an empty value.
    size_t end = text.find('&', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view pair = text.substr(start, end - start);
    auto eq = pair.find('=');
    std::string key = PercentDecode(pair.substr(0, eq), true);
    std::string value = eq == std::string_view::npos ? std::string() : PercentDecode(pair.substr(eq + 1), true);
    if (!key.empty()) pairs.emplace_back(std::move(key), std::move(value));
    start = end + 1;
  }
  return pairs;
}

}  // namespace VantorServices
