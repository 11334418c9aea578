// Resolution of references against a base URI, the URI's host, and escaping.
#include <gtest/gtest.h>

#include "engine/http/uri.h"

namespace {

using Engine::Uri::Resolve;

// One resolution: the reference is applied to the base and must give exactly the expected text.
struct Case {
  const char* base;
  const char* reference;
  // Worked example: for "../../g" the base path /b/c/d;p loses its last segment and becomes /b/c/,
  // the merged path is /b/c/../../g, and the two ".." remove c and b, which leaves /g. Further
  // ".." at the root are dropped, so "../../../g" gives /g as well. Dots after "?" or "#" are not
  // path segments and stay as they are.
  const char* expected;
};

// The reference examples of the URI standard (normal and abnormal), then the service addresses.
const Case kCases[] = {
    {"http://a/b/c/d;p?q", "g:h", "g:h"},
    {"http://a/b/c/d;p?q", "g", "http://a/b/c/g"},
    {"http://a/b/c/d;p?q", "./g", "http://a/b/c/g"},
    {"http://a/b/c/d;p?q", "g/", "http://a/b/c/g/"},
    {"http://a/b/c/d;p?q", "/g", "http://a/g"},
    {"http://a/b/c/d;p?q", "//g", "http://g"},
    {"http://a/b/c/d;p?q", "?y", "http://a/b/c/d;p?y"},
    {"http://a/b/c/d;p?q", "g?y", "http://a/b/c/g?y"},
    {"http://a/b/c/d;p?q", "#s", "http://a/b/c/d;p?q#s"},
    {"http://a/b/c/d;p?q", "g#s", "http://a/b/c/g#s"},
    {"http://a/b/c/d;p?q", "g?y#s", "http://a/b/c/g?y#s"},
    {"http://a/b/c/d;p?q", ";x", "http://a/b/c/;x"},
    {"http://a/b/c/d;p?q", "g;x", "http://a/b/c/g;x"},
    {"http://a/b/c/d;p?q", "g;x?y#s", "http://a/b/c/g;x?y#s"},
    {"http://a/b/c/d;p?q", "", "http://a/b/c/d;p?q"},
    {"http://a/b/c/d;p?q", ".", "http://a/b/c/"},
    {"http://a/b/c/d;p?q", "./", "http://a/b/c/"},
    {"http://a/b/c/d;p?q", "..", "http://a/b/"},
    {"http://a/b/c/d;p?q", "../", "http://a/b/"},
    {"http://a/b/c/d;p?q", "../g", "http://a/b/g"},
    {"http://a/b/c/d;p?q", "../..", "http://a/"},
    {"http://a/b/c/d;p?q", "../../", "http://a/"},
    {"http://a/b/c/d;p?q", "../../g", "http://a/g"},
    {"http://a/b/c/d;p?q", "../../../g", "http://a/g"},
    {"http://a/b/c/d;p?q", "../../../../g", "http://a/g"},
    {"http://a/b/c/d;p?q", "/./g", "http://a/g"},
    {"http://a/b/c/d;p?q", "/../g", "http://a/g"},
    {"http://a/b/c/d;p?q", "g.", "http://a/b/c/g."},
    {"http://a/b/c/d;p?q", ".g", "http://a/b/c/.g"},
    {"http://a/b/c/d;p?q", "g..", "http://a/b/c/g.."},
    {"http://a/b/c/d;p?q", "..g", "http://a/b/c/..g"},
    {"http://a/b/c/d;p?q", "./../g", "http://a/b/g"},
    {"http://a/b/c/d;p?q", "./g/.", "http://a/b/c/g/"},
    {"http://a/b/c/d;p?q", "g/./h", "http://a/b/c/g/h"},
    {"http://a/b/c/d;p?q", "g/../h", "http://a/b/c/h"},
    {"http://a/b/c/d;p?q", "g;x=1/./y", "http://a/b/c/g;x=1/y"},
    {"http://a/b/c/d;p?q", "g;x=1/../y", "http://a/b/c/y"},
    {"http://a/b/c/d;p?q", "g?y/./x", "http://a/b/c/g?y/./x"},
    {"http://a/b/c/d;p?q", "g?y/../x", "http://a/b/c/g?y/../x"},
    {"http://a/b/c/d;p?q", "g#s/./x", "http://a/b/c/g#s/./x"},
    {"http://a/b/c/d;p?q", "g#s/../x", "http://a/b/c/g#s/../x"},
    {"http://a/b/c/d;p?q", "http:g", "http:g"},
    {"https://example.org/services/rest/service_", "system/connect", "https://example.org/services/rest/system/connect"},
    {"https://example.org/services/rest/service_", "service_user/login",
     "https://example.org/services/rest/service_user/login"},
    {"https://example.org", "activityState/user/7/activity/30", "https://example.org/activityState/user/7/activity/30"},
    {"https://example.org/state/", "activityState", "https://example.org/state/activityState"},
    {"https://example.org/games/play/", "/api/players-game-sessions?player_id=1&game_id=852",
     "https://example.org/api/players-game-sessions?player_id=1&game_id=852"},
    {"http://127.0.0.1:8080/polls/", "pollResults/4", "http://127.0.0.1:8080/polls/pollResults/4"},
};

TEST(UriTest, ResolvesReferencesByTheStandardAlgorithm) {
  // The service rows rest on the same rule: what follows the base's last slash is replaced.
  // "service_" therefore vanishes from the result, while "/state/" with its closing slash is kept.
  // A base without a path gets a slash before the reference.
  for (const auto& c : kCases) EXPECT_EQ(Resolve(c.base, c.reference), c.expected) << c.base << " + " << c.reference;
}

TEST(UriTest, ABaseWithoutSchemeCannotBeResolvedAgainst) {
  // With no scheme in the base there is nothing to build an absolute address from, so the result
  // is nullopt and not a guess; an empty base counts the same.
  EXPECT_EQ(Resolve("example.org/x", "y"), std::nullopt);
  EXPECT_EQ(Resolve("", "y"), std::nullopt);
  EXPECT_TRUE(Engine::Uri::IsAbsolute("https://example.org"));
  // A leading slash makes a path absolute, but not the URI: IsAbsolute asks for a scheme.
  EXPECT_FALSE(Engine::Uri::IsAbsolute("/services/rest"));
}

TEST(UriTest, HostIgnoresUserPortAndPath) {
  // The host starts after the "@" and ends before the port, so the colon inside "user:pw" must not
  // be taken for the port's.
  EXPECT_EQ(Engine::Uri::Host("https://user:pw@example.org:8443/services/rest/service_"), "example.org");
  EXPECT_EQ(Engine::Uri::Host("http://127.0.0.1:8080"), "127.0.0.1");
  // An IPv6 address has colons of its own. The port is looked for only after the closing bracket,
  // and the brackets stay part of the host.
  EXPECT_EQ(Engine::Uri::Host("http://[::1]:8080/x"), "[::1]");
  // A reference without an authority has no host, which is reported as an empty string.
  EXPECT_EQ(Engine::Uri::Host("/relative/only"), "");
}

TEST(UriTest, EscapeComponentLeavesOnlyUnreservedCharacters) {
  EXPECT_EQ(Engine::Uri::EscapeComponent("a-Z_0.~"), "a-Z_0.~");
  // A space becomes %20 and not "+", as form encoding would have it, and a literal "+" is escaped
  // to %2B. The separators "&", "=", "/" and "?" are escaped too, so the result fits into a single
  // path segment or query value.
  EXPECT_EQ(Engine::Uri::EscapeComponent("a b&c=d/e?f#+"), "a%20b%26c%3Dd%2Fe%3Ff%23%2B");
  // Escaping works byte by byte with upper-case hex digits: this one character is two bytes in
  // UTF-8 and gives two escapes.
  EXPECT_EQ(Engine::Uri::EscapeComponent("\xc3\xb1"), "%C3%B1");
}

}  // namespace
