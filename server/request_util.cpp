#include "request_util.h"

#include <charconv>
#include <limits>

namespace VantorServices {

void ReplyJson(Response& response, int status, const Json& body) {
  response.status = status;
  response.SetContent(body.dump(-1, ' ', false, Json::error_handler_t::replace), "application/json; charset=utf-8");
  response.SetHeader("X-Content-Type-Options", "nosniff");
}

void ReplyMessage(Response& response, int status, const std::string& message) {
  Json body = Json::object();
  body["__serializerVersion"] = 2;
  body["message"] = message;
  ReplyJson(response, status, body);
}

std::optional<Json> ReadJsonObject(const Request& request, Response& response) {
  if (request.body.find_first_not_of(" \t\r\n") == std::string::npos) {
    ReplyMessage(response, 400, "The request body is empty; a JSON object is expected.");
    return std::nullopt;
  }
  Json parsed;
  try {
    parsed = Json::parse(request.body, [](int depth, Json::parse_event_t, Json&) {
      // Throwing stops the parse at once, whereas returning false would only discard the value and
      // read on. std::length_error is not a Json::exception, so the depth limit gets its own
      // message below.
      if (depth > kMaxJsonDepth) throw std::length_error("nested too deeply");
      return true;
    });
  } catch (const std::length_error&) {
    ReplyMessage(response, 400, "Malformed JSON: nested deeper than " + std::to_string(kMaxJsonDepth) + " levels.");
    return std::nullopt;
  } catch (const Json::exception& error) {
    ReplyMessage(response, 400, std::string("Malformed JSON: ") + error.what());
    return std::nullopt;
  }
  if (!parsed.is_object()) {
    ReplyMessage(response, 400, "The request body must be a JSON object.");
    return std::nullopt;
  }
  return parsed;
}

std::optional<int64_t> MemberReader::Int(const char* key, bool required) {
  // After a first error the reader does nothing more, so a caller can read several members in a
  // row and test Ok() once.
  if (!error.empty()) return std::nullopt;
  auto it = object.find(key);
  if (it == object.end()) {
    if (required) error = std::string("Missing member \"") + key + "\".";
    return std::nullopt;
  }
  if (!it->is_number_integer()) {
    error = std::string("Member \"") + key + "\" must be an integer.";
    return std::nullopt;
  }
  // Checked while still unsigned: 18446744073709551615 read as int64_t would become -1 and pass
  // the range test below.
  if (it->is_number_unsigned() && it->get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) {
    error = std::string("Member \"") + key + "\" is out of range.";
    return std::nullopt;
  }
  int64_t value = it->get<int64_t>();
  if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max()) {
    error = std::string("Member \"") + key + "\" is out of range.";
    return std::nullopt;
  }
  return value;
}

std::optional<int64_t> MemberReader::Counter(const char* key) {
  if (!error.empty()) return std::nullopt;
  constexpr int64_t kMax = (int64_t{1} << 53) - 1;
  auto it = object.find(key);
  if (it == object.end()) {
    error = std::string("Missing member \"") + key + "\".";
    return std::nullopt;
  }
  if (!it->is_number_integer()) {
    error = std::string("Member \"") + key + "\" must be an integer.";
    return std::nullopt;
  }
  if ((it->is_number_unsigned() && it->get<uint64_t>() > static_cast<uint64_t>(kMax)) || it->get<int64_t>() < 0 ||
      it->get<int64_t>() > kMax) {
    error = std::string("Member \"") + key + "\" is out of range.";
    return std::nullopt;
  }
  return it->get<int64_t>();
}

std::optional<std::string> MemberReader::String(const char* key, bool required, bool nullable) {
  if (!error.empty()) return std::nullopt;
  auto it = object.find(key);
  if (it == object.end()) {
    if (required) error = std::string("Missing member \"") + key + "\".";
    return std::nullopt;
  }
  if (it->is_null() && nullable) return std::nullopt;
  if (!it->is_string()) {
    error = std::string("Member \"") + key + "\" must be a string.";
    return std::nullopt;
  }
  if (it->get_ref<const std::string&>().find('\0') != std::string::npos) {
    error = std::string("Member \"") + key + "\" must not hold a NUL character.";
    return std::nullopt;
  }
  return it->get<std::string>();
}

std::optional<std::string> BearerToken(const Request& request) {
  if (!request.HasHeader("Authorization")) return std::nullopt;
  std::string value = request.Header("Authorization");
  constexpr std::string_view prefix = "Bearer ";
  if (value.size() <= prefix.size() || value.compare(0, prefix.size(), prefix) != 0) return std::nullopt;
  return value.substr(prefix.size());
}

std::optional<std::string> CookieValue(const Request& request, std::string_view name) {
  size_t count = request.HeaderCount("Cookie");
  for (size_t i = 0; i < count; ++i) {
    std::string text = request.Header("Cookie", i);
    std::string_view header = text;
    size_t start = 0;
    // With "a=1; b=2" the first pair ends at 3 and the next starts at 4 with its space, which is
    // trimmed below. The last pair ends at header.size(), which puts start past it and ends the
    // loop.
    while (start <= header.size()) {
      size_t end = header.find(';', start);
      if (end == std::string_view::npos) end = header.size();
      std::string_view pair = header.substr(start, end - start);
      while (!pair.empty() && pair.front() == ' ') pair.remove_prefix(1);
      if (auto eq = pair.find('='); eq != std::string_view::npos && pair.substr(0, eq) == name) {
        std::string_view value = pair.substr(eq + 1);
        while (!value.empty() && value.back() == ' ') value.remove_suffix(1);
        return std::string(value);
      }
      start = end + 1;
    }
  }
  return std::nullopt;
}

std::map<std::string, std::string> ParseForm(std::string_view body) {
  std::map<std::string, std::string> form;
  for (auto& [key, value] : ParseUrlEncoded(body)) form.emplace(std::move(key), std::move(value));
  return form;
}

std::string Printable(std::string_view text) {
  std::string out;
  // The unsigned type matters: where char is signed, bytes from 0x80 up would be negative and turn
  // into "?", spoiling UTF-8 text.
  for (unsigned char c : text.substr(0, 200)) out += (c < 0x20 || c == 0x7f) ? '?' : static_cast<char>(c);
  return out;
}

bool IsPrintableUtf8(std::string_view text) {
  size_t i = 0;
  while (i < text.size()) {
    auto c = static_cast<unsigned char>(text[i]);
    if (c < 0x80) {
      if (c < 0x20 || c == 0x7f) return false;
      ++i;
      continue;
    }
    size_t length = c >= 0xf0 ? 4 : c >= 0xe0 ? 3 : c >= 0xc2 ? 2 : 0;
    if (length == 0 || c > 0xf4 || i + length > text.size()) return false;
    uint32_t point = c & (0x3f >> (length - 1));
    for (size_t k = 1; k < length; ++k) {
      auto next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xc0) != 0x80) return false;
      point = (point << 6) | (next & 0x3f);
    }
    // Overlong forms, UTF-16 surrogates and points past U+10FFFF are not UTF-8.
    if ((length == 3 && point < 0x800) || (length == 4 && (point < 0x10000 || point > 0x10ffff)) ||
        (point >= 0xd800 && point <= 0xdfff))
      return false;
    i += length;
  }
  return true;
}

std::optional<int64_t> ParseInteger(std::string_view text) {
  int64_t value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars stops at the first unfit character, so "12a" is caught by end, and a number too
  // large for int64_t by ec. A leading "+" or space is refused, a "-" accepted.
  if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace VantorServices
