// The libcurl transport over loopback: requests and answers, failures as status 0, TLS verification,
// redirects, cookies, timeouts, and Runtimes that come and go.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>

#include "engine/http/http.h"
#include "engine/platform/curl/curl_transport.h"
#include "engine/runtime.h"
#include "loopback_peer.h"

namespace {

using Engine::CurlTransport;
using Engine::WebRequest;
using Engine::WebResponse;
using VantorTest::LoopbackPeer;

// Echoes what it received: method, selected headers and body, as the body of a 201.
void EchoRoutes(httplib::Server& server) {
  // The answer is five fields joined by newlines: method, Authorization, Content-Type, Cookie,
  // body. An absent header leaves its line empty instead of dropping it, so a test can find a
  // field by counting newlines. The body comes last because it may hold newlines of its own.
  auto echo = [](const httplib::Request& q, httplib::Response& r) {
    std::string text = q.method + "\n" + q.get_header_value("Authorization") + "\n" + q.get_header_value("Content-Type") +
                       "\n" + q.get_header_value("Cookie") + "\n" + q.body;
    // 201 sets an echo apart from the plain 200 of the other routes, so a test that sees it knows
    // the request arrived here.
    r.status = 201;
    r.set_header("X-Answer", "yes");
    r.set_content(text, "text/plain");
  };
  server.Post("/echo", echo);
  server.Get("/echo", echo);
  server.Get("/missing", [](const httplib::Request&, httplib::Response& r) {
    r.status = 404;
    r.set_content("{\"message\":\"nothing here\"}", "application/json");
  });
  server.Get("/bytes", [](const httplib::Request&, httplib::Response& r) {
    std::string bytes;
    // 16384 bytes in which each byte value occurs 64 times, NUL, CR and LF among them, so a
    // transfer that treats the body as text or as a C string shows up.
    for (int i = 0; i < 256 * 64; ++i) bytes += static_cast<char>(i & 0xff);
    r.set_content(bytes, "audio/wav");
  });
  server.Get("/redirect", [](const httplib::Request&, httplib::Response& r) { r.set_redirect("/echo"); });
  server.Get("/to-file", [](const httplib::Request&, httplib::Response& r) { r.set_redirect("file:///etc/passwd"); });
  server.Get("/set-cookie", [](const httplib::Request&, httplib::Response& r) {
    // Path=/ makes the cookie apply to /echo too, where the cookie test looks for it.
    r.set_header("Set-Cookie", "jar=cookie; Path=/");
    r.set_content("ok", "text/plain");
  });
}

WebRequest Request(const std::string& method, const std::string& url, const std::string& body = "") {
  WebRequest request;
  request.method = method;
  request.url = url;
  request.body = body;
  // Without a body the content type stays at WebRequest's default, so the bodiless requests do not
  // claim to carry JSON.
  if (!body.empty()) request.contentType = "application/json";
  return request;
}

TEST(CurlTransportTest, SendsMethodHeadersAndBodyAndCompletesOnALaterFrame) {
  LoopbackPeer peer(EchoRoutes);
  Engine::Runtime runtime;
  // Install also makes the transport the one Http::Send uses; most tests here construct a
  // CurlTransport and call it directly instead. The returned pointer is kept to watch the transfer
  // count.
  auto transport = CurlTransport::Install();
  WebRequest request = Request("POST", peer.Url("/echo"), R"({"a":"b"})");
  request.SetHeader("Authorization", "Bearer anonymous");
  request.SetHeader("Cookie", "SESSvantor=abc");
  auto task = Engine::Http::Send(request);
  // The task must still be open when Send returns; it completes only while the Runtime runs its
  // frames. The transfer count goes from 1 to 0 over the same span.
  EXPECT_FALSE(task.IsCompleted());
  EXPECT_EQ(transport->ActiveTransfers(), 1);
  WebResponse response = runtime.RunUntilComplete(task);
  EXPECT_EQ(response.status, 201);
  EXPECT_TRUE(response.IsSuccess());
  EXPECT_EQ(response.body, "POST\nBearer anonymous\napplication/json\nSESSvantor=abc\n{\"a\":\"b\"}");
  // The server sent X-Answer, so this lookup also shows that header names match regardless of
  // case.
  EXPECT_EQ(response.Header("x-answer"), "yes");
  EXPECT_TRUE(response.error.empty());
  EXPECT_EQ(transport->ActiveTransfers(), 0);

  // A POST without a body still goes out as a POST (the silent login's connect request).
  WebResponse empty = runtime.RunUntilComplete(Engine::Http::Send(Request("POST", peer.Url("/echo"))));
  EXPECT_EQ(empty.body.substr(0, 5), "POST\n");
  // The installed transport is shared by all callers of Http::Send, so it is removed before the
  // next test runs.
  Engine::Http::SetTransport(nullptr);
}

TEST(CurlTransportTest, ErrorStatusesKeepTheirBodyAndNameTheStatusLine) {
  LoopbackPeer peer(EchoRoutes);
  Engine::Runtime runtime;
  CurlTransport transport;
  WebResponse response = runtime.RunUntilComplete(transport.Send(Request("GET", peer.Url("/missing"))));
  EXPECT_EQ(response.status, 404);
  EXPECT_FALSE(response.IsSuccess());
  EXPECT_EQ(response.body, "{\"message\":\"nothing here\"}");
  // For an HTTP error the error text is the status line as received, with protocol version and
  // reason phrase, while the body stays available beside it.
  EXPECT_EQ(response.error, "HTTP/1.1 404 Not Found");
}

TEST(CurlTransportTest, NoAnswerIsStatusZeroWithTheReason) {
  int closedPort;
  {
    LoopbackPeer peer(EchoRoutes);
    // The port outlives the peer on purpose: the peer's destructor stops the server at the end of
    // this block, which leaves a port number that nobody listens on.
    closedPort = peer.Port();
  }
  Engine::Runtime runtime;
  CurlTransport transport;
  // The requests fail at different stages: on connecting, on a scheme that is not HTTP, and on a
  // URL whose port is not a number. The caller sees the same shape each time: status 0, a reason
  // and no body.
  struct Case {
    const char* what;
    std::string url;
  } cases[] = {
      {"refused", "http://127.0.0.1:" + std::to_string(closedPort) + "/echo"},
      {"not http", "file:///etc/passwd"},
      {"malformed", "http://127.0.0.1:notaport/"},
  };
  for (const auto& c : cases) {
    WebResponse response = runtime.RunUntilComplete(transport.Send(Request("GET", c.url)));
    EXPECT_EQ(response.status, 0) << c.what;
    EXPECT_TRUE(response.IsNetworkError()) << c.what;
    EXPECT_FALSE(response.error.empty()) << c.what;
    EXPECT_TRUE(response.body.empty()) << c.what;
  }
  WebRequest injected = Request("GET", "http://127.0.0.1:1/");
  // Sent as it stands, the CR LF would end the X-Evil line and start a second Host line, so the
  // transport has to refuse the value.
  injected.SetHeader("X-Evil", "a\r\nHost: elsewhere");
  WebResponse refused = runtime.RunUntilComplete(transport.Send(injected));
  EXPECT_EQ(refused.status, 0);
  // A failed connection to port 1 would give status 0 as well; only the word "header" in the
  // reason shows that the value was what stopped the request.
  EXPECT_NE(refused.error.find("header"), std::string::npos) << refused.error;
}

TEST(CurlTransportTest, FollowsRedirectsOnlyToHttp) {
  LoopbackPeer peer(EchoRoutes);
  Engine::Runtime runtime;
  CurlTransport transport;
  WebResponse followed = runtime.RunUntilComplete(transport.Send(Request("GET", peer.Url("/redirect"))));
  // 201 is the echo's own status, so the caller sees the end of the redirect and not the 302 on
  // the way.
  EXPECT_EQ(followed.status, 201);
  EXPECT_EQ(followed.body.substr(0, 4), "GET\n");
  WebResponse toFile = runtime.RunUntilComplete(transport.Send(Request("GET", peer.Url("/to-file"))));
  EXPECT_NE(toFile.status, 200);
  // A password file starts with a "root:" entry on common Unix systems, so its absence shows that
  // the local file was not read into the body.
  EXPECT_EQ(toFile.body.find("root:"), std::string::npos);
}

// A redirect to another origin is followed only without a body or credentials, and never from https
// to http; a refused redirect is a failed request with the redirect's status, and nothing reaches the
// other origin.
TEST(CurlTransportTest, RedirectsNeverCarryABodyOrCredentialsElsewhereNorLeaveHttps) {
  // Atomic because the other peer's server threads count while the test thread reads.
  std::atomic<int> otherHits = 0;
  LoopbackPeer other([&](httplib::Server& s) {
    EchoRoutes(s);
    // This handler runs before a route is chosen, so requests to unknown paths count too.
    // Unhandled then lets the normal routing answer.
    s.set_pre_routing_handler([&](const httplib::Request&, httplib::Response&) {
      ++otherHits;
      return httplib::Server::HandlerResponse::Unhandled;
    });
  });
  const std::string elsewhere = other.Url("/echo");
  auto redirects = [&](httplib::Server& s) {
    EchoRoutes(s);
    // After a POST, 302 and 303 lead to a GET without the body, while 307 and 308 repeat the
    // method and the body. That is why a 303 may leave the origin after a POST with a body and a
    // 307 may not.
    for (int status : {302, 303, 307, 308}) {
      // The handlers live on in the server after this loop and this lambda have ended, so they
      // copy the status and the target instead of referring to them.
      auto away = [=](const httplib::Request&, httplib::Response& r) { r.set_redirect(elsewhere, status); };
      auto home = [=](const httplib::Request&, httplib::Response& r) { r.set_redirect("/echo", status); };
      s.Get("/away/" + std::to_string(status), away);
      s.Post("/away/" + std::to_string(status), away);
      s.Get("/home/" + std::to_string(status), home);
      s.Post("/home/" + std::to_string(status), home);
    }
  };
  LoopbackPeer peer(redirects);
  LoopbackPeer secure(redirects, true);

  struct Case {
    const char* what;
    std::string method, url, body, authorization;
    int status;             // what the caller sees
    std::string echoed;     // the start of the echo when followed
    // A running total over the table, not a count per row, so the order of the rows matters. The
    // refused rows come first and keep it at 0, the two that are followed elsewhere raise it to 1
    // and 2, and the same-origin rows leave it at 2. A new row in between shifts the numbers after
    // it.
    int otherHitsAfter;     // requests the other origin has seen by then
  } cases[] = {
      {"307 with a login body to another origin", "POST", peer.Url("/away/307"), "password=secret", "", 307, "", 0},
      {"308 with a body to another origin", "POST", peer.Url("/away/308"), "{}", "", 308, "", 0},
      {"302 with credentials to another origin", "GET", peer.Url("/away/302"), "", "Bearer S", 302, "", 0},
      {"303 after a POST with credentials", "POST", peer.Url("/away/303"), "{}", "Bearer S", 303, "", 0},
      {"https to http, even without anything to carry", "GET", secure.Url("/away/302"), "", "", 302, "", 0},
      {"302 without a body or credentials", "GET", peer.Url("/away/302"), "", "", 201, "GET\n\n", 1},
      {"303 after a POST turns into a GET", "POST", peer.Url("/away/303"), "{}", "", 201, "GET\n\n", 2},
      {"307 on the same origin keeps the body", "POST", peer.Url("/home/307"), "{\"a\":1}", "Bearer S", 201,
       "POST\nBearer S\napplication/json\n\n{\"a\":1}", 2},
      {"308 on the same https origin", "GET", secure.Url("/home/308"), "", "Bearer S", 201, "GET\nBearer S", 2},
  };
  Engine::Runtime runtime;
  CurlTransport::Options options;
  // Without this certificate the https rows would end with status 0 in the handshake and never get
  // as far as a redirect.
  options.caBundle = secure.CertificateFile().string();
  CurlTransport transport(options);
  for (const auto& c : cases) {
    WebRequest request = Request(c.method, c.url, c.body);
    if (!c.authorization.empty()) request.SetHeader("Authorization", c.authorization);
    WebResponse response = runtime.RunUntilComplete(transport.Send(request));
    EXPECT_EQ(response.status, c.status) << c.what << ": " << response.error;
    // An empty echo marks a refused redirect: the caller gets the 3xx status as a failure, with an
    // error that speaks of the redirect.
    if (c.echoed.empty()) {
      EXPECT_FALSE(response.IsSuccess()) << c.what;
      EXPECT_NE(response.error.find("redirect"), std::string::npos) << c.what << ": " << response.error;
    } else {
      // Only the start is compared. "GET\n\n" already proves that the method is GET and the
      // Authorization line is empty.
      EXPECT_EQ(response.body.substr(0, c.echoed.size()), c.echoed) << c.what;
    }
    EXPECT_EQ(otherHits.load(), c.otherHitsAfter) << c.what;
  }
}

TEST(CurlTransportTest, DownloadsBytesUnchanged) {
  LoopbackPeer peer(EchoRoutes);
  Engine::Runtime runtime;
  auto transport = CurlTransport::Install();
  WebResponse response = runtime.RunUntilComplete(Engine::Http::Download(peer.Url("/bytes")));
  ASSERT_EQ(response.status, 200);
  ASSERT_EQ(response.body.size(), 256u * 64u);
  // char may be signed, in which case byte 0xff would read as -1 and never equal 255; the cast
  // compares it as 255. The size is asserted first, since a shortened body would otherwise pass
  // this loop.
  for (size_t i = 0; i < response.body.size(); ++i) ASSERT_EQ(static_cast<unsigned char>(response.body[i]), i & 0xff);
  Engine::Http::SetTransport(nullptr);
}

TEST(CurlTransportTest, CookiesAreKeptOnlyWhenAskedAndClearedOnRequest) {
  LoopbackPeer peer(EchoRoutes);
  Engine::Runtime runtime;
  // Makes the server set a cookie, then asks for the echo over the same transport and returns the
  // start of its Cookie line.
  auto cookieOf = [&](CurlTransport& transport) {
    runtime.RunUntilComplete(transport.Send(Request("GET", peer.Url("/set-cookie"))));
    std::string body = runtime.RunUntilComplete(transport.Send(Request("GET", peer.Url("/echo")))).body;
    // Skips three newlines, those after method, Authorization and Content-Type, and takes up to 10
    // characters, the length of "jar=cookie". With no headers the echo is "GET\n\n\n\n", of which
    // just the last "\n" remains, and that is what the transport without a cookie store must give.
    return body.substr(body.find('\n', body.find('\n', body.find('\n') + 1) + 1) + 1).substr(0, 10);
  };
  CurlTransport plain;
  EXPECT_EQ(cookieOf(plain), "\n");
  CurlTransport::Options options;
  options.keepCookies = true;
  CurlTransport keeping(options);
  EXPECT_EQ(cookieOf(keeping), "jar=cookie");
  keeping.ClearCookieCache();
  std::string body = runtime.RunUntilComplete(keeping.Send(Request("GET", peer.Url("/echo")))).body;
  EXPECT_EQ(body.find("jar=cookie"), std::string::npos);
}

TEST(CurlTransportTest, HttpsCertificatesAreVerified) {
  LoopbackPeer peer([](httplib::Server& s) { s.Get("/hello", [](const httplib::Request&, httplib::Response& r) {
                      r.set_content("hello", "text/plain");
                    }); },
                    true);
  Engine::Runtime runtime;
  // With default options the peer's self-signed certificate has no trusted issuer, so the
  // handshake fails before a request is sent: status 0 and no body.
  CurlTransport untrusting;
  WebResponse refused = runtime.RunUntilComplete(untrusting.Send(Request("GET", peer.Url("/hello"))));
  EXPECT_EQ(refused.status, 0);
  EXPECT_FALSE(refused.error.empty());
  EXPECT_TRUE(refused.body.empty());

  CurlTransport::Options options;
  // The certificate is its own issuer, so naming it as the CA bundle is enough for the same peer
  // to be accepted.
  options.caBundle = peer.CertificateFile().string();
  CurlTransport trusting(options);
  WebResponse accepted = runtime.RunUntilComplete(trusting.Send(Request("GET", peer.Url("/hello"))));
  EXPECT_EQ(accepted.status, 200) << accepted.error;
  EXPECT_EQ(accepted.body, "hello");
}

TEST(CurlTransportTest, APeerThatNeverAnswersTimesOut) {
  // A socket that listens but never accepts: the connection is made, no answer ever comes.
  int listener = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ASSERT_EQ(listen(listener, 4), 0);
  socklen_t length = sizeof address;
  // The address was bound with port 0, which lets the system pick a free port; this call reads the
  // chosen one back for the URL.
  getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
  Engine::Runtime runtime;
  CurlTransport::Options options;
  options.timeoutSeconds = 1;
  CurlTransport transport(options);
  std::string url = "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/";
  WebResponse response = runtime.RunUntilComplete(transport.Send(Request("GET", url)), 600);
  // Closed only after the response is in, because closing earlier could end the connection and
  // hide the timeout behind another error.
  close(listener);
  EXPECT_EQ(response.status, 0);
  // The first letter is left out so that both "Timed out" and "timed out" match.
  EXPECT_NE(response.error.find("imed out"), std::string::npos) << response.error;
}

TEST(CurlTransportTest, ManyTransfersAtOnceEachGetTheirOwnAnswer) {
  LoopbackPeer peer(EchoRoutes);
  Engine::Runtime runtime;
  CurlTransport transport;
  std::vector<Engine::Task<WebResponse>> tasks;
  // Each body is the request's own index, which later tells whether an answer ended up with the
  // wrong task.
  for (int i = 0; i < 24; ++i) tasks.push_back(transport.Send(Request("POST", peer.Url("/echo"), std::to_string(i))));
  // Frames run until the last task is done, since the transfers may finish in any order and
  // Result() is read below for each of them.
  EXPECT_TRUE(runtime.RunUntil([&] {
    for (auto& t : tasks)
      if (!t.IsCompleted()) return false;
    return true;
  }));
  for (int i = 0; i < 24; ++i) {
    const std::string& body = tasks[i].Result().body;
    // The body follows the last newline of the echo and holds only digits here, so request 7 must
    // get "7" back.
    EXPECT_EQ(body.substr(body.rfind('\n') + 1), std::to_string(i));
  }
}

TEST(CurlTransportTest, OneTransportServesRuntimesThatComeAndGo) {
  LoopbackPeer peer(EchoRoutes);
  // Declared outside the loop so that it outlives each Runtime: the one of a round is destroyed
  // before the next round makes its own, and the transport has to work with the new one.
  CurlTransport transport;
  for (int round = 0; round < 3; ++round) {
    Engine::Runtime runtime;
    WebResponse response = runtime.RunUntilComplete(transport.Send(Request("GET", peer.Url("/echo"))));
    EXPECT_EQ(response.status, 201) << "round " << round;
  }
  // By now the last Runtime is gone. Send throws at the call itself instead of returning a task
  // that could never complete.
  EXPECT_THROW(transport.Send(Request("GET", peer.Url("/echo"))), std::logic_error);  // no Runtime at all
}

}  // namespace
