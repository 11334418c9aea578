// The server's limits under hostile or broken clients: bodies past the limit in every transfer form,
// missing or broken lengths, wrong methods, slow clients and too many connections from one address.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "server_test_client.h"

namespace Vantor::Testing {
namespace {

using Clock = std::chrono::steady_clock;

// One raw TCP connection to the server, optionally from another loopback source address.
class RawConnection {
 public:
  explicit RawConnection(int port, const char* from = "127.0.0.1") {
    fd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in local{};
    local.sin_family = AF_INET;
    inet_pton(AF_INET, from, &local.sin_addr);
    bind(fd_, reinterpret_cast<sockaddr*>(&local), sizeof local);
    sockaddr_in server{};
    server.sin_family = AF_INET;
    server.sin_port = htons(static_cast<uint16_t>(port));
    inet_pton(AF_INET, "127.0.0.1", &server.sin_addr);
    connected_ = connect(fd_, reinterpret_cast<sockaddr*>(&server), sizeof server) == 0;
  }
  ~RawConnection() {
    if (fd_ >= 0) close(fd_);
  }
  bool Connected() const { return connected_; }
  bool Write(const std::string& bytes) {
    return send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(bytes.size());
  }
  // Everything the server sends until it closes the connection, wait runs out, or (when given)
  // the text holds stopAt.
  std::string ReadUntilClosed(std::chrono::milliseconds wait, const char* stopAt = nullptr) {
    std::string text;
    auto deadline = Clock::now() + wait;
    while (Clock::now() < deadline) {
      pollfd ready{fd_, POLLIN, 0};
      auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
      if (poll(&ready, 1, static_cast<int>(std::max<long long>(left, 1))) <= 0) break;
      char buffer[4096];
      ssize_t n = recv(fd_, buffer, sizeof buffer, 0);
      if (n <= 0) {
        closed_ = true;
        break;
      }
      text.append(buffer, static_cast<size_t>(n));
      if (stopAt && text.find(stopAt) != std::string::npos) break;
    }
    return text;
  }
  bool Closed() const { return closed_; }
  bool Answered() const {  // something has arrived (or the server closed), without waiting
    pollfd ready{fd_, POLLIN, 0};
    return poll(&ready, 1, 0) > 0;
  }

