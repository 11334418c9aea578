// The teachers' pages through the route table, on SQLite and on a private PostgreSQL server:
// who may see what, the form token, the cookies, and that what students typed is shown as text.
#include <gtest/gtest.h>

#include <map>
#include <memory>

#include "crypto.h"
#include "report_fixtures.h"
#include "router.h"
#include "service_harness/postgres_server.h"
#include "source_dir.h"
#include "store.h"
#include "teacher/teacher_routes.h"
#include "teacher/teacher_store.h"
#include "temp_data_folder.h"

namespace Vantor::Testing {
namespace {

using namespace VantorServices;

bool OnPostgres() {
  return std::string(::testing::UnitTest::GetInstance()->current_test_info()->value_param()) == "\"postgresql\"";
}

// A browser: keeps the cookies the pages set and sends them back.
class Browser {
 public:
  explicit Browser(Router& router) : router_(router) {}
  Response Get(const std::string& pathAndQuery) { return Send("GET", pathAndQuery, ""); }
  Response Post(const std::string& path, const std::string& form) { return Send("POST", path, form); }
  std::string Cookie(const std::string& name) const { return cookies_.count(name) ? cookies_.at(name) : ""; }
  void SetCookie(const std::string& name, const std::string& value) { cookies_[name] = value; }
  std::string Csrf() {
    if (Cookie("vantor_teacher_csrf").empty()) Get("/teacher");
    return Cookie("vantor_teacher_csrf");
  }
  std::vector<std::string> setCookies;  // of the last answer

 private:
  Response Send(const std::string& method, const std::string& target, const std::string& body) {
    Request q;
    q.method = method;
    q.path = target.substr(0, target.find('?'));
    if (target.find('?') != std::string::npos) q.query = ParseUrlEncoded(target.substr(target.find('?') + 1));
    q.body = body;
    q.remoteAddress = "127.0.0.1";
    std::string cookie;
    for (const auto& [name, value] : cookies_) cookie += name + "=" + value + "; ";
    if (!cookie.empty()) q.headers.emplace_back("Cookie", cookie);
    if (method == "POST") q.headers.emplace_back("Content-Type", "application/x-www-form-urlencoded");
    Response r;
    router_.Dispatch(q, r);
    setCookies.clear();
    for (const auto& [name, value] : r.headers) {
      if (name != "Set-Cookie") continue;
      setCookies.push_back(value);
      std::string pair = value.substr(0, value.find(';'));
      std::string key = pair.substr(0, pair.find('=')), val = pair.substr(pair.find('=') + 1);
      if (value.find("Max-Age=0") != std::string::npos)
        cookies_.erase(key);
      else
        cookies_[key] = val;
    }
    return r;
  }
  Router& router_;
  std::map<std::string, std::string> cookies_;
};

std::string Header(const Response& r, const std::string& name) {
  for (const auto& [key, value] : r.headers)
    if (key == name) return value;
  return "";
}

class TeacherPagesTest : public ::testing::TestWithParam<std::string> {
 protected:
  void SetUp() override {
    if (OnPostgres()) {
      if (auto why = PostgresServer::Unavailable()) GTEST_SKIP() << *why;
      postgres_ = std::make_unique<PostgresServer>();
    }
    database_ = std::make_unique<Database>(postgres_ ? postgres_->Uri() : (folder_.Path() / "pages.db").string());
    store_ = std::make_unique<Store>(*database_);
    TeacherStore teachers(*database_);
    ortiz_ = Account("ortiz", "ortiz-password");
    teachers.MakeTeacher(ortiz_);
    int64_t lee = Account("lee", "lee-password");
    teachers.MakeTeacher(lee);
    class7b_ = teachers.AddClass("7B", ortiz_);
    class8c_ = teachers.AddClass("8C", lee);
    script_ = Account("<script>alert(1)</script>", "student-password");
    formula_ = Account("=HYPERLINK(\"x\")", "student-password");
    for (int64_t uid : {script_, formula_}) teachers.Enrol(class7b_, uid);
    AddTeacherRoutes(router_, *store_, *database_, (TestSupport::SourceDir() / "assets").string());
  }
  int64_t Account(const std::string& name, const std::string& password) {
    return store_->AddUser(name, HashPassword(password, 1000));
  }
  Response LogIn(Browser& browser, const std::string& name, const std::string& password) {
    return browser.Post("/teacher/login", "csrf=" + browser.Csrf() + "&lang=en&name=" + name + "&password=" + password);
  }
  std::string ClassPath(int64_t id) { return "/teacher/class/" + std::to_string(id); }

