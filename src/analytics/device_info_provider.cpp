/*
 * Gathers the device, browser and campaign values in the constructor, after which the getters just
 * hand back the stored results. The user agent is parsed first because the WebGL branch takes its
 * device values from the same parsed description as the browser name and version. The platform
 * switch follows, and the campaign values are picked out of the URL query last. Details missing
 * from the page's texts become nullopt, whereas a missing provider or an unsupported platform
 * stops construction with an exception.
 */
#include "analytics/device_info_provider.h"

#include <nlohmann/json.hpp>

#include "analytics/not_implemented_error.h"
#include "engine/log.h"

namespace Tessary {

namespace {
using Platform = Engine::RuntimePlatform;

// The user agent's description, as the hosting page hands it over.
struct UserAgent {
  // Each value stays nullopt when its member is missing or is not a JSON string.
  std::optional<std::string> deviceModel, deviceVendor, osName, osVersion, browserName, browserVersion;
};

// Checks the kind at both levels before reading, so a missing group, a group that is not an object
// or a numeric member such as "version": 17 gives nullopt instead of a JSON type exception.
std::optional<std::string> TextAt(const nlohmann::json& json, const char* group, const char* member) {
  auto g = json.find(group);
  if (g == json.end() || !g->is_object()) return std::nullopt;
  auto m = g->find(member);
  if (m == g->end() || !m->is_string()) return std::nullopt;
  return m->get<std::string>();
}

UserAgent ReadUserAgent(const std::optional<std::string>& text) {
  UserAgent agent;
  if (!text) return agent;
  // The false argument turns parse exceptions off. Malformed text yields a discarded value, so a
  // bad description costs the browser values but does not abort construction.
  auto json = nlohmann::json::parse(*text, nullptr, false);
  if (json.is_discarded() || !json.is_object()) {
    Engine::Log::Warning("The user agent description is not a JSON object; browser values are left empty",
                         "DeviceInfoProvider");
    return agent;
  }
  agent.deviceModel = TextAt(json, "device", "model");
  agent.deviceVendor = TextAt(json, "device", "vendor");
  agent.osName = TextAt(json, "os", "name");
  agent.osVersion = TextAt(json, "os", "version");
  agent.browserName = TextAt(json, "browser", "name");
  agent.browserVersion = TextAt(json, "browser", "version");
  return agent;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Undoes URL encoding byte by byte, so a multi-byte UTF-8 character is rebuilt from consecutive
// escapes. A "%" without two hex digits after it is copied as it stands: "a%2" stays "a%2".
std::string Decode(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '+') {
      out += ' ';
    } else if (c == '%' && i + 2 < text.size() && HexDigit(text[i + 1]) >= 0 && HexDigit(text[i + 2]) >= 0) {
      // For "%2F" this is 2 * 16 + 15 = 47, the character "/".
      out += static_cast<char>(HexDigit(text[i + 1]) * 16 + HexDigit(text[i + 2]));
      // Skips the two digits; the loop's own increment steps past the "%".
      i += 2;
    } else {
      out += c;
    }
  }
  return out;
}
}  // namespace

// Splits on "&" and "=" before decoding, so an encoded "%26" or "%3D" stays part of its value.
// Only the first "=" separates: "a=b=c" gives "b=c" for "a". Names are compared after decoding and
// with case respected.
std::optional<std::string> QueryParameter(const std::string& query, const std::string& name) {
  std::string_view rest(query);
  if (!rest.empty() && rest.front() == '?') rest.remove_prefix(1);
  while (!rest.empty()) {
    size_t end = rest.find('&');
    // Without a further "&", end is npos and substr takes the whole remainder; the next line then
    // empties rest, which ends the loop.
    std::string_view part = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    if (part.empty()) continue;
    size_t equals = part.find('=');
    std::string key = Decode(part.substr(0, equals));
    if (key != name) continue;
    // A parameter without "=" counts as present with empty text, which callers can tell apart from
    // the nullopt of an absent one.
    return equals == std::string_view::npos ? std::string() : Decode(part.substr(equals + 1));
  }
  return std::nullopt;
}

DeviceInfoProvider::DeviceInfoProvider(std::shared_ptr<IBrowserInfoProvider> browserInfoProvider,
                                       std::shared_ptr<IPlatformProvider> platformProvider,
                                       AndroidPropertyReader androidProperties)
    : browserInfoProvider_(std::move(browserInfoProvider)), platformProvider_(std::move(platformProvider)) {
  // The members are tested rather than the parameters, which have already been moved from. Both
  // pointers are dereferenced below and by the reference getters, so neither may be null.
  if (!browserInfoProvider_ || !platformProvider_)
    throw std::invalid_argument("DeviceInfoProvider needs a browser information and a platform provider");
  UserAgent agent = ReadUserAgent(browserInfoProvider_->GetUserAgent());
  browserName_ = agent.browserName;
  browserVersion_ = agent.browserVersion;

  switch (platformProvider_->Platform()) {
    case Platform::Android: {
      // The fallback is installed only in the Android case and throws when called, so other
      // platforms can be constructed without a property reader.
      if (!androidProperties)
        androidProperties = [](const std::string& className, const std::string& field) -> std::string {
          throw NotImplementedError("The Android system property " + className + "." + field +
                                    " cannot be read in this build");
        };
      deviceModel_ = androidProperties("android.os.Build", "MODEL");
      deviceOSVersion_ = androidProperties("android.os.Build$VERSION", "RELEASE");
      deviceVendor_ = androidProperties("android.os.Build", "MANUFACTURER");
      deviceOS_ = "Android";
      break;
    }
    case Platform::IOS:
      deviceModel_ = Engine::Application::DeviceModel();
      deviceOSVersion_ = std::nullopt;
      deviceVendor_ = "Apple";
      deviceOS_ = "iOS";
      break;
    case Platform::Windows:
    case Platform::MacOS:
    case Platform::Linux:  // the desktop build runs on Linux: it is a desktop like the other two
      deviceModel_ = Engine::Application::DeviceModel();
      deviceOSVersion_ = Engine::Application::OperatingSystem();
      deviceVendor_ = "Unknown";
      deviceOS_ = Engine::Application::OperatingSystem();
      break;
    case Platform::WebGL:
      // These are the page's own values, so each may be nullopt when the user agent leaves it out.
      deviceModel_ = agent.deviceModel;
      deviceOSVersion_ = agent.osVersion;
      deviceVendor_ = agent.deviceVendor;
      deviceOS_ = agent.osName;
      break;
    default:
      throw NotImplementedError("Device information is not implemented for this platform!");
  }

  // Without a query all five campaign values stay nullopt.
  if (auto query = browserInfoProvider_->GetURLParams()) {
    utmSource_ = QueryParameter(*query, "utm_source");
    utmCampaign_ = QueryParameter(*query, "utm_campaign");
    utmMedium_ = QueryParameter(*query, "utm_medium");
    utmTerm_ = QueryParameter(*query, "utm_term");
    utmContent_ = QueryParameter(*query, "utm_content");
  }
}

}  // namespace Tessary
