/*
 * Checks which device, browser and campaign values a DeviceInfoProvider reports on each kind of
 * platform. Make builds the provider from a fixed platform, a fake page and an optional Android
 * property reader, so a test picks the source of the values through these three. The tests then
 * compare the getters with the engine's values, the reader's answers or the page's user agent and
 * query string. A value the platform cannot supply is expected as nullopt, except the desktop
 * vendor, which is the text "Unknown". The last test calls QueryParameter directly, without a
 * provider.
 */
#include <gtest/gtest.h>

#include "analytics/device_info_provider.h"
#include "analytics/not_implemented_error.h"
#include "analytics_test_support.h"

using namespace Tessary;
using AnalyticsTest::FakeBrowser;
using AnalyticsTest::FixedPlatform;
using Engine::RuntimePlatform;

namespace {
// The default browser is evaluated at each call, so tests that pass none don't share page state.
// Leaving out the reader matters on Android, where construction then throws.
DeviceInfoProvider Make(RuntimePlatform platform, std::shared_ptr<FakeBrowser> browser = std::make_shared<FakeBrowser>(),
                        DeviceInfoProvider::AndroidPropertyReader reader = {}) {
  return DeviceInfoProvider(browser, std::make_shared<FixedPlatform>(platform), std::move(reader));
}
}  // namespace

TEST(DeviceInfoProvider, DesktopPlatformsIncludingLinuxUseTheEnginesValues) {
  for (RuntimePlatform platform : {RuntimePlatform::Linux, RuntimePlatform::Windows, RuntimePlatform::MacOS}) {
    DeviceInfoProvider info = Make(platform);
    EXPECT_EQ(info.DeviceModel(), Engine::Application::DeviceModel());
    EXPECT_EQ(info.DeviceOS(), Engine::Application::OperatingSystem());
    // On desktop the version is the same string as the operating system, not a separate number.
    EXPECT_EQ(info.DeviceOSVersion(), Engine::Application::OperatingSystem());
    EXPECT_EQ(info.DeviceVendor(), "Unknown");
    EXPECT_EQ(info.BrowserName(), std::nullopt);
    EXPECT_EQ(info.UtmSource(), std::nullopt);
  }
}

TEST(DeviceInfoProvider, IosIsAppleWithoutOsVersion) {
  DeviceInfoProvider info = Make(RuntimePlatform::IOS);
  EXPECT_EQ(info.DeviceOS(), "iOS");
  EXPECT_EQ(info.DeviceVendor(), "Apple");
  EXPECT_EQ(info.DeviceOSVersion(), std::nullopt);
  EXPECT_EQ(info.DeviceModel(), Engine::Application::DeviceModel());
}

TEST(DeviceInfoProvider, AndroidReadsBuildPropertiesAndHasNoCampaign) {
  // Declared before the provider because the reader keeps a reference to it and appends each
  // lookup.
  std::vector<std::string> asked;
  DeviceInfoProvider info = Make(RuntimePlatform::Android, std::make_shared<FakeBrowser>(),
                                 [&](const std::string& cls, const std::string& field) {
                                   asked.push_back(cls + "." + field);
                                   // Every field other than MODEL and MANUFACTURER answers "14",
                                   // which is how the RELEASE lookup supplies the OS version
                                   // below.
                                   return field == "MODEL" ? "Pixel 7" : field == "MANUFACTURER" ? "Google" : "14";
                                 });
  EXPECT_EQ(info.DeviceOS(), "Android");
  EXPECT_EQ(info.DeviceModel(), "Pixel 7");
  EXPECT_EQ(info.DeviceVendor(), "Google");
  EXPECT_EQ(info.DeviceOSVersion(), "14");
  EXPECT_EQ(info.UtmCampaign(), std::nullopt);
  // VERSION is a class nested in android.os.Build, and Java's binary name for it joins the two
  // with a dollar sign; a dot there would not find the class at run time.
  EXPECT_NE(std::find(asked.begin(), asked.end(), "android.os.Build$VERSION.RELEASE"), asked.end());
}

TEST(DeviceInfoProvider, FailingPropertyLookupAndUnlistedPlatformsFailTheConstructor) {
  EXPECT_THROW(Make(RuntimePlatform::Android), NotImplementedError);
  // An exception from the reader must leave construction as an error instead of turning into a
  // missing value.
  EXPECT_THROW(Make(RuntimePlatform::Android, std::make_shared<FakeBrowser>(),
                    [](const std::string&, const std::string&) -> std::string { throw std::runtime_error("no JNI"); }),
               std::runtime_error);
  EXPECT_THROW(Make(RuntimePlatform::Editor), NotImplementedError);
}

TEST(DeviceInfoProvider, BrowserTakesUserAgentAndCampaignFromThePage) {
  auto page = std::make_shared<FakeBrowser>();
  // The two raw literals join into one JSON object with device, os and browser parts.
  page->userAgent = R"({"device":{"model":"iPad","vendor":"Apple"},"os":{"name":"iPadOS","version":"17.2"},)"
                    R"("browser":{"name":"Safari","version":"17.2"}})";
  // Holds both spellings of a space: "school%20news" becomes "school news" and "spring+2025"
  // becomes "spring 2025". The parameters utm_term and utm_content are left out on purpose, to be
  // read back as nullopt.
  page->urlParams = "?utm_source=school%20news&utm_campaign=spring+2025&utm_medium=email&other=1";
  DeviceInfoProvider info = Make(RuntimePlatform::WebGL, page);
  EXPECT_EQ(info.DeviceModel(), "iPad");
  EXPECT_EQ(info.DeviceVendor(), "Apple");
  EXPECT_EQ(info.DeviceOS(), "iPadOS");
  EXPECT_EQ(info.DeviceOSVersion(), "17.2");
  EXPECT_EQ(info.BrowserName(), "Safari");
  EXPECT_EQ(info.BrowserVersion(), "17.2");
  EXPECT_EQ(info.UtmSource(), "school news");
  EXPECT_EQ(info.UtmCampaign(), "spring 2025");
  EXPECT_EQ(info.UtmMedium(), "email");
  EXPECT_EQ(info.UtmTerm(), std::nullopt);
  EXPECT_EQ(info.UtmContent(), std::nullopt);
}

TEST(DeviceInfoProvider, BrowserWithoutUserAgentHasNoDeviceValues) {
  auto page = std::make_shared<FakeBrowser>();
  page->userAgent = "not json";  // a damaged description counts as none
  DeviceInfoProvider info = Make(RuntimePlatform::WebGL, page);
  EXPECT_EQ(info.DeviceModel(), std::nullopt);
  EXPECT_EQ(info.DeviceOS(), std::nullopt);
  EXPECT_EQ(info.BrowserName(), std::nullopt);
}

TEST(QueryParameter, DecodesAndFindsTheFirstMatch) {
  struct Case {
    std::string query, name;
    std::optional<std::string> expected;
  };
  // Edge cases: a leading "?" is skipped, a name without "=" gives an empty string rather than
  // nullopt, malformed escapes such as "%zz" and "%4" stay as written, and names must match whole,
  // so "ab=1" does not answer "a".
  for (const Case& c : std::vector<Case>{{"a=1&b=2", "b", "2"},
                                         {"?a=x%2Fy", "a", "x/y"},
                                         {"a=1&a=2", "a", "1"},
                                         {"flag&a=1", "flag", ""},
                                         {"a=%zz%4", "a", "%zz%4"},
                                         {"", "a", std::nullopt},
                                         {"ab=1", "a", std::nullopt}})
    EXPECT_EQ(QueryParameter(c.query, c.name), c.expected) << c.query;
}
