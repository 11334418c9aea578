#include "http_server.h"

#include <boost/asio.hpp>
#include <boost/asio/thread_pool.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

#include <algorithm>
#include <array>
#include <atomic>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "body_decoding.h"
#include "connection_limits.h"
#include "limited_log.h"
#include "request_util.h"

namespace VantorServices {
namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;

namespace {

std::string_view View(beast::string_view text) { return {text.data(), text.size()}; }

bool MayHaveBody(http::verb method) {
  return method == http::verb::post || method == http::verb::put || method == http::verb::patch;
}

// The request's target split into a percent-decoded path and query.
void SplitTarget(std::string_view target, Request& request) {
  // Split before decoding, so an encoded "?" stays in the path: "/a%3Fb?x=1" splits into "/a%3Fb"
  // and "x=1". Without a "?" substr takes the whole target.
  size_t question = target.find('?');
  request.path = PercentDecode(target.substr(0, question), false);
  if (question != std::string_view::npos) request.query = ParseUrlEncoded(target.substr(question + 1));
}

// The client's address: the peer's, or for a trusted proxy the last address it forwarded.
std::string ClientAddress(const std::string& peer, const std::vector<std::string>& trustedProxies,
                          std::string_view forwardedFor) {
  if (forwardedFor.empty() || std::find(trustedProxies.begin(), trustedProxies.end(), peer) == trustedProxies.end())
    return peer;
  size_t comma = forwardedFor.rfind(',');
  std::string last(forwardedFor.substr(comma == std::string_view::npos ? 0 : comma + 1));
  last.erase(0, last.find_first_not_of(' '));
  last.erase(last.find_last_not_of(' ') + 1);
  beast::error_code invalid;
  auto address = asio::ip::make_address(last, invalid);
  return invalid ? peer : address.to_string();
}

// What every connection shares: the routes, the limits and the bounds kept across connections.
struct ServerContext {
  ServerContext(const Router& r, ServerLimits l, HttpServer::Logger g)
      : router(r),
        limits(std::move(l)),
        logger(std::move(g)),
        counter(limits.maxConnectionsPerAddress, limits.maxConnections, limits.trustedProxies),
        bodies(limits.maxPendingBodyBytes) {}
  const Router& router;
  const ServerLimits limits;
  const HttpServer::Logger logger;
  ConnectionCounter counter;
  BodyBudget bodies;
  std::atomic<size_t> queuedPasswordChecks{0};
  std::atomic<uint64_t> nextSessionId{0};
  asio::thread_pool* passwordPool = nullptr;
};

class Session : public std::enable_shared_from_this<Session> {
 public:
  Session(tcp::socket socket, std::string address, ServerContext& context)
      : stream_(std::move(socket)),
        bodyTimer_(stream_.get_executor()),
        address_(std::move(address)),
        id_(++context.nextSessionId),
        context_(context),
        limits_(context.limits) {}
  ~Session() {
    ReleaseBody();
    context_.counter.MarkBusy(address_, id_);
    context_.counter.Remove(address_);
  }

  void Start() { ReadHeader(limits_.headerDeadline); }

 private:
  void ReadHeader(std::chrono::milliseconds deadline) {
    parser_.emplace();
    parser_->header_limit(static_cast<std::uint32_t>(limits_.maxHeaderBytes));
    parser_->body_limit(limits_.maxBodyBytes);
    stream_.expires_after(deadline);
    // While it waits, a newer connection from the same address at its cap may close this one.
    context_.counter.MarkWaiting(address_, id_, [weak = weak_from_this()] {
      if (auto self = weak.lock()) asio::post(self->stream_.get_executor(), [self] { self->Close(); });
    });
    http::async_read_header(stream_, buffer_, *parser_,
                            [self = shared_from_this()](beast::error_code ec, size_t) { self->OnHeader(ec); });
  }

