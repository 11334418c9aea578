#include "teacher/teacher_routes.h"

#include <openssl/crypto.h>

#include <cctype>
#include <cmath>
#include <memory>
#include <optional>

#include "crypto.h"
#include "engine/log.h"
#include "limited_log.h"
#include "request_util.h"
#include "teacher/class_report.h"
#include "teacher/page_text.h"
#include "teacher/report_pages.h"
#include "teacher/teacher_store.h"

namespace VantorServices {
namespace {

constexpr const char* kSessionCookie = "SESSvantor_teacher";
constexpr const char* kCsrfCookie = "vantor_teacher_csrf";
constexpr const char* kSessionCookieOfTheGame = "SESSvantor";
constexpr size_t kMaxNameBytes = 240;
constexpr size_t kMaxPasswordBytes = 1024;

class TeacherPages {
 public:
  TeacherPages(Store& store, Database& database, std::shared_ptr<const ReportCatalogue> catalogue)
      : store_(store), teachers_(database), catalogue_(std::move(catalogue)) {}

  void Home(const Request& q, Response& r) {
    auto page = Begin(q, r);
    auto user = Visitor(q);
    if (!user) return Html(r, 200, LoginPage(page, ""));
    if (!Teacher(*user, page, r)) return;
    page.teacherName = user->name;
    Html(r, 200, ClassesPage(page, teachers_.ClassesOf(user->uid)));
  }

  void Login(const Request& q, Response& r) {
    auto form = ParseForm(q.body);
    auto page = Begin(q, r, form["lang"]);
    if (!TokenMatches(q, form["csrf"])) return Html(r, 403, LoginPage(page, PageText(page.language, "login.expired")));
    const std::string& name = form["name"];
    const std::string& password = form["password"];
    std::string wrong = PageText(page.language, "login.wrong");
    if (name.empty() || password.empty() || name.size() > kMaxNameBytes || password.size() > kMaxPasswordBytes)
      return Html(r, 400, LoginPage(page, wrong));
    // The game's rules: unknown names and wrong passwords are throttled alike, and the attempt is
    // counted before its password is checked.
    auto found = store_.FindUser(name);
    if (double wait = store_.CountLoginAttempt(name, q.remoteAddress, found.has_value()); wait > 0) {
      auto seconds = std::to_string(static_cast<long long>(std::ceil(wait)));
      r.SetHeader("Retry-After", seconds);
      return Html(r, 429, LoginPage(page, PageText(page.language, "login.wait", seconds)));
    }
    bool verified = found ? VerifyPassword(password, found->second) : (BurnPasswordCheck(password), false);
    if (!verified) {
      static LimitedLog failedLogins("failed teacher logins", Engine::LogLevel::Info);
      failedLogins.Write("Failed teacher login for \"" + Printable(name) + "\" from " + q.remoteAddress);
      return Html(r, 400, LoginPage(page, wrong));
    }
    store_.RecordLoginSuccess(name);
    if (!Teacher(found->first, page, r)) return;
    std::string token = RandomToken();
    store_.AddSession(Sha256Hex(token), found->first.uid);
    r.SetHeader("Set-Cookie", std::string(kSessionCookie) + "=" + token + "; Path=/teacher; HttpOnly; SameSite=Strict");
    Redirect(r, "/teacher?lang=" + page.language);
  }

  void Logout(const Request& q, Response& r) {
    auto form = ParseForm(q.body);
    auto page = Begin(q, r, form["lang"]);
    if (!TokenMatches(q, form["csrf"])) return Html(r, 403, LoginPage(page, PageText(page.language, "login.expired")));
    if (auto token = CookieValue(q, kSessionCookie); token && !token->empty()) store_.RevokeSession(Sha256Hex(*token));
    r.SetHeader("Set-Cookie", std::string(kSessionCookie) + "=; Path=/teacher; Max-Age=0; HttpOnly; SameSite=Strict");
    Redirect(r, "/teacher?lang=" + page.language);
  }

  void Class(const Request& q, Response& r) {
    PageContext page;
    auto report = OwnClass(q, r, page);
    if (!report) return;
    Html(r, 200, ClassPage(page, *catalogue_, *report));
  }

  void Csv(const Request& q, Response& r) {
    PageContext page;
    auto report = OwnClass(q, r, page);
    if (!report) return;
    r.SetContent(GridCsv(page.language, *catalogue_, *report), "text/csv; charset=utf-8");
    std::string file;
    for (char c : report->record.name) file += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    r.SetHeader("Content-Disposition", "attachment; filename=\"class-" + file + ".csv\"");
  }

  void Student(const Request& q, Response& r) {
    PageContext page;
    auto report = OwnClass(q, r, page);
    if (!report) return;
    auto uid = ParseInteger(q.matches[2]);
    const StudentRow* row = uid ? report->Row(*uid) : nullptr;
    if (!row)
      return Html(r, 404,
                  MessagePage(page, PageText(page.language, "forbidden.heading"), PageText(page.language, "notFound")));
    Html(r, 200, StudentPage(page, *catalogue_, *report, *row));
  }

