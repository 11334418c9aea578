// vantor-services with --web-root: files with their types, folders through index.html, HEAD, paths
// that leave the folder and hidden names refused, copies compressed at build time, validators and
// lifetimes, the page's security policy, and the API routes ahead of the files.
#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "service_harness/service_harness.h"

namespace Vantor::Testing {
namespace {

namespace fs = std::filesystem;

// Binary mode keeps the bytes exact, and the temporary stream closes at the end of the statement,
// so the content is on disk before a request asks for it.
void Write(const fs::path& file, const std::string& content) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << content;
}

const std::string kSecret = "outside the web root";

// A web root beside a folder that must stay unreachable, and a server serving the web root.
class StaticFilesTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    std::random_device random;
    // Two random numbers keep runs that share the temporary folder from meeting in the same place.
    folder_ = fs::temp_directory_path() / ("vantor-static-" + std::to_string(random()) + std::to_string(random()));
    fs::path web = folder_ / "web";
    Write(web / "index.html", "<p>home</p>");
    Write(web / "game" / "index.html", "<p>game</p>");
    // The length is given because the literal holds zero bytes, and a plain C string would end at
    // the first. The HEAD test expects these 8 bytes as Content-Length.
    Write(web / "game" / "vantor.wasm", std::string("\0asm\1\0\0\0", 8));
    // This file and the next sit at the addresses of API routes, so a test can tell from the
    // answer which of the two was chosen.
    Write(web / "services" / "rest" / "system" / "connect", "a file where an API route is");
    Write(web / "health", "a file where an API route is");
    fs::create_directories(web / "empty");
    Write(folder_ / "outside" / "secret.txt", kSecret);
    // The link's own path lies inside the web root and only its target lies outside, so a check of
    // the path's text alone would let it through.
    fs::create_symlink(folder_ / "outside" / "secret.txt", web / "leak.txt");
    fs::create_directory_symlink(folder_ / "outside", web / "leakdir");
    fs::create_symlink(web / "index.html", web / "alias.html");  // a link that stays inside is fine
    services_ = std::make_unique<ServiceHarness>(std::vector<std::string>{"--web-root", web.string()});
  }
  static void TearDownTestSuite() {
    // The server goes before the folder it serves is deleted.
    services_.reset();
    fs::remove_all(folder_);
  }

  static httplib::Result Request(const std::string& method, const std::string& path, const httplib::Headers& headers = {}) {
    httplib::Client client("127.0.0.1", services_->Port());
    client.set_url_encode(false);  // the path goes out exactly as written
    client.set_decompress(false);  // the body as sent
    client.set_connection_timeout(5);
    if (method == "HEAD") return client.Head(path.c_str(), headers);
    if (method == "POST") return client.Post(path.c_str(), headers, "", "text/plain");
    return client.Get(path.c_str(), headers);
  }

  // Shared by the whole suite: files a test writes under the web root stay there for the tests
  // after it.
  static fs::path folder_;
  static std::unique_ptr<ServiceHarness> services_;
};

fs::path StaticFilesTest::folder_;
std::unique_ptr<ServiceHarness> StaticFilesTest::services_;

TEST_F(StaticFilesTest, FilesComeWithTheTypeOfTheirExtension) {
  struct Case {
    std::string name, type;
  };
  // "picture.PNG" shows that the case of an extension does not matter, and the last entry that a
  // name without one gets the general binary type.
  for (const Case& c : std::vector<Case>{{"page.html", "text/html; charset=utf-8"},
                                         {"vantor.js", "text/javascript; charset=utf-8"},
                                         {"vantor.wasm", "application/wasm"},
                                         {"vantor.data", "application/octet-stream"},
                                         {"picture.PNG", "image/png"},
                                         {"strings.json", "application/json"},
                                         {"music.ogg", "audio/ogg"},
                                         {"voice.mp3", "audio/mpeg"},
                                         {"click.wav", "audio/wav"},
                                         {"look.css", "text/css; charset=utf-8"},
                                         {"no-extension", "application/octet-stream"}}) {
    // The zero byte and 0xFF would not survive handling as a C string or as UTF-8 text; the
    // explicit length 2 keeps the zero in the string.
    std::string content = "content of " + c.name + std::string("\0\xff", 2);
    Write(folder_ / "web" / "types" / c.name, content);
    auto reply = Request("GET", "/types/" + c.name);
    ASSERT_TRUE(reply) << c.name;
    EXPECT_EQ(reply->status, 200) << c.name;
    EXPECT_EQ(reply->body, content) << c.name;
    EXPECT_EQ(reply->get_header_value("Content-Type"), c.type) << c.name;
  }
}

