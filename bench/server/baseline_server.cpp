#include "baseline_server.h"

#include <sqlite3.h>

#include <utility>  // before asio, whose headers need std::exchange

#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

#include <cstdio>
#include <functional>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <thread>
#include <vector>

namespace VantorBench {
namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;

class Storage {
 public:
  explicit Storage(const std::string& file) {
    if (sqlite3_open(file.c_str(), &db_) != SQLITE_OK) throw std::runtime_error("cannot open the database");
    for (const char* sql : {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=FULL",
                            "CREATE TABLE IF NOT EXISTS activity_states(uid INTEGER NOT NULL, activity_id INTEGER NOT NULL, "
                            "state_format INTEGER NOT NULL, serial_number INTEGER NOT NULL, updated TEXT NOT NULL, "
                            "state TEXT NOT NULL, PRIMARY KEY(uid, activity_id))"})
      sqlite3_exec(db_, sql, nullptr, nullptr, nullptr);
    sqlite3_prepare_v2(db_,
                       "INSERT INTO activity_states(uid, activity_id, state_format, serial_number, updated, state) "
                       "VALUES(?, ?, ?, ?, ?, ?) ON CONFLICT(uid, activity_id) DO UPDATE SET "
                       "state_format = excluded.state_format, serial_number = excluded.serial_number, "
                       "updated = excluded.updated, state = excluded.state "
                       "WHERE activity_states.serial_number < excluded.serial_number",
                       -1, &upsert_, nullptr);
  }
  bool Save(int64_t uid, int64_t activity, int64_t format, int64_t serial, const std::string& state) {
    std::lock_guard lock(mutex_);
    sqlite3_bind_int64(upsert_, 1, uid);
    sqlite3_bind_int64(upsert_, 2, activity);
    sqlite3_bind_int64(upsert_, 3, format);
    sqlite3_bind_int64(upsert_, 4, serial);
    sqlite3_bind_text(upsert_, 5, "2027-01-01T00:00:00.000Z", -1, SQLITE_STATIC);
    sqlite3_bind_text(upsert_, 6, state.data(), static_cast<int>(state.size()), SQLITE_TRANSIENT);
    bool stored = sqlite3_step(upsert_) == SQLITE_DONE && sqlite3_changes(db_) == 1;
    sqlite3_reset(upsert_);
    return stored;
  }

 private:
  std::mutex mutex_;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
};

class Connection : public std::enable_shared_from_this<Connection> {
 public:
  Connection(tcp::socket socket, Storage& storage) : stream_(std::move(socket)), storage_(storage) {}
  void Read() {
    request_ = {};
    http::async_read(stream_, buffer_, request_, [self = shared_from_this()](beast::error_code ec, size_t) {
      if (ec) return;
      self->Answer();
    });
  }

 private:
  void Answer() {
    auto answer = std::make_shared<http::response<http::string_body>>(http::status::ok, request_.version());
    auto body = nlohmann::json::parse(request_.body(), nullptr, false);
    bool stored = body.is_object() && storage_.Save(body.value("userId", 0), body.value("activityId", 0),
                                                    body.value("stateFormat", 0), body.value("serialNumber", 0),
                                                    body.value("state", std::string()));
    answer->result(stored ? http::status::ok : http::status::conflict);
    answer->set(http::field::content_type, "application/json");
    answer->body() = stored ? R"({"message":"Saved."})" : R"({"message":"Conflict."})";
    answer->keep_alive(request_.keep_alive());
    answer->prepare_payload();
    http::async_write(stream_, *answer, [self = shared_from_this(), answer](beast::error_code ec, size_t) {
      if (!ec && answer->keep_alive()) self->Read();
    });
  }
  beast::tcp_stream stream_;
  beast::flat_buffer buffer_;
  http::request<http::string_body> request_;
  Storage& storage_;
};

}  // namespace

void RunBaselineServer(int port, const std::string& database, int threads) {
  Storage storage(database);
  asio::io_context io;
  tcp::acceptor acceptor(io, {asio::ip::make_address("127.0.0.1"), static_cast<unsigned short>(port)});
  std::function<void()> accept = [&] {
    acceptor.async_accept(asio::make_strand(io), [&](beast::error_code ec, tcp::socket socket) {
      if (!ec) {
        socket.set_option(tcp::no_delay(true));
        std::make_shared<Connection>(std::move(socket), storage)->Read();
      }
      accept();
    });
  };
  accept();
  std::printf("listening %d\n", acceptor.local_endpoint().port());
  std::fflush(stdout);
  std::vector<std::thread> workers;
  for (int i = 1; i < threads; ++i) workers.emplace_back([&] { io.run(); });
  io.run();
}

}  // namespace VantorBench