 private:
  // The page's language and form token (a new token cookie when the visitor has none).
  PageContext Begin(const Request& q, Response& r, const std::string& language = "") {
    PageContext page;
    page.language = PageLanguage(language.empty() ? q.Param("lang") : language, q.Header("Accept-Language"));
    page.path = q.path;
    auto token = CookieValue(q, kCsrfCookie);
    if (token && token->size() == 64) {
      page.csrf = *token;
    } else {
      page.csrf = RandomToken();
      r.SetHeader("Set-Cookie",
                  std::string(kCsrfCookie) + "=" + page.csrf + "; Path=/teacher; HttpOnly; SameSite=Strict");
    }
    return page;
  }

  // A form's token must equal the visitor's token cookie, which another site can neither read nor set.
  static bool TokenMatches(const Request& q, const std::string& sent) {
    auto token = CookieValue(q, kCsrfCookie);
    return token && token->size() == 64 && sent.size() == token->size() &&
           CRYPTO_memcmp(sent.data(), token->data(), sent.size()) == 0;
  }

  // The logged-in visitor: by the pages' cookie, else by the game's (a student who plays in this browser).
  std::optional<User> Visitor(const Request& q) {
    for (const char* name : {kSessionCookie, kSessionCookieOfTheGame})
      if (auto token = CookieValue(q, name); token && !token->empty())
        if (auto user = store_.SessionUser(Sha256Hex(*token))) return user;
    return std::nullopt;
  }

  // True for a teacher; otherwise answers 403.
  bool Teacher(const User& user, const PageContext& page, Response& r) {
    if (teachers_.IsTeacher(user.uid)) return true;
    Html(r, 403,
         MessagePage(page, PageText(page.language, "forbidden.heading"),
                     PageText(page.language, "forbidden.notTeacher")));
    return false;
  }

  // The report of the class of the path when it is the logged-in teacher's; otherwise answers.
  std::optional<ClassReport> OwnClass(const Request& q, Response& r, PageContext& page) {
    page = Begin(q, r);
    auto user = Visitor(q);
    if (!user) {
      Redirect(r, "/teacher?lang=" + page.language);
      return std::nullopt;
    }
    if (!Teacher(*user, page, r)) return std::nullopt;
    page.teacherName = user->name;
    auto id = ParseInteger(q.matches[1]);
    auto record = id ? teachers_.ClassById(*id) : std::nullopt;
    if (!record || record->teacherUid != user->uid) {
      Html(r, 403,
           MessagePage(page, PageText(page.language, "forbidden.heading"),
                       PageText(page.language, "forbidden.notYours")));
      return std::nullopt;
    }
    return BuildClassReport(*catalogue_, teachers_.LoadClass(*record, kGameActivityId));
  }

  static void Html(Response& r, int status, const std::string& html) {
    r.status = status;
    r.SetContent(html, "text/html; charset=utf-8");
  }

  static void Redirect(Response& r, const std::string& to) {
    r.status = 303;
    r.SetHeader("Location", to);
    r.SetContent("", "text/plain; charset=utf-8");
  }

  Store& store_;
  TeacherStore teachers_;
  std::shared_ptr<const ReportCatalogue> catalogue_;
};

// Pages hold a student's data: never cached, never framed, no script, no foreign resource.
Handler Guarded(std::shared_ptr<TeacherPages> pages, void (TeacherPages::*handler)(const Request&, Response&)) {
  return [pages, handler](const Request& q, Response& r) {
    ((*pages).*handler)(q, r);
    r.SetHeader("Cache-Control", "no-store");
    r.SetHeader("X-Content-Type-Options", "nosniff");
    r.SetHeader("Referrer-Policy", "no-referrer");
    r.SetHeader("Content-Security-Policy",
                "default-src 'none'; style-src 'self'; form-action 'self'; frame-ancestors 'none'; base-uri 'none'");
  };
}

}  // namespace

void AddTeacherRoutes(Router& router, Store& store, Database& database, const std::string& assetsDir) {
  std::string problems;
  auto catalogue = std::make_shared<const ReportCatalogue>(ReportCatalogue::Load(assetsDir, &problems));
  if (catalogue->challenges.empty())
    Engine::Log::Warning("The class report found no challenge in the assets folder \"" + assetsDir + "\"");
  else if (!problems.empty())
    Engine::Log::Warning("The class report's content has problems:\n" + problems);
  auto pages = std::make_shared<TeacherPages>(store, database, std::move(catalogue));
  router.Get("/teacher", Guarded(pages, &TeacherPages::Home));
  router.Post("/teacher/login", Guarded(pages, &TeacherPages::Login), {Lane::PasswordHashing, Body::Form});
  router.Post("/teacher/logout", Guarded(pages, &TeacherPages::Logout), {Lane::Worker, Body::Form});
  router.Get(R"(/teacher/class/([0-9]{1,12}))", Guarded(pages, &TeacherPages::Class));
  router.Get(R"(/teacher/class/([0-9]{1,12})/grid\.csv)", Guarded(pages, &TeacherPages::Csv));
  router.Get(R"(/teacher/class/([0-9]{1,12})/student/([0-9]{1,12}))", Guarded(pages, &TeacherPages::Student));
  router.Get("/teacher/report.css", [](const Request&, Response& r) {
    r.SetContent(kReportCss, "text/css; charset=utf-8");
    r.SetHeader("X-Content-Type-Options", "nosniff");
  });
}

}  // namespace VantorServices