TEST_F(StaticFilesTest, AFolderIsItsIndexAndNeverAListing) {
  struct Case {
    std::string path;
    int status;
    std::string body;
  };
  // "/empty/" is a folder that exists but has no index.html, and it is answered just like a
  // missing file.
  for (const Case& c : std::vector<Case>{{"/", 200, "<p>home</p>"},
                                         {"/game/", 200, "<p>game</p>"},
                                         {"/game/index.html", 200, "<p>game</p>"},
                                         {"/alias.html", 200, "<p>home</p>"},
                                         {"/empty/", 404, ""},
                                         {"/missing.html", 404, ""}}) {
    auto reply = Request("GET", c.path);
    ASSERT_TRUE(reply) << c.path;
    EXPECT_EQ(reply->status, c.status) << c.path;
    if (c.status == 200) EXPECT_EQ(reply->body, c.body) << c.path;
    else EXPECT_EQ(reply->body.find("index.html"), std::string::npos) << c.path;
  }
  // Without its slash a folder's relative addresses would resolve one level up: redirected.
  auto reply = Request("GET", "/game?lang=es&x=a%20b");
  ASSERT_TRUE(reply);
  // The client does not follow redirects unless told to, so the 301 itself is seen here. The query
  // must be carried over to the new address.
  EXPECT_EQ(reply->status, 301);
  EXPECT_EQ(reply->get_header_value("Location"), "/game/?lang=es&x=a b");  // the client decodes Location
}

TEST_F(StaticFilesTest, PathsThatLeaveTheFolderAreNotFound) {
  // An absolute POSIX path starts with a slash itself, so the address built from it below starts
  // with two.
  std::string absolute = (folder_ / "outside" / "secret.txt").string();
  // The addresses spell the way out plainly, with encoded dots, with encoded slashes or
  // backslashes, as an absolute path and through links. "/game/.%2e/index.html" and
  // "/./index.html" would end at a file inside the web root and are still 404, so dot segments are
  // refused wherever they lead. In "/index.html%00.png" a C string would end at the zero byte and
  // name the real index.html.
  for (const std::string& path : std::vector<std::string>{
           "/../outside/secret.txt", "/game/../../outside/secret.txt", "/%2e%2e/outside/secret.txt",
           "/game/%2E%2E/%2e%2e/outside/secret.txt", "/..%2foutside%2fsecret.txt", "/game/.%2e/index.html",
           "/..%5coutside%5csecret.txt", "/game%5c..%5c..%5coutside%5csecret.txt", "/" + absolute,
           "/leak.txt", "/leakdir/secret.txt", "/leakdir/", "/index.html%00.png", "/./index.html"}) {
    auto reply = Request("GET", path);
    ASSERT_TRUE(reply) << path;
    EXPECT_EQ(reply->status, 404) << path;
    // The status alone is not enough: the body must not carry the file's content either.
    EXPECT_EQ(reply->body.find(kSecret), std::string::npos) << path;
  }
}

TEST_F(StaticFilesTest, HiddenNamesAreNeverServed) {
  Write(folder_ / "web" / ".env", kSecret);
  Write(folder_ / "web" / ".ninja_log", kSecret);
  Write(folder_ / "web" / "game" / ".hidden" / "index.html", kSecret);
  for (const char* path : {"/.env", "/.ninja_log", "/game/.hidden/", "/game/.hidden/index.html", "/%2eenv"}) {
    auto reply = Request("GET", path);
    ASSERT_TRUE(reply) << path;
    EXPECT_EQ(reply->status, 404) << path;
    EXPECT_EQ(reply->body.find(kSecret), std::string::npos) << path;
  }
}

