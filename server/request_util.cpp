#include "request_util.h"

#include <charconv>
#include <limits>

namespace VantorServices {

void ReplyJson(httplib::Response& response, int status, const Json& body) {
  response.status = status;
  // With the charset named, the HTTP library leaves the answer uncompressed: its default compression
  // level costs milliseconds per answer, far more than it saves for these small bodies.
  response.set_content(body.dump(-1, ' ', false, Json::error_handler_t::replace), "application/json; charset=utf-8");
}

void ReplyMessage(httplib::Response& response, int status, const std::string& message) {
  Json body = Json::object();
  body["__serializerVersion"] = 2;
  body["message"] = message;
  ReplyJson(response, status, body);
}

std::optional<Json> ReadJsonObject(const httplib::Request& request, httplib::Response& response) {
  if (request.body.find_first_not_of(" \t\r\n") == std::string::npos) {
    ReplyMessage(response, 400, "The request body is empty; a JSON object is expected.");
    return std::nullopt;
  }
  Json parsed;
  try {
    parsed = Json::parse(request.body, [](int depth, Json::parse_event_t, Json&) {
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
  return it->get<std::string>();
}

std::optional<std::string> BearerToken(const httplib::Request& request) {
  if (!request.has_header("Authorization")) return std::nullopt;
  std::string value = request.get_header_value("Authorization");
  constexpr std::string_view prefix = "Bearer ";
  if (value.size() <= prefix.size() || value.compare(0, prefix.size(), prefix) != 0) return std::nullopt;
  return value.substr(prefix.size());
}

std::optional<std::string> CookieValue(const httplib::Request& request, std::string_view name) {
  size_t count = request.get_header_value_count("Cookie");
  for (size_t i = 0; i < count; ++i) {
    std::string text = request.get_header_value("Cookie", i);
    std::string_view header = text;
    size_t start = 0;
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

namespace {
// A form value decoded the standard way: "%XX" is a byte, "+" a space.
std::string FormDecode(std::string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '+') {
      out += ' ';
      continue;
    }
    if (text[i] == '%' && i + 2 < text.size()) {
      unsigned value = 0;
      auto [end, ec] = std::from_chars(text.data() + i + 1, text.data() + i + 3, value, 16);
      if (ec == std::errc() && end == text.data() + i + 3) {
        out += static_cast<char>(value);
        i += 2;
        continue;
      }
    }
    out += text[i];
  }
  return out;
}
}  // namespace

std::map<std::string, std::string> ParseForm(std::string_view body) {
  std::map<std::string, std::string> form;
  size_t start = 0;
  while (start < body.size()) {
    size_t end = body.find('&', start);
    if (end == std::string_view::npos) end = body.size();
    std::string_view pair = body.substr(start, end - start);
    auto eq = pair.find('=');
    std::string key = FormDecode(pair.substr(0, eq));
    std::string value = eq == std::string_view::npos ? std::string() : FormDecode(pair.substr(eq + 1));
    if (!key.empty()) form.emplace(std::move(key), std::move(value));
    start = end + 1;
  }
  return form;
}

std::optional<int64_t> ParseInteger(std::string_view text) {
  int64_t value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace VantorServices
