// The partner platform's page that hosts the game: served as HTML, the game's bundle of the same
// origin, the organisation's login turned off; GET only.
#include <algorithm>
#include <cctype>

#include "server_test_client.h"

namespace Vantor::Testing {
namespace {

class PartnerPageTest : public ServerTest {};

std::string HeaderOf(const Reply& reply, std::string name) {
  auto lower = [](std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
  };
  for (const auto& [key, value] : reply.headers)
    if (lower(key) == lower(name)) return value;
  return "";
}

TEST_F(PartnerPageTest, ThePageHostsTheBundleWithThePartnerLogin) {
  Reply page = Get("/partner/play");
  ASSERT_EQ(page.status, 200);
  EXPECT_EQ(HeaderOf(page, "Content-Type").rfind("text/html", 0), 0u) << HeaderOf(page, "Content-Type");
  EXPECT_EQ(HeaderOf(page, "Cache-Control"), "no-store");
  for (const char* part : {"gameConfig: { displayLoginPromo: false }", "<script src=\"/bundle/vantor.js\"",
                           "origin + \"/state/\"", "send(\"PelionConnector\", \"CaptureImage\")"})
    EXPECT_NE(page.body.find(part), std::string::npos) << part;
  EXPECT_EQ(Send(Port(), "POST", "/partner/play", "{}").status, 405);
}

}  // namespace
}  // namespace Vantor::Testing