TEST_F(StaticFilesTest, ACopyCompressedAtBuildTimeGoesToABrowserThatTakesIt) {
  fs::path web = folder_ / "web" / "packed";
  Write(web / "vantor.wasm", "raw");
  Write(web / "vantor.wasm.br", "brotli");
  Write(web / "vantor.wasm.gz", "gzip");
  Write(web / "plain.js", "plain");
  struct Case {
    std::string path, accept, body, coding;
  };
  for (const Case& c : std::vector<Case>{{"/packed/vantor.wasm", "gzip, deflate, br", "brotli", "br"},
                                         {"/packed/vantor.wasm", "gzip", "gzip", "gzip"},
                                         {"/packed/vantor.wasm", "br;q=0, gzip;q=0.5", "gzip", "gzip"},
                                         {"/packed/vantor.wasm", "*", "brotli", "br"},
                                         {"/packed/vantor.wasm", "", "raw", ""},
                                         {"/packed/vantor.wasm", "identity", "raw", ""},
                                         {"/packed/plain.js", "br, gzip", "plain", ""}}) {
    SCOPED_TRACE(c.path + " with Accept-Encoding: " + c.accept);
    auto reply = Request("GET", c.path, c.accept.empty() ? httplib::Headers{} : httplib::Headers{{"Accept-Encoding", c.accept}});
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->status, 200);
    EXPECT_EQ(reply->body, c.body);
    EXPECT_EQ(reply->get_header_value("Content-Encoding"), c.coding);
    EXPECT_EQ(reply->get_header_value("Content-Type"), c.path.ends_with(".wasm") ? "application/wasm" : "text/javascript; charset=utf-8");
    EXPECT_EQ(reply->get_header_value("Vary"), c.path.ends_with(".wasm") ? "Accept-Encoding" : "");
  }
  // A file rebuilt after its copies: the copies are stale, the file goes out as it is.
  Write(web / "vantor.wasm", "rebuilt");
  fs::last_write_time(web / "vantor.wasm", fs::last_write_time(web / "vantor.wasm.br") + std::chrono::seconds(5));
  auto rebuilt = Request("GET", "/packed/vantor.wasm", {{"Accept-Encoding", "br, gzip"}});
  ASSERT_TRUE(rebuilt);
  EXPECT_EQ(rebuilt->body, "rebuilt");
  EXPECT_EQ(rebuilt->get_header_value("Content-Encoding"), "");
}

TEST_F(StaticFilesTest, AnUnchangedFileIsAnswered304AndAHashedNameKeepsForAYear) {
  fs::path web = folder_ / "web" / "kept";
  Write(web / "vantor.js", "first");
  Write(web / "vantor.0123abcd.wasm", "hashed");
  auto first = Request("GET", "/kept/vantor.js");
  ASSERT_TRUE(first);
  std::string tag = first->get_header_value("ETag");
  ASSERT_FALSE(tag.empty());
  EXPECT_EQ(first->get_header_value("Cache-Control"), "no-cache");
  auto again = Request("GET", "/kept/vantor.js", {{"If-None-Match", tag}});
  ASSERT_TRUE(again);
  EXPECT_EQ(again->status, 304);
  EXPECT_TRUE(again->body.empty());
  EXPECT_EQ(again->get_header_value("ETag"), tag);
  // Another coding of the same file is another entity.
  Write(web / "vantor.js.gz", "packed");
  auto packed = Request("GET", "/kept/vantor.js", {{"If-None-Match", tag}, {"Accept-Encoding", "gzip"}});
  ASSERT_TRUE(packed);
  EXPECT_EQ(packed->status, 200);
  EXPECT_EQ(packed->body, "packed");
  // A rebuilt file is sent again.
  Write(web / "vantor.js", "second, longer");
  auto changed = Request("GET", "/kept/vantor.js", {{"If-None-Match", tag}});
  ASSERT_TRUE(changed);
  EXPECT_EQ(changed->status, 200);
  EXPECT_EQ(changed->body, "second, longer");
  EXPECT_EQ(Request("GET", "/kept/vantor.0123abcd.wasm")->get_header_value("Cache-Control"),
            "public, max-age=31536000, immutable");
}