  void OnHeader(beast::error_code ec) {
    context_.counter.MarkBusy(address_, id_);
    if (ec == http::error::end_of_stream || ec == asio::error::eof || ec == beast::error::timeout ||
        ec == asio::error::connection_reset || ec == asio::error::operation_aborted)
      return Close();
    if (ec == http::error::body_limit) return Refuse(413, "The request body is too large.");
    if (ec == http::error::header_limit) return Refuse(431, "The request headers are too large.");
    if (ec == http::error::bad_content_length) return Refuse(400, "The Content-Length header is not a length.");
    if (ec) return Refuse(400, "The request is malformed.");
    auto& header = parser_->get();
    if (MayHaveBody(header.method()) && !parser_->content_length() && !parser_->chunked())
      return Refuse(411, "A Content-Length header is required.");
    // The declared length is held at once (the parser sets it aside); a chunked body as it grows.
    if (!ReserveBody(parser_->content_length().value_or(0)))
      return Refuse(503, "The server is receiving too many request bodies at once; try again.");
    stream_.expires_never();
    bodyTimer_.expires_after(limits_.bodyDeadline);
    bodyTimer_.async_wait([self = shared_from_this()](beast::error_code timerError) {
      if (timerError) return;
      self->bodyTimedOut_ = true;
      beast::error_code ignored;
      self->stream_.socket().cancel(ignored);
    });
    if (beast::iequals(header[http::field::expect], "100-continue")) {
      // The client waits for this before it sends the body.
      auto proceed = std::make_shared<http::response<http::empty_body>>(http::status::continue_, header.version());
      http::async_write(stream_, *proceed, [self = shared_from_this(), proceed](beast::error_code ec2, size_t) {
        if (ec2) return self->OnBody(ec2);
        self->ReadBody();
      });
      return;
    }
    ReadBody();
  }

  void ReadBody() {
    if (parser_->is_done()) return OnBody({});
    http::async_read_some(stream_, buffer_, *parser_, [self = shared_from_this()](beast::error_code ec, size_t) {
      if (!ec && !self->ReserveBody(self->parser_->get().body().size() + self->buffer_.size()))
        return self->OnBody(asio::error::no_buffer_space);
      if (ec) return self->OnBody(ec);
      self->ReadBody();
    });
  }

  // Holds at least bytes of the shared body budget for this request; false when it is spent.
  bool ReserveBody(size_t bytes) {
    if (bytes <= bodyReserved_) return true;
    if (!context_.bodies.TryReserve(bytes - bodyReserved_)) return false;
    bodyReserved_ = bytes;
    return true;
  }
  void ReleaseBody() {
    context_.bodies.Release(bodyReserved_);
    bodyReserved_ = 0;
  }

  void OnBody(beast::error_code ec) {
    bodyTimer_.cancel();
    if (bodyTimedOut_) return Refuse(408, "The request took too long to arrive.");
    if (ec == asio::error::no_buffer_space)
      return Refuse(503, "The server is receiving too many request bodies at once; try again.");
    if (ec == http::error::body_limit) return Refuse(413, "The request body is too large.");
    if (ec == http::error::end_of_stream || ec == asio::error::eof || ec == asio::error::connection_reset) return Close();
    if (ec) return Refuse(400, "The request is malformed.");
    auto message = parser_->release();
    Request request;
    request.method = std::string(message.method_string());
    SplitTarget(View(message.target()), request);
    for (const auto& field : message) request.headers.emplace_back(std::string(field.name_string()), std::string(field.value()));
    std::string_view forwardedFor;  // the last such header: a proxy may add its own below the client's
    for (auto [field, end] = message.equal_range("X-Forwarded-For"); field != end; ++field) forwardedFor = View(field->value());
    request.remoteAddress = ClientAddress(address_, limits_.trustedProxies, forwardedFor);
    Response response;
    bool keepAlive = message.keep_alive(), headOnly = message.method() == http::verb::head;
    unsigned version = message.version();
    switch (DecodeBody(View(message[http::field::content_encoding]), message.body(), limits_.maxBodyBytes, request.body)) {
      case DecodeResult::Ok: return Handle(std::move(request), keepAlive, version, headOnly);
      case DecodeResult::TooLarge: ReplyMessage(response, 413, "The request body is too large."); break;
      case DecodeResult::Malformed: ReplyMessage(response, 400, "The request body cannot be unpacked."); break;
      case DecodeResult::Unsupported: ReplyMessage(response, 415, "The request body's encoding is not supported."); break;
    }
    Send(std::move(request), std::move(response), keepAlive, version, headOnly);
  }

