// Reading requests and writing answers: JSON bodies with limits, typed members, cookies, forms.
#pragma once

#include "http_types.h"

#include <cstdint>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace VantorServices {

using Json = nlohmann::ordered_json;

inline constexpr int kMaxJsonDepth = 32;  // deeper documents are refused before they are built

// Answers with a JSON body.
void ReplyJson(Response& response, int status, const Json& body);
// Answers {"__serializerVersion":2,"message":message}.
void ReplyMessage(Response& response, int status, const std::string& message);

// The body as a JSON object; otherwise answers 400 with the reason and gives nullopt.
std::optional<Json> ReadJsonObject(const Request& request, Response& response);

// Checks the members of a JSON object; the first problem is kept in error.
struct MemberReader {
  explicit MemberReader(const Json& json) : object(json) {}
  const Json& object;
  std::string error;
  // An integer member within int32; nullopt when missing (if not required), null or wrong.
  std::optional<int64_t> Int(const char* key, bool required = true);
  // An integer member from 0 to 2^53 - 1 (exact in every JSON reader): serial numbers.
  std::optional<int64_t> Counter(const char* key);
  // A string member; a null value is accepted (as nullopt) only when nullable. A NUL character is
  // refused: not every database can store it.
  std::optional<std::string> String(const char* key, bool required = true, bool nullable = false);
  bool Ok() const { return error.empty(); }
};

// The token of "Authorization: Bearer TOKEN"; nullopt when absent or not a bearer header.
std::optional<std::string> BearerToken(const Request& request);
// The value of a cookie of the request's Cookie headers; nullopt when absent.
std::optional<std::string> CookieValue(const Request& request, std::string_view name);
// A form body "a=1&b=2", decoded the standard way ("+" is a space); the first of a repeated name wins.
std::map<std::string, std::string> ParseForm(std::string_view body);
// A text made safe for a log line: at most 200 bytes, control characters (which would forge lines) as "?".
std::string Printable(std::string_view text);
// Whether text is well-formed UTF-8 without control characters (a header value that may be stored).
bool IsPrintableUtf8(std::string_view text);
// A whole text as a decimal int64; nullopt when it is not exactly that.
std::optional<int64_t> ParseInteger(std::string_view text);

}  // namespace VantorServices