  TestSupport::TempDataFolder folder_;
  std::unique_ptr<PostgresServer> postgres_;
  std::unique_ptr<Database> database_;
  std::unique_ptr<Store> store_;
  Router router_;
  int64_t ortiz_ = 0, class7b_ = 0, class8c_ = 0, script_ = 0, formula_ = 0;
};

TEST_P(TeacherPagesTest, AnonymousVisitorsGetTheLoginAndATokenCookie) {
  Browser browser(router_);
  Response home = browser.Get("/teacher");
  EXPECT_EQ(home.status, 200);
  EXPECT_NE(home.body.find("name=\"password\""), std::string::npos);
  ASSERT_EQ(browser.setCookies.size(), 1u);
  EXPECT_NE(browser.setCookies[0].find("HttpOnly"), std::string::npos);
  EXPECT_NE(browser.setCookies[0].find("SameSite=Strict"), std::string::npos);
  EXPECT_NE(home.body.find(browser.Cookie("vantor_teacher_csrf")), std::string::npos);  // the form carries it
  EXPECT_NE(Header(home, "Content-Security-Policy").find("default-src 'none'"), std::string::npos);
  for (const std::string& path : {ClassPath(class7b_), ClassPath(class7b_) + "/grid.csv"}) {
    Response page = browser.Get(path);
    EXPECT_EQ(page.status, 303) << path;
    EXPECT_EQ(Header(page, "Location"), "/teacher?lang=en");
  }
  EXPECT_EQ(browser.Get("/teacher?lang=es").body.find("Acceso para docentes") != std::string::npos, true);
}

TEST_P(TeacherPagesTest, LoginNeedsTheFormTokenTheRightPasswordAndATeachersAccount) {
  Browser browser(router_);
  struct Case {
    std::string form;
    int status;
  };
  std::string csrf = browser.Csrf();
  for (const Case& c :
       {Case{"name=ortiz&password=ortiz-password", 403},
        Case{"csrf=" + std::string(64, 'a') + "&name=ortiz&password=ortiz-password", 403},
        Case{"csrf=" + csrf + "&name=ortiz&password=wrong-secret", 400},
        Case{"csrf=" + csrf + "&name=nobody&password=wrong-secret", 400},
        Case{"csrf=" + csrf + "&name=%3Cscript%3Ealert(1)%3C%2Fscript%3E&password=student-password", 403}}) {
    Response r = browser.Post("/teacher/login", c.form);
    EXPECT_EQ(r.status, c.status) << c.form;
    EXPECT_EQ(browser.Cookie("SESSvantor_teacher"), "") << c.form;
    EXPECT_EQ(r.body.find("wrong-secret"), std::string::npos);
    EXPECT_EQ(r.body.find("<script>alert"), std::string::npos);
  }
  Response ok = LogIn(browser, "ortiz", "ortiz-password");
  EXPECT_EQ(ok.status, 303);
  ASSERT_FALSE(browser.Cookie("SESSvantor_teacher").empty());
  std::string session;
  for (const auto& c : browser.setCookies)
    if (c.rfind("SESSvantor_teacher=", 0) == 0) session = c;
  EXPECT_NE(session.find("HttpOnly"), std::string::npos);
  EXPECT_NE(session.find("SameSite=Strict"), std::string::npos);
  Response classes = browser.Get("/teacher");
  EXPECT_NE(classes.body.find(">7B</a>"), std::string::npos);
  EXPECT_EQ(classes.body.find(">8C</a>"), std::string::npos);  // another teacher's
}

TEST_P(TeacherPagesTest, FailedLoginsAreThrottledWithTheGamesCount) {
  Browser browser(router_);
  Response last;
  for (int i = 0; i < 8 && last.status != 429; ++i) last = LogIn(browser, "ortiz", "wrong-secret");
  EXPECT_EQ(last.status, 429);
  EXPECT_FALSE(Header(last, "Retry-After").empty());
  EXPECT_GT(store_->CountLoginAttempt("ortiz", "127.0.0.1", true), 0);  // the game's login waits too
  EXPECT_EQ(LogIn(browser, "ortiz", "ortiz-password").status, 429);
}

TEST_P(TeacherPagesTest, ATeacherSeesOnlyTheirOwnClassesAndStudentsSeeNone) {
  Browser ortiz(router_);
  LogIn(ortiz, "ortiz", "ortiz-password");
  EXPECT_EQ(ortiz.Get(ClassPath(class7b_)).status, 200);
  for (const std::string& path : {ClassPath(class8c_), ClassPath(class8c_) + "/grid.csv", ClassPath(999)})
    EXPECT_EQ(ortiz.Get(path).status, 403) << path;
  EXPECT_EQ(ortiz.Get(ClassPath(class7b_) + "/student/" + std::to_string(ortiz_)).status, 404);  // not in the class

  // A student logged in to the game in the same browser.
  Browser student(router_);
  std::string token = RandomToken();
  store_->AddSession(Sha256Hex(token), script_);
  student.SetCookie("SESSvantor", token);
  for (const std::string& path : {std::string("/teacher"), ClassPath(class7b_)})
    EXPECT_EQ(student.Get(path).status, 403) << path;

  Browser lee(router_);
  LogIn(lee, "lee", "lee-password");
  EXPECT_EQ(lee.Get(ClassPath(class7b_)).status, 403);
}

TEST_P(TeacherPagesTest, NamesStudentsTypedAreShownAsTextAndCsvCellsAreNotFormulas) {
  Browser browser(router_);
  LogIn(browser, "ortiz", "ortiz-password");
  for (const std::string& path : {ClassPath(class7b_), ClassPath(class7b_) + "/student/" + std::to_string(script_)}) {
    Response page = browser.Get(path);
    ASSERT_EQ(page.status, 200) << path;
    EXPECT_EQ(page.body.find("<script"), std::string::npos) << path;
    EXPECT_NE(page.body.find("&lt;script&gt;alert(1)&lt;/script&gt;"), std::string::npos) << path;
  }
  Response csv = browser.Get(ClassPath(class7b_) + "/grid.csv");
  EXPECT_EQ(csv.contentType, "text/csv; charset=utf-8");
  EXPECT_NE(csv.body.find("\r\n<script>alert(1)</script>,Not started,"), std::string::npos) << csv.body;
  EXPECT_NE(csv.body.find("\r\n\"'=HYPERLINK(\"\"x\"\")\",Not started,"), std::string::npos) << csv.body;
}

TEST_P(TeacherPagesTest, LoggingOutNeedsTheTokenAndEndsTheSession) {
  Browser browser(router_);
  LogIn(browser, "ortiz", "ortiz-password");
  EXPECT_EQ(browser.Post("/teacher/logout", "lang=en").status, 403);
  EXPECT_EQ(browser.Get(ClassPath(class7b_)).status, 200);
  std::string token = browser.Cookie("SESSvantor_teacher");
  EXPECT_EQ(browser.Post("/teacher/logout", "csrf=" + browser.Csrf()).status, 303);
  EXPECT_EQ(browser.Cookie("SESSvantor_teacher"), "");
  EXPECT_FALSE(store_->SessionUser(Sha256Hex(token)));
}

INSTANTIATE_TEST_SUITE_P(Storage, TeacherPagesTest, ::testing::Values("sqlite", "postgresql"),
                         [](const auto& info) { return info.param; });

}  // namespace
}  // namespace Vantor::Testing