  // Runs the route on this worker, or a password check on its own pool and the answer back here.
  void Handle(Request request, bool keepAlive, unsigned version, bool headOnly) {
    if (context_.router.LaneOf(request) == Lane::Worker) {
      Response response = Dispatch(request);
      return Send(std::move(request), std::move(response), keepAlive, version, headOnly);
    }
    if (++context_.queuedPasswordChecks > limits_.maxQueuedPasswordChecks) {
      --context_.queuedPasswordChecks;
      Response busy;
      busy.SetHeader("Retry-After", "1");
      ReplyMessage(busy, 503, "The server is checking too many passwords at once; try again.");
      return Send(std::move(request), std::move(busy), keepAlive, version, headOnly);
    }
    asio::post(*context_.passwordPool, [self = shared_from_this(), request = std::move(request), keepAlive, version,
                                        headOnly]() mutable {
      --self->context_.queuedPasswordChecks;
      Response response = self->Dispatch(request);
      asio::post(self->stream_.get_executor(), [self, request = std::move(request), response = std::move(response),
                                                keepAlive, version, headOnly]() mutable {
        self->Send(std::move(request), std::move(response), keepAlive, version, headOnly);
      });
    });
  }

  Response Dispatch(Request& request) const {
    Response response;
    try {
      context_.router.Dispatch(request, response);
    } catch (const std::exception& error) {
      static LimitedLog failedRequests("failed requests", Engine::LogLevel::Error);
      failedRequests.Write("Request " + request.method + " " + Printable(request.path) + " failed: " + error.what());
      response = Response{};
      ReplyMessage(response, 500, "The server failed to handle the request.");
    }
    return response;
  }

  // Answers a request that cannot be read, then closes the connection. What the client is still
  // sending is read and dropped first (up to a bound), so it sees the answer instead of a reset.
  void Refuse(int status, const std::string& message) {
    drainAfterSend_ = true;
    Request request;
    // If the header itself was unreadable, method and path stay empty, and the logger still gets
    // this request.
    if (parser_ && parser_->is_header_done()) {
      request.method = std::string(parser_->get().method_string());
      SplitTarget(View(parser_->get().target()), request);
    }
    Response response;
    ReplyMessage(response, status, message);
    Send(std::move(request), std::move(response), false, 11, false);
  }

  void Send(Request request, Response response, bool keepAlive, unsigned version, bool headOnly) {
    ReleaseBody();
    if (context_.logger) context_.logger(request, response);
    auto answer = std::make_shared<http::response<http::string_body>>(static_cast<http::status>(response.status), version);
    for (auto& [name, value] : response.headers) answer->insert(name, value);
    if (!response.contentType.empty()) answer->set(http::field::content_type, response.contentType);
    answer->body() = headOnly ? std::string() : std::move(response.body);
    answer->keep_alive(keepAlive);
    answer->prepare_payload();
    if (headOnly) answer->content_length(response.body.size());
    stream_.expires_after(limits_.bodyDeadline);
    http::async_write(stream_, *answer, [self = shared_from_this(), answer](beast::error_code ec, size_t) {
      if (!ec && self->drainAfterSend_) return self->Drain(0);
      if (ec || !answer->keep_alive()) return self->Close();
      self->ReadHeader(std::max(self->limits_.keepAliveIdle, std::chrono::milliseconds(1)));
    });
  }

  void Drain(size_t drained) {
    // 64u << 20 is 67108864 bytes. The total is checked before each read, so it can be passed by
    // at most one scratch_ buffer. The deadline set in Send is not renewed and bounds the draining
    // in time.
    constexpr size_t kDrainLimit = 64u << 20;
    if (drained > kDrainLimit) return Close();
    stream_.async_read_some(asio::buffer(scratch_), [self = shared_from_this(), drained](beast::error_code ec, size_t n) {
      if (ec) return self->Close();
      self->Drain(drained + n);
    });
  }

  void Close() {
    bodyTimer_.cancel();
    beast::error_code ignored;
    stream_.socket().shutdown(tcp::socket::shutdown_send, ignored);
    stream_.close();
  }