TEST_F(StaticFilesTest, ThePageMayBeFramedOnlyByItsOwnSite) {
  auto page = Request("GET", "/game/");
  ASSERT_TRUE(page);
  std::string policy = page->get_header_value("Content-Security-Policy");
  EXPECT_NE(policy.find("frame-ancestors 'self'"), std::string::npos) << policy;
  EXPECT_EQ(page->get_header_value("X-Content-Type-Options"), "nosniff");
  EXPECT_EQ(Request("GET", "/game/vantor.wasm")->get_header_value("Content-Security-Policy"), "");
}

TEST_F(StaticFilesTest, HeadAnswersLikeGetWithoutTheBodyAndOtherMethodsAreRefused) {
  auto head = Request("HEAD", "/game/vantor.wasm");
  ASSERT_TRUE(head);
  EXPECT_EQ(head->status, 200);
  EXPECT_EQ(head->get_header_value("Content-Type"), "application/wasm");
  // The size of the file as set-up wrote it, announced although no body follows.
  EXPECT_EQ(head->get_header_value("Content-Length"), "8");
  EXPECT_TRUE(head->body.empty());

  auto post = Request("POST", "/game/vantor.wasm");
  ASSERT_TRUE(post);
  EXPECT_EQ(post->status, 405);
  EXPECT_EQ(post->get_header_value("Allow"), "GET, HEAD");
  // With no file at the address the answer is 404, so 405 is kept for files that exist.
  EXPECT_EQ(Request("POST", "/nothing-here")->status, 404);
}

TEST_F(StaticFilesTest, TheApiRoutesComeBeforeTheFiles) {
  auto health = Request("GET", "/health");
  ASSERT_TRUE(health);
  EXPECT_EQ(health->status, 200);
  // The file at this address has other content, so the body shows that the route answered.
  EXPECT_NE(health->body.find("\"status\":\"ok\""), std::string::npos) << health->body;
  auto connect = Request("GET", "/services/rest/system/connect");  // a POST route
  ASSERT_TRUE(connect);
  // The route takes the address even for a method it does not accept; the request must not fall
  // through to the file there.
  EXPECT_EQ(connect->status, 405);
  EXPECT_EQ(connect->body.find("a file where"), std::string::npos);
}

TEST_F(StaticFilesTest, TheServersOwnDatabaseInsideTheFolderIsNotServed) {
  fs::path web = folder_ / "web";
  fs::path database = web / "own.db";
  // Made before the database exists, which a symbolic link allows; it leads somewhere once the
  // server has created the file.
  fs::create_symlink(database, web / "link-to-own.db");
  ServiceHarness own(database.string(), {"--web-root", web.string()});
  own.AddUser("kept", "secret password");
  // Without the file on disk the 404 for its address below would prove nothing.
  ASSERT_TRUE(fs::exists(database));
  httplib::Client client("127.0.0.1", own.Port());
  // The last two are the names SQLite gives to the files it keeps beside a database, which can
  // hold parts of its content.
  for (const char* path : {"/own.db", "/link-to-own.db", "/own.db-wal", "/own.db-journal"}) {
    auto reply = client.Get(path);
    ASSERT_TRUE(reply) << path;
    EXPECT_EQ(reply->status, 404) << path;
  }
  // Shows that this server does serve the folder, so the 404s above are not due to a web root that
  // fails altogether.
  EXPECT_EQ(client.Get("/index.html")->status, 200);
}

// Uses a harness of its own, because the suite's server is started with a web root.
TEST(StaticFilesOffTest, WithoutAWebRootNoFileIsServed) {
  ServiceHarness services;
  httplib::Client client("127.0.0.1", services.Port());
  auto reply = client.Get("/");
  // Tells a server that answers 404 from one that does not answer at all.
  ASSERT_TRUE(reply);
  EXPECT_EQ(reply->status, 404);
}

}  // namespace
}  // namespace Vantor::Testing
