/*
 * Overrides the built-in service settings with two optional JSON texts from the provider, first
 * the service configuration, then the game configuration. Each is skipped when blank and refused
 * when it is not a JSON object, so a malformed service text throws before the game text is read.
 */
#include "services/service_config.h"

#include <cmath>
#include <limits>
#include <stdexcept>

#include <nlohmann/json.hpp>

namespace Tessary {

namespace {

bool IsBlank(const std::optional<std::string>& text) {
  return !text || text->find_first_not_of(" \t\r\n\f\v") == std::string::npos;
}

nlohmann::json ParseObject(const std::string& text, const char* what) {
  // With exceptions switched off, a syntax error yields a discarded value, which the next test
  // turns into the same error as a non-object.
  nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
  if (json.is_discarded() || !json.is_object())
    throw std::invalid_argument(std::string("The ") + what + " configuration is not a JSON object");
  return json;
}

// A member read as text whatever its type; a missing or null member gives "".
std::string MemberAsText(const nlohmann::json& json, const char* name) {
  // A non-string is written as JSON: the number 42 gives "42".
  auto it = json.find(name);
  if (it == json.end() || it->is_null()) return "";
  if (it->is_string()) return it->get<std::string>();
  return it->dump();
}

}  // namespace

void ServiceConfig::TryLoadRemoteConfig(const IBrowserInfoProvider& browserInfoProvider) {
  std::optional<std::string> api = browserInfoProvider.GetAPIConfig();
  if (!IsBlank(api)) {
    nlohmann::json json = ParseObject(*api, "service");
    // These two are overwritten even when missing, which leaves them empty; the members below keep
    // their present value unless the text has one of the right type.
    DrupalUrl = MemberAsText(json, "restUrl");
    Domain = MemberAsText(json, "domain");
    if (auto it = json.find("userEventUrl"); it != json.end() && it->is_string()) UserEventUrl = it->get<std::string>();
    if (auto it = json.find("activityStateUrl"); it != json.end() && it->is_string())
      UserStateUrl = it->get<std::string>();
    if (auto it = json.find("sessionIdleTimeoutSec"); it != json.end() && it->is_number()) {
      double seconds = it->get<double>();
      // The range is tested before the cast, since converting a double outside int32_t is
      // undefined. Fractions are cut off: 90.7 becomes 90.
      if (std::isfinite(seconds) && seconds >= std::numeric_limits<int32_t>::min() &&
          seconds <= std::numeric_limits<int32_t>::max())
        SessionIdleTimeoutSeconds = static_cast<int32_t>(seconds);
    }
  }
  std::optional<std::string> game = browserInfoProvider.GetGameConfig();
  if (!IsBlank(game)) {
    nlohmann::json json = ParseObject(*game, "game");
    // Only a stated value switches the login: a game configuration without it keeps the default.
    if (auto it = json.find("displayLoginPromo"); it != json.end()) {
      // Only the exact string "true" counts as true, so "True" switches the login off. Null,
      // arrays and objects change nothing.
      if (it->is_boolean())
        ShowLogin = it->get<bool>();
      else if (it->is_string())
        ShowLogin = it->get<std::string>() == "true";
      else if (it->is_number())
        ShowLogin = it->get<double>() != 0;
    }
  }
}

}  // namespace Tessary