  beast::tcp_stream stream_;
  asio::steady_timer bodyTimer_;  // the body's deadline: on expiry the read ends and 408 goes out
  bool bodyTimedOut_ = false;
  size_t bodyReserved_ = 0;       // of the shared body budget
  beast::flat_buffer buffer_;
  bool drainAfterSend_ = false;
  std::array<char, 16384> scratch_{};
  std::optional<http::request_parser<http::string_body>> parser_;
  std::string address_;
  uint64_t id_;
  ServerContext& context_;
  const ServerLimits& limits_;
};

}  // namespace

// One event loop per worker thread: a connection lives on one loop, so its steps never hop
// between threads. The acceptor runs on the first loop.
struct HttpServer::Impl {
  Impl(const Router& r, ServerLimits l, Logger g)
      : context(r, std::move(l), std::move(g)),
        passwordPool(static_cast<size_t>(context.limits.hashThreads > 0
                                             ? context.limits.hashThreads
                                             : std::max(1, static_cast<int>(std::thread::hardware_concurrency()) / 2))) {
    context.passwordPool = &passwordPool;
    // Every read and write waits without a thread, so one loop per core is enough.
    int threads = context.limits.threads > 0 ? context.limits.threads
                                             : std::max(2, static_cast<int>(std::thread::hardware_concurrency()));
    for (int i = 1; i < threads; ++i) {
      loops.push_back(std::make_unique<asio::io_context>(1));
      keepRunning.emplace_back(loops.back()->get_executor());
    }
  }

  asio::io_context& NextLoop() {
    size_t index = nextLoop++ % (loops.size() + 1);
    return index == 0 ? io : *loops[index - 1];
  }

  void Accept() {
    acceptor->async_accept(NextLoop(), [this](beast::error_code ec, tcp::socket socket) {
      if (ec == asio::error::operation_aborted || !acceptor->is_open()) return;
      if (!ec) {
        beast::error_code ignored;
        auto endpoint = socket.remote_endpoint(ignored);
        std::string address = ignored ? std::string("?") : endpoint.address().to_string();
        if (context.counter.TryAdd(address)) {
          socket.set_option(tcp::no_delay(true), ignored);  // answers go out at once
          auto loop = socket.get_executor();
          auto session = std::make_shared<Session>(std::move(socket), address, context);
          asio::post(loop, [session] { session->Start(); });
        } else {
          static LimitedLog refusedConnections("refused connections", Engine::LogLevel::Warning);
          refusedConnections.Write("Connection from " + address + " refused: too many open connections");
          socket.close(ignored);
        }
      }
      Accept();
    });
  }

  ServerContext context;  // before the loops and the pool: what their pending work refers to outlives them
  asio::io_context io{1};
  std::optional<tcp::acceptor> acceptor;
  std::vector<std::unique_ptr<asio::io_context>> loops;  // the other workers' loops
  std::vector<asio::executor_work_guard<asio::io_context::executor_type>> keepRunning;
  size_t nextLoop = 0;  // used on the first loop only
  asio::thread_pool passwordPool;
  std::atomic<bool> stopped{false};
};

HttpServer::HttpServer(const Router& router, ServerLimits limits, Logger logger)
    : impl_(std::make_unique<Impl>(router, limits, std::move(logger))) {}

HttpServer::~HttpServer() { Stop(); }

int HttpServer::Listen(const std::string& host, int port, std::string& error) {
  try {
    tcp::endpoint endpoint(asio::ip::make_address(host), static_cast<unsigned short>(port));
    impl_->acceptor.emplace(impl_->io);
    impl_->acceptor->open(endpoint.protocol());
    impl_->acceptor->set_option(asio::socket_base::reuse_address(true));
    impl_->acceptor->bind(endpoint);
    impl_->acceptor->listen(impl_->context.limits.backlog);
    return impl_->acceptor->local_endpoint().port();
  } catch (const std::exception& e) {
    error = e.what();
    impl_->acceptor.reset();
    return -1;
  }
}

void HttpServer::Run() {
  if (!impl_->acceptor) return;
  impl_->Accept();
  std::vector<std::thread> workers;
  for (auto& loop : impl_->loops) workers.emplace_back([&loop] { loop->run(); });
  impl_->io.run();
  for (auto& worker : workers) worker.join();
}

void HttpServer::Stop() {
  if (impl_->stopped.exchange(true)) return;
  asio::post(impl_->io, [this] {
    beast::error_code ignored;
    if (impl_->acceptor) impl_->acceptor->close(ignored);
  });
  impl_->io.stop();
  for (auto& loop : impl_->loops) loop->stop();
}

}  // namespace VantorServices
