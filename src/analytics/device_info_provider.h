// The device, browser and campaign description that every analytics batch carries.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "analytics/platform_providers.h"

namespace Tessary {

class IDeviceInfoProvider {
 public:
  virtual ~IDeviceInfoProvider() = default;
  virtual std::optional<std::string> DeviceModel() const = 0;
  virtual std::optional<std::string> DeviceOSVersion() const = 0;
  virtual std::optional<std::string> DeviceOS() const = 0;
  virtual std::optional<std::string> DeviceVendor() const = 0;
  virtual std::optional<std::string> BrowserName() const = 0;
  virtual std::optional<std::string> BrowserVersion() const = 0;
  virtual std::optional<std::string> UtmSource() const = 0;
  virtual std::optional<std::string> UtmCampaign() const = 0;
  virtual std::optional<std::string> UtmMedium() const = 0;
  virtual std::optional<std::string> UtmTerm() const = 0;
  virtual std::optional<std::string> UtmContent() const = 0;
  virtual const IPlatformProvider& PlatformProvider() const = 0;  // where the platform came from
  virtual const IBrowserInfoProvider& BrowserInfo() const = 0;    // where the browser values came from
};

// Works out every value once, at construction, from the platform and the hosting page:
//   Android: build properties MODEL, MANUFACTURER and RELEASE, OS "Android";
//   iOS: the engine's device model, vendor "Apple", no OS version;
//   desktop (Windows, macOS, Linux): the engine's device model and OS text, vendor "Unknown";
//   browser: the user agent's "device", "os" and "browser" members.
// Browser name and version come from the user agent wherever there is one; the campaign values come
// from the "utm_*" parameters of the page's URL query. Any other platform is a NotImplementedError.
class DeviceInfoProvider : public IDeviceInfoProvider {
 public:
  // Reads an Android system property: (class name, field name) → value, e.g. ("android.os.Build", "MODEL").
  // May throw; the error then leaves the constructor.
  using AndroidPropertyReader = std::function<std::string(const std::string& className, const std::string& field)>;

  // Without a property reader an Android lookup fails with NotImplementedError.
  DeviceInfoProvider(std::shared_ptr<IBrowserInfoProvider> browserInfoProvider,
                     std::shared_ptr<IPlatformProvider> platformProvider,
                     AndroidPropertyReader androidProperties = {});

  std::optional<std::string> DeviceModel() const override { return deviceModel_; }
  std::optional<std::string> DeviceOSVersion() const override { return deviceOSVersion_; }
  std::optional<std::string> DeviceOS() const override { return deviceOS_; }
  std::optional<std::string> DeviceVendor() const override { return deviceVendor_; }
  std::optional<std::string> BrowserName() const override { return browserName_; }
  std::optional<std::string> BrowserVersion() const override { return browserVersion_; }
  std::optional<std::string> UtmSource() const override { return utmSource_; }
  std::optional<std::string> UtmCampaign() const override { return utmCampaign_; }
  std::optional<std::string> UtmMedium() const override { return utmMedium_; }
  std::optional<std::string> UtmTerm() const override { return utmTerm_; }
  std::optional<std::string> UtmContent() const override { return utmContent_; }
  const IPlatformProvider& PlatformProvider() const override { return *platformProvider_; }
  const IBrowserInfoProvider& BrowserInfo() const override { return *browserInfoProvider_; }

 private:
  std::shared_ptr<IBrowserInfoProvider> browserInfoProvider_;
  std::shared_ptr<IPlatformProvider> platformProvider_;
  std::optional<std::string> deviceModel_, deviceOSVersion_, deviceOS_, deviceVendor_;
  std::optional<std::string> browserName_, browserVersion_;
  std::optional<std::string> utmSource_, utmCampaign_, utmMedium_, utmTerm_, utmContent_;
};

// The decoded value of the first parameter of that name in a URL query ("a=1&b=x%20y", leading "?"
// allowed; "+" is a space); nullopt when absent.
std::optional<std::string> QueryParameter(const std::string& query, const std::string& name);

}  // namespace Tessary
