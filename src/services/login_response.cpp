/*
 * Reads the site's login answers into a LoginResponse and turns the uid text into a number.
 */
#include "services/login_response.h"

#include <charconv>
#include <stdexcept>

namespace Tessary {

LoginResponse LoginResponseProvider::Get(const std::string& rawResponse) const {
  LoginResponse response;
  Serializer::Read(rawResponse, response, SerializerOptions{{}, true, "LoginResponseProvider"});
  return response;
}

int ParseUid(const std::string& uidText) {
  int value = 0;
  const char* begin = uidText.data();
  const char* end = begin + uidText.size();
  auto [ptr, ec] = std::from_chars(begin, end, value);
  // "12a" yields 12 but stops before the end, so ptr refuses it; a value too large for int sets
  // ec.
  if (ec != std::errc() || ptr != end || uidText.empty() || value < 0)
    throw std::invalid_argument("Login answer: uid \"" + uidText + "\" is not an integer");
  return value;
}

}  // namespace Tessary
