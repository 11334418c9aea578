// The addresses and switches the services are built with, and their override by the hosting page
// (or, on desktop, by the configuration file, which hands over the same two texts).
#pragma once

#include <cstdint>
#include <string>

#include "analytics/platform_providers.h"

namespace Tessary {

struct ServiceConfig {
  std::string DrupalUrl;                 // REST base of the organisation's site (path ends "/services/rest/service_")
  std::string UserEventUrl;              // base address of the events service
  std::string UserStateUrl;              // base address of the activity-state service
  int32_t SessionIdleTimeoutSeconds = 300;  // idle time after which a returning player gets a new analytics session
  std::string Domain;                    // the game identifier
  int32_t ActivityId = 0;                // the game's activity number on the organisation's services
  bool ShowLogin = true;                 // true: the organisation's login; false: the partner platform first
  // False when the site's address is only the built-in placeholder: there is no login to offer, and
  // none is tried (the player plays with local saves).
  bool HasOrganisationSite = true;

  // Applies the service configuration ("restUrl", "domain", "userEventUrl", "activityStateUrl",
  // "sessionIdleTimeoutSec") and the game configuration ("displayLoginPromo") when the provider has
  // them. A text that is not a JSON object throws std::invalid_argument.
  void TryLoadRemoteConfig(const IBrowserInfoProvider& browserInfoProvider);
};

}  // namespace Tessary
