#include "http_server.h"

#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

#include <algorithm>
#include <array>
#include <atomic>
#include <map>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "body_decoding.h"
#include "engine/log.h"
#include "request_util.h"

namespace VantorServices {
namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;

namespace {

// Counts open connections per client address and in all; refuses past the caps.
class ConnectionCounter {
 public:
  ConnectionCounter(int perAddress, int total) : perAddress_(perAddress), total_(total) {}
  bool TryAdd(const std::string& address) {
    std::lock_guard lock(mutex_);
    int& count = byAddress_[address];
    if (count >= perAddress_ || open_ >= total_) {
      if (count == 0) byAddress_.erase(address);
      return false;
    }
    ++count;
    ++open_;
    return true;
  }
  void Remove(const std::string& address) {
    std::lock_guard lock(mutex_);
    auto it = byAddress_.find(address);
    if (it == byAddress_.end()) return;
    if (--it->second == 0) byAddress_.erase(it);
    --open_;
  }

 private:
  std::mutex mutex_;
  std::map<std::string, int> byAddress_;
  int open_ = 0;
  int perAddress_;
  int total_;
};

std::string_view View(beast::string_view text) { return {text.data(), text.size()}; }

bool MayHaveBody(http::verb method) {
  return method == http::verb::post || method == http::verb::put || method == http::verb::patch;
}

// The request's target split into a percent-decoded path and query.
void SplitTarget(std::string_view target, Request& request) {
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

class Session : public std::enable_shared_from_this<Session> {
 public:
  Session(tcp::socket socket, std::string address, const Router& router, const ServerLimits& limits,
          const HttpServer::Logger& logger, ConnectionCounter& counter)
      : stream_(std::move(socket)),
        address_(std::move(address)),
        router_(router),
        limits_(limits),
        logger_(logger),
        counter_(counter) {}
  ~Session() { counter_.Remove(address_); }

  void Start() { ReadHeader(limits_.headerDeadline); }

 private:
  void ReadHeader(std::chrono::milliseconds deadline) {
    parser_.emplace();
    parser_->header_limit(static_cast<std::uint32_t>(limits_.maxHeaderBytes));
    parser_->body_limit(limits_.maxBodyBytes);
    stream_.expires_after(deadline);
    http::async_read_header(stream_, buffer_, *parser_,
                            [self = shared_from_this()](beast::error_code ec, size_t) { self->OnHeader(ec); });
  }

  void OnHeader(beast::error_code ec) {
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
    if (beast::iequals(header[http::field::expect], "100-continue")) {
      // The client waits for this before it sends the body.
      auto proceed = std::make_shared<http::response<http::empty_body>>(http::status::continue_, header.version());
      stream_.expires_after(limits_.bodyDeadline);
      http::async_write(stream_, *proceed, [self = shared_from_this(), proceed](beast::error_code ec2, size_t) {
        if (ec2) return self->Close();
        self->ReadBody();
      });
      return;
    }
    ReadBody();
  }

  void ReadBody() {
    stream_.expires_after(limits_.bodyDeadline);
    http::async_read(stream_, buffer_, *parser_,
                     [self = shared_from_this()](beast::error_code ec, size_t) { self->OnBody(ec); });
  }

  void OnBody(beast::error_code ec) {
    if (ec == http::error::body_limit) return Refuse(413, "The request body is too large.");
    if (ec == beast::error::timeout) return Refuse(408, "The request took too long to arrive.");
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
    switch (DecodeBody(View(message[http::field::content_encoding]), message.body(), limits_.maxBodyBytes, request.body)) {
      case DecodeResult::Ok: Handle(request, response); break;
      case DecodeResult::TooLarge: ReplyMessage(response, 413, "The request body is too large."); break;
      case DecodeResult::Malformed: ReplyMessage(response, 400, "The request body cannot be unpacked."); break;
      case DecodeResult::Unsupported: ReplyMessage(response, 415, "The request body's encoding is not supported."); break;
    }
    Send(std::move(request), std::move(response), message.keep_alive(), message.version(),
         message.method() == http::verb::head);
  }

  void Handle(Request& request, Response& response) {
    try {
      router_.Dispatch(request, response);
    } catch (const std::exception& error) {
      Engine::Log::Error("Request " + request.method + " " + Printable(request.path) + " failed: " + error.what());
      response = Response{};
      ReplyMessage(response, 500, "The server failed to handle the request.");
    }
  }

  // Answers a request that cannot be read, then closes the connection. What the client is still
  // sending is read and dropped first (up to a bound), so it sees the answer instead of a reset.
  void Refuse(int status, const std::string& message) {
    drainAfterSend_ = true;
    Request request;
    if (parser_ && parser_->is_header_done()) {
      request.method = std::string(parser_->get().method_string());
      SplitTarget(View(parser_->get().target()), request);
    }
    Response response;
    ReplyMessage(response, status, message);
    Send(std::move(request), std::move(response), false, 11, false);
  }

  void Send(Request request, Response response, bool keepAlive, unsigned version, bool headOnly) {
    if (logger_) logger_(request, response);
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
    constexpr size_t kDrainLimit = 64u << 20;
    if (drained > kDrainLimit) return Close();
    stream_.async_read_some(asio::buffer(scratch_), [self = shared_from_this(), drained](beast::error_code ec, size_t n) {
      if (ec) return self->Close();
      self->Drain(drained + n);
    });
  }

  void Close() {
    beast::error_code ignored;
    stream_.socket().shutdown(tcp::socket::shutdown_send, ignored);
    stream_.close();
  }

  beast::tcp_stream stream_;
  beast::flat_buffer buffer_;
  bool drainAfterSend_ = false;
  std::array<char, 16384> scratch_{};
  std::optional<http::request_parser<http::string_body>> parser_;
  std::string address_;
  const Router& router_;
  const ServerLimits& limits_;
  const HttpServer::Logger& logger_;
  ConnectionCounter& counter_;
};

}  // namespace

struct HttpServer::Impl {
  Impl(const Router& r, ServerLimits l, Logger g)
      : router(r), limits(l), logger(std::move(g)), counter(l.maxConnectionsPerAddress, l.maxConnections) {}

  void Accept() {
    acceptor->async_accept(asio::make_strand(io), [this](beast::error_code ec, tcp::socket socket) {
      if (ec == asio::error::operation_aborted || !acceptor->is_open()) return;
      if (!ec) {
        beast::error_code ignored;
        auto endpoint = socket.remote_endpoint(ignored);
        std::string address = ignored ? std::string("?") : endpoint.address().to_string();
        if (counter.TryAdd(address)) {
          socket.set_option(tcp::no_delay(true), ignored);  // answers go out at once
          std::make_shared<Session>(std::move(socket), address, router, limits, logger, counter)->Start();
        } else {
          Engine::Log::Warning("Connection from " + address + " refused: too many open connections");
          socket.close(ignored);
        }
      }
      Accept();
    });
  }

  const Router& router;
  ServerLimits limits;
  Logger logger;
  ConnectionCounter counter;
  asio::io_context io;
  std::optional<tcp::acceptor> acceptor;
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
    impl_->acceptor->listen(impl_->limits.backlog);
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
  int threads = impl_->limits.threads > 0 ? impl_->limits.threads
                                          : std::max(8, 2 * static_cast<int>(std::thread::hardware_concurrency()));
  std::vector<std::thread> workers;
  for (int i = 1; i < threads; ++i) workers.emplace_back([this] { impl_->io.run(); });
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
}

}  // namespace VantorServices
