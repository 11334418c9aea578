// The installed transport: sending without one, and the scripted transport tests use.
#include <gtest/gtest.h>

#include "engine/http/http.h"
#include "engine/http/scripted_web_transport.h"
#include "engine/runtime.h"

namespace {

TEST(ScriptedTransportTest, SendingWithoutATransportIsAWiringFault) {
  Engine::Runtime runtime;
  // Clears whatever an earlier test in the same process may have left installed.
  Engine::Http::SetTransport(nullptr);
  Engine::WebRequest request;
  request.url = "http://127.0.0.1:1/";
  // The exception comes from Send itself, unlike a network failure, which arrives as a response
  // with status 0.
  EXPECT_THROW(Engine::Http::Send(request), std::logic_error);
  Engine::Http::ClearCookieCache();  // harmless without a transport
}

TEST(ScriptedTransportTest, AnswersOnALaterFrameAndRecordsEveryRequest) {
  Engine::Runtime runtime;
  auto transport = std::make_shared<Engine::ScriptedWebTransport>([](const Engine::WebRequest& request) {
    Engine::WebResponse response;
    // The handler decides by URL: "/thing" gets 200 and "/missing" gets 404.
    response.status = request.url.ends_with("/missing") ? 404 : 200;
    response.body = request.method + " " + request.body;
    response.headers = {{"Content-Type", "text/plain"}};
    return response;
  });
  Engine::Http::SetTransport(transport);

  Engine::WebRequest post;
  post.method = "POST";
  post.url = "http://127.0.0.1:1/thing";
  post.body = "{}";
  auto task = Engine::Http::Send(post);
  EXPECT_FALSE(task.IsCompleted());  // never within the call, as with a real network
  auto response = runtime.RunUntilComplete(task);
  EXPECT_EQ(response.status, 200);
  EXPECT_EQ(response.body, "POST {}");
  EXPECT_EQ(response.Header("content-type"), "text/plain");
  // An absent header is nullopt, which keeps it apart from a header with an empty value.
  EXPECT_EQ(response.Header("Set-Cookie"), std::nullopt);

  auto missing = runtime.RunUntilComplete(Engine::Http::Download("http://127.0.0.1:1/missing"));
  EXPECT_EQ(missing.status, 404);
  EXPECT_FALSE(missing.IsSuccess());
  ASSERT_EQ(transport->Requests().size(), 2u);
  // Entry 0 is the POST above; entry 1 shows that Download sends a GET.
  EXPECT_EQ(transport->Requests()[1].method, "GET");
  Engine::Http::ClearCookieCache();
  EXPECT_EQ(transport->CookieClears(), 1);

  // With an empty handler the transport plays a dead network: the request still completes, but as
  // a network error with a reason.
  transport->SetHandler({});
  auto offline = runtime.RunUntilComplete(Engine::Http::Send(post));
  EXPECT_TRUE(offline.IsNetworkError());
  EXPECT_FALSE(offline.error.empty());
  Engine::Http::SetTransport(nullptr);
}

}  // namespace
