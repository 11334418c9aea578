// The hosting page's cookie text is read the way browsers write it.
#include "engine/host_page.h"

#include <gtest/gtest.h>

namespace {

TEST(HostPage, CookieValueReadsOneCookieOfThePageText) {
  struct Case {
    const char* cookies;
    const char* name;
    const char* value;
  };
  const Case cases[] = {
      {"pelion_session=abc; user_session=u%3D1", "user_session", "u=1"},  // percent-decoded
      {"pelion_session=abc; user_session=u%3D1", "pelion_session", "abc"},
      {" a = 1 ;b=2", "a", "1"},                                          // blanks around the pair
      {"xuser_session=9; user_session=7", "user_session", "7"},           // whole names only
      {"a=1; b=2", "c", ""},                                              // absent
      {"", "a", ""},
      {"flag; a=%zz%4", "a", "%zz%4"},                                    // broken escapes kept as they are
  };
  for (const Case& c : cases)
    EXPECT_EQ(Engine::HostPage::CookieValue(c.cookies, c.name), c.value) << c.cookies << " / " << c.name;
}

TEST(HostPage, NoPageOutsideABrowser) { EXPECT_EQ(Engine::HostPage::Current(), nullptr); }

}  // namespace
