/*
 * Gives the server tests their server and their way to talk to it. One harness is started per
 * suite and destroyed after its last test, and requests pass through Send, which opens a new
 * client for each call. A request without an answer yields a Reply with status 0. When the storage
 * is unavailable no harness exists, and SetUp skips the test before its body can use services_.
 */
#include "server_test_client.h"

#include <httplib.h>

namespace Vantor::Testing {

std::unique_ptr<ServiceHarness> ServerTest::services_;

// Json() parses without throwing, so a body that is not JSON fails the is_object test and gives
// "".
std::string Reply::Message() const {
  auto json = Json();
  if (json.is_object() && json.contains("message") && json["message"].is_string()) return json["message"];
  return "";
}

// GET sends neither body nor contentType, and a method other than GET or PUT goes out as POST.
Reply Send(int port, const std::string& method, const std::string& path, const std::string& body,
           const std::multimap<std::string, std::string>& headers, const std::string& contentType) {
  httplib::Client client("127.0.0.1", port);
  client.set_connection_timeout(5);
  client.set_read_timeout(30);
  httplib::Headers sent(headers.begin(), headers.end());
  httplib::Result result = method == "GET"   ? client.Get(path, sent)
                           : method == "PUT" ? client.Put(path, sent, body, contentType)
                                             : client.Post(path, sent, body, contentType);
  Reply reply;
  if (!result) return reply;
  reply.status = result->status;
  reply.body = result->body;
  reply.headers.insert(result->headers.begin(), result->headers.end());
  return reply;
}

void ServerTest::SetUpTestSuite() {
  if (!ServiceHarness::StorageUnavailable()) services_ = std::make_unique<ServiceHarness>();
}

void ServerTest::SetUp() {
  if (auto why = ServiceHarness::StorageUnavailable()) GTEST_SKIP() << *why;
}
void ServerTest::TearDownTestSuite() { services_.reset(); }

std::string ServerTest::LoginToken(const std::string& name, const std::string& password) {
  nlohmann::ordered_json body{{"__serializerVersion", 2}, {"username", name}, {"password", password}, {"sessid", nullptr}};
  Reply reply = Post("/services/rest/service_user/login", body.dump());
  // An ASSERT would return without a value, which a function returning a string cannot do; a
  // failed login is recorded and "" is returned.
  EXPECT_EQ(reply.status, 200) << reply.body;
  auto json = reply.Json();
  return json.is_object() && json["sessid"].is_string() ? json["sessid"].get<std::string>() : "";
}

}  // namespace Vantor::Testing