 private:
  int fd_ = -1;
  bool connected_ = false;
  bool closed_ = false;
};

// In "HTTP/1.1 413 ..." the status begins at index 9, after the version and a space. Text that is
// too short or does not start with HTTP/ gives 0, which the tests read as no answer.
int StatusOf(const std::string& answer) {
  return answer.size() > 12 && answer.compare(0, 5, "HTTP/") == 0 ? std::stoi(answer.substr(9, 3)) : 0;
}

std::string Gzip(const std::string& text) {
  z_stream stream{};
  // 15 asks for the largest window, and adding 16 makes zlib write a gzip header and trailer
  // instead of its own format.
  deflateInit2(&stream, 9, Z_DEFLATED, 15 + 16, 9, Z_DEFAULT_STRATEGY);
  // deflateBound gives the worst-case size, so the single deflate call with Z_FINISH has room to
  // complete; the string is cut to the bytes written afterwards.
  std::string out(deflateBound(&stream, text.size()) + 64, '\0');
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
  stream.avail_in = static_cast<uInt>(text.size());
  stream.next_out = reinterpret_cast<Bytef*>(out.data());
  stream.avail_out = static_cast<uInt>(out.size());
  deflate(&stream, Z_FINISH);
  out.resize(stream.total_out);
  deflateEnd(&stream);
  return out;
}

// The server with small limits, so each case stays small and quick.
class LimitsTest : public ::testing::Test {
 protected:
  // One harness serves the whole suite. If storage is unavailable services_ stays null, and SetUp
  // skips each test before it could use it.
  static void SetUpTestSuite() {
    if (ServiceHarness::StorageUnavailable()) return;
    services_ = std::make_unique<ServiceHarness>(std::vector<std::string>{
        "--max-body-bytes", "65536", "--header-seconds", "1", "--body-seconds", "1", "--max-connections-per-address", "48"});
  }
  static void TearDownTestSuite() { services_.reset(); }
  void SetUp() override {
    if (auto why = ServiceHarness::StorageUnavailable()) GTEST_SKIP() << *why;
  }
  int Port() const { return services_->Port(); }
  // The result of Write is ignored on purpose-built oversized requests as on others, because a
  // server that refuses early may close before taking the whole body; what counts is the answer. A
  // connection the server keeps open is read for the full wait.
  std::string Exchange(const std::string& request, std::chrono::milliseconds wait = std::chrono::milliseconds(3000)) {
    RawConnection connection(Port());
    EXPECT_TRUE(connection.Connected());
    connection.Write(request);
    return connection.ReadUntilClosed(wait);
  }
  static std::unique_ptr<ServiceHarness> services_;
};
std::unique_ptr<ServiceHarness> LimitsTest::services_;

TEST_F(LimitsTest, BodiesPastTheLimitAre413InEveryTransferForm) {
  std::string big(70000, 'x');
  std::string chunked = "POST /events/clientUserEvents HTTP/1.1\r\nHost: x\r\nAuthorization: Bearer anonymous\r\n"
                        "Transfer-Encoding: chunked\r\nContent-Type: application/json\r\n\r\n";
  // Chunk sizes are hexadecimal, so 400 means 1024 bytes. Seventy chunks make 71680 bytes, past
  // the limit of 65536, and no header announces that total in advance.
  for (int i = 0; i < 70; ++i) chunked += "400\r\n" + std::string(1024, 'x') + "\r\n";
  chunked += "0\r\n\r\n";
  std::string bomb = Gzip("{\"state\":\"" + big + big + "\"}");  // small on the wire, large unpacked
  // Packed, the body is far below the limit, so a 413 can only come from counting the unpacked
  // bytes, 140012 of them.
  ASSERT_LT(bomb.size(), 4096u);
  struct Case {
    const char* what;
    std::string request;
  } cases[] = {
      {"declared length", "POST /state/activityState HTTP/1.1\r\nHost: x\r\nContent-Length: 70000\r\n\r\n" + big},
      {"chunked, no credentials", chunked},
      {"gzip bomb", "POST /state/activityState HTTP/1.1\r\nHost: x\r\nConnection: close\r\nContent-Encoding: gzip\r\nContent-Length: " +
                        std::to_string(bomb.size()) + "\r\n\r\n" + bomb},
  };
  // Two of the requests carry no Authorization header, yet 413 is expected and not 401: the size
  // is judged before the credentials.
  for (const auto& c : cases) EXPECT_EQ(StatusOf(Exchange(c.request)), 413) << c.what;
}

TEST_F(LimitsTest, ACompressedBodyWithinTheLimitIsReadUnpacked) {
  std::string events = R"({"dimensions":{"appName":"a","appVersion":"1","sessionId":"s"},"orderedEvents":[],)"
                       R"("unorderedEvents":[{"clientTimestamp":"2026-12-24T10:00:00.000Z","eventCategory":"c","eventName":"zipped"}]})";
  std::string packed = Gzip(events);
  std::string answer = Exchange("POST /events/clientUserEvents HTTP/1.1\r\nHost: x\r\nAuthorization: Bearer anonymous\r\n"
                                "Connection: close\r\nContent-Type: application/json\r\nContent-Encoding: gzip\r\nContent-Length: " +
                                std::to_string(packed.size()) + "\r\n\r\n" + packed);
  EXPECT_EQ(StatusOf(answer), 200) << answer;
  auto stored = services_->Events();
  ASSERT_FALSE(stored.empty());
  EXPECT_EQ(stored.back().eventName, "zipped");
}

TEST_F(LimitsTest, MissingOrBrokenLengthsAreAnsweredAtOnce) {
  struct Case {
    const char* length;  // nullptr: no header
    int status;
  } cases[] = {{nullptr, 411}, {"-1", 400}, {"1e3", 400}, {"", 400}};
  for (const auto& c : cases) {
    std::string request = "POST /state/activityState HTTP/1.1\r\nHost: x\r\n";
    if (c.length) request += std::string("Content-Length: ") + c.length + "\r\n";
    auto started = Clock::now();
    RawConnection connection(Port());
    connection.Write(request + "\r\n");
    // Stops at the blank line that ends the headers. Otherwise a connection left open would be
    // read for the full 3 seconds and fail the time check below.
    std::string answer = connection.ReadUntilClosed(std::chrono::milliseconds(3000), "\r\n\r\n");
    EXPECT_EQ(StatusOf(answer), c.status) << (c.length ? c.length : "none") << ": " << answer;
    // Well before the body deadline: the server did not wait for a body.
    EXPECT_LT(Clock::now() - started, std::chrono::milliseconds(900)) << (c.length ? c.length : "none");
  }
}

TEST_F(LimitsTest, AKnownPathWithTheWrongMethodIs405WithAllow) {
  Reply get = Send(Port(), "GET", "/state/activityState");
  EXPECT_EQ(get.status, 405);
  EXPECT_EQ(get.headers.find("Allow")->second, "POST");
  Reply put = Send(Port(), "PUT", "/api/players-game-sessions", "x");
  EXPECT_EQ(put.status, 405);
  // A path that knows several methods lists them all in Allow.
  EXPECT_EQ(put.headers.find("Allow")->second, "GET, POST");
  // An unknown path is 404 for any caller, which sets it apart from a known path with the wrong
  // method.
  EXPECT_EQ(Send(Port(), "GET", "/nowhere").status, 404);
}

TEST_F(LimitsTest, SlowClientsAreCutOffAndNeverHoldUpOthers) {
  std::vector<std::unique_ptr<RawConnection>> slow;
  // Forty stays below the 48 connections allowed per address, so the ordinary request below still
  // gets a place if it comes from the same address.
  for (int i = 0; i < 40; ++i) {
    slow.push_back(std::make_unique<RawConnection>(Port()));
    slow.back()->Write("POST /state/activityState HTTP/1.1\r\nHost: x\r\n");  // and then nothing more
  }
  auto started = Clock::now();
  EXPECT_EQ(Send(Port(), "GET", "/polls/pollResults/1").status, 200);
  EXPECT_LT(Clock::now() - started, std::chrono::seconds(1));
  // Each slow one is closed once its header deadline (1 s) has passed.
  for (auto& connection : slow) {
    // The deadlines of all the connections run at the same time, so the first read takes about a
    // second and the later ones find their connection closed or nearly so.
    std::string answer = connection->ReadUntilClosed(std::chrono::milliseconds(4000));
    EXPECT_TRUE(connection->Closed());
  }
}

// Connections of one address that wait for a request (slow or idle) give way to a newer one of that
// address; connections in the middle of a request do not, and the address is refused then.
TEST_F(LimitsTest, OneAddressCannotTakeEveryConnection) {
  ServiceHarness services({"--max-connections-per-address", "8", "--body-seconds", "60"});
  const std::string poll = "GET /polls/pollResults/1 HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n";
  std::vector<std::unique_ptr<RawConnection>> slow;
  auto openSlow = [&] {  // served once (so the server has surely taken it), then a request that never ends
    slow.push_back(std::make_unique<RawConnection>(services.Port(), "127.0.0.9"));
    slow.back()->Write("GET /polls/pollResults/1 HTTP/1.1\r\nHost: x\r\n\r\n");
    ASSERT_EQ(StatusOf(slow.back()->ReadUntilClosed(std::chrono::milliseconds(5000), "]")), 200);
    slow.back()->Write("GET /polls/pollResults/1 HTTP/1.1\r\nHost: x\r\n");
  };
  for (int i = 0; i < 8; ++i) openSlow();
  for (int round = 0; round < 3; ++round) {  // the flood reopens what is closed; others still get in
    RawConnection player(services.Port(), "127.0.0.9");
    player.Write(poll);
    EXPECT_EQ(StatusOf(player.ReadUntilClosed(std::chrono::milliseconds(5000))), 200) << round;
    slow[static_cast<size_t>(round)]->ReadUntilClosed(std::chrono::milliseconds(5000));
    EXPECT_TRUE(slow[static_cast<size_t>(round)]->Closed()) << round;  // the oldest waiting one gave way
    openSlow();
  }

  std::vector<std::unique_ptr<RawConnection>> busy;  // each in the middle of its body
  for (int i = 0; i < 8; ++i) {
    busy.push_back(std::make_unique<RawConnection>(services.Port(), "127.0.0.12"));
    busy.back()->Write("POST /state/activityState HTTP/1.1\r\nHost: x\r\nExpect: 100-continue\r\nContent-Length: 10\r\n\r\n");
    ASSERT_NE(busy.back()->ReadUntilClosed(std::chrono::milliseconds(5000), "\r\n\r\n").find(" 100 "), std::string::npos);
  }
  RawConnection refused(services.Port(), "127.0.0.12");
  refused.Write(poll);
  EXPECT_EQ(StatusOf(refused.ReadUntilClosed(std::chrono::milliseconds(5000))), 0);
  EXPECT_TRUE(refused.Closed());
  RawConnection other(services.Port(), "127.0.0.10");  // another address is served as usual
  other.Write(poll);
  EXPECT_EQ(StatusOf(other.ReadUntilClosed(std::chrono::milliseconds(5000))), 200);
}

// A trusted load balancer carries every client: its connections count towards the total only.
TEST_F(LimitsTest, ATrustedProxyIsNotHeldToTheCapOfOneAddress) {
  ServiceHarness services(
      {"--max-connections-per-address", "4", "--body-seconds", "60", "--trusted-proxy", "127.0.0.13"});
  std::vector<std::unique_ptr<RawConnection>> busy;
  for (int i = 0; i < 6; ++i) {  // each in the middle of its body, so none would give way
    busy.push_back(std::make_unique<RawConnection>(services.Port(), "127.0.0.13"));
    busy.back()->Write("POST /state/activityState HTTP/1.1\r\nHost: x\r\nExpect: 100-continue\r\nContent-Length: 10\r\n\r\n");
    EXPECT_NE(busy.back()->ReadUntilClosed(std::chrono::milliseconds(5000), "\r\n\r\n").find(" 100 "), std::string::npos) << i;
  }
}

TEST_F(LimitsTest, ABodyThatDoesNotArriveInTimeIs408) {
  RawConnection connection(Port());
  connection.Write("POST /state/activityState HTTP/1.1\r\nHost: x\r\nContent-Length: 10\r\n\r\n{\"a\"");
  EXPECT_EQ(StatusOf(connection.ReadUntilClosed(std::chrono::milliseconds(10000), "\r\n\r\n")), 408);
}

// Bodies still arriving hold memory; together they stay under a bound, and past it a request is
// refused at once, declared or chunked, until the others are done.
TEST_F(LimitsTest, AllUnfinishedBodiesTogetherStayUnderABound) {
  ServiceHarness services({"--max-body-bytes", "65536", "--max-pending-body-bytes", "150000", "--body-seconds", "60"});
  auto startBody = [&](size_t length) {
    auto connection = std::make_unique<RawConnection>(services.Port());
    connection->Write("POST /state/activityState HTTP/1.1\r\nHost: x\r\nExpect: 100-continue\r\nContent-Length: " +
                      std::to_string(length) + "\r\n\r\n");
    return connection;
  };
  auto first = startBody(65536), second = startBody(65536);
  for (auto* held : {first.get(), second.get()})  // each answered "100 Continue": its body is being awaited
    ASSERT_NE(held->ReadUntilClosed(std::chrono::milliseconds(5000), "\r\n\r\n").find(" 100 "), std::string::npos);
  EXPECT_EQ(StatusOf(startBody(65536)->ReadUntilClosed(std::chrono::milliseconds(5000), "\r\n\r\n")), 503);

  RawConnection chunked(services.Port());
  chunked.Write("POST /state/activityState HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n\r\n");
  for (int i = 0; i < 24 && !chunked.Answered(); ++i) chunked.Write("400\r\n" + std::string(1024, 'x') + "\r\n");
  EXPECT_EQ(StatusOf(chunked.ReadUntilClosed(std::chrono::milliseconds(5000), "\r\n\r\n")), 503);

  first.reset();  // its memory is given back
  std::unique_ptr<RawConnection> third;
  std::string answer;
  for (int attempt = 0; attempt < 200 && answer.find(" 100 ") == std::string::npos; ++attempt) {
    third = startBody(65536);  // the server notices the closed connection soon, not at once
    answer = third->ReadUntilClosed(std::chrono::milliseconds(5000), "\r\n\r\n");
  }
  EXPECT_NE(answer.find(" 100 "), std::string::npos) << answer;
}

// Password checks run on a pool of their own: while a flood of wrong logins is being checked, a
// logged-in player's save is answered before them.
TEST_F(LimitsTest, AFloodOfLoginsHoldsUpNoSave) {
  ServiceHarness services({"--threads", "2", "--hash-threads", "1"});
  int uid = services.AddUser("saver", "pw");
  Reply login = Send(services.Port(), "POST", "/services/rest/service_user/login", R"({"username":"saver","password":"pw"})");
  std::string token = login.Json()["sessid"];
  std::vector<std::unique_ptr<RawConnection>> flood;
  for (int i = 0; i < 48; ++i) {  // fewer than the failures one address may make with made-up names
    std::string body = R"({"username":"nobody)" + std::to_string(i) + R"(","password":"wrong"})";
    flood.push_back(std::make_unique<RawConnection>(services.Port()));
    flood.back()->Write("POST /services/rest/service_user/login HTTP/1.1\r\nHost: x\r\nContent-Type: application/json\r\n"
                        "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body);
  }
  ASSERT_EQ(StatusOf(flood.front()->ReadUntilClosed(std::chrono::milliseconds(60000), "\r\n\r\n")), 400);
  std::string state = R"({"userId":)" + std::to_string(uid) + R"(,"activityId":30,"stateFormat":3,"serialNumber":1,"state":"{}"})";
  EXPECT_EQ(Send(services.Port(), "POST", "/state/activityState", state, {{"Authorization", "Bearer " + token}}).status, 200);
  size_t waiting = std::count_if(flood.begin() + 1, flood.end(), [](const auto& c) { return !c->Answered(); });
  EXPECT_GE(waiting, 12u);  // before: the save waited for nearly all of them
}

}  // namespace
}  // namespace Vantor::Testing
