// The desktop configuration file: {"api": {...}, "game": {...}}, the two texts a hosting page would
// give, handed unchanged to ServiceConfig::TryLoadRemoteConfig through a BrowserInfoProvider.
//
//   {"api": {"restUrl": "http://127.0.0.1:8080/services/rest/service_", "domain": "org.example.vantor",
//            "userEventUrl": "http://127.0.0.1:8080/events/", "activityStateUrl": "http://127.0.0.1:8080/state/"},
//    "game": {"displayLoginPromo": true}}
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "services/platform_info.h"

namespace Tessary {

struct ServiceConfigFile {
  std::optional<std::string> ApiConfig;   // "api" as compact JSON text; null when the member is absent
  std::optional<std::string> GameConfig;  // "game" likewise

  // Reads the file. An unreadable file, a text that is not a JSON object, or a member that is
  // neither an object nor absent throws std::runtime_error naming the file and the fault.
  static ServiceConfigFile Load(const std::filesystem::path& path);
  // The same for a text already in hand.
  static ServiceConfigFile Parse(const std::string& text);

  BrowserInfoProvider ToBrowserInfo() const { return BrowserInfoProvider(ApiConfig, GameConfig); }
};

}  // namespace Tessary
