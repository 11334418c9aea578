#include "postgres_connection.h"

#include <libpq-fe.h>
#include <poll.h>

#include <charconv>
#include <cstdio>
#include <cstdlib>

namespace VantorServices {
namespace {

constexpr const char* kUniqueViolation = "23505";

// "?" outside quoted text becomes "$N".
std::string NumberedParameters(const std::string& sql) {
  // For example, "a = ? AND b = '?'" becomes "a = $1 AND b = '?'". A doubled quote inside a
  // literal closes and reopens it, so the state stays right.
  std::string out;
  int next = 0;
  char quote = 0;
  for (char c : sql) {
    if (quote) {
      if (c == quote) quote = 0;
      out += c;
    } else if (c == '\'' || c == '"') {
      quote = c;
      out += c;
    } else if (c == '?') {
      out += "$" + std::to_string(++next);
    } else {
      out += c;
    }
  }
  return out;
}

std::string Trimmed(const char* message) {
  std::string text = message ? message : "unknown error";
  while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
  return text;
}

// Takes ownership of the result. The message and the SQLSTATE are read before PQclear, since both
// point into its memory.
[[noreturn]] void Fail(PGresult* result, PGconn* connection, const std::string& what) {
  std::string message = what + ": " + Trimmed(result ? PQresultErrorMessage(result) : PQerrorMessage(connection));
  const char* state = result ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
  bool unique = state && std::string(state) == kUniqueViolation;
  if (result) PQclear(result);
  if (unique) throw UniqueViolation(message);
  throw DatabaseError(message);
}

// Whether the last command failed before any of it reached the server.
bool NeverSent(PGconn* connection) {
  if (PQstatus(connection) == CONNECTION_OK) return false;
  std::string message = PQerrorMessage(connection);
  return message.find("no connection to the server") != std::string::npos ||
         message.find("could not send data to server") != std::string::npos;
}

class PostgresCursor : public Cursor {
 public:
  PostgresCursor(PGconn* connection, std::string sql) : connection_(connection), sql_(NumberedParameters(sql)) {}
  ~PostgresCursor() override { Clear(); }
  void BindInt(int index, int64_t value) override { Set(index, std::to_string(value)); }
  void BindReal(int index, double value) override {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.17g", value);
    Set(index, buffer);
  }
  void BindText(int index, const std::string& value) override { Set(index, value); }
  void BindNull(int index) override { Set(index, std::nullopt); }
  bool Step() override {
    if (!result_) {
      std::vector<const char*> values;
      for (const auto& value : parameters_) values.push_back(value ? value->c_str() : nullptr);
      bool outsideTransaction = PQtransactionStatus(connection_) == PQTRANS_IDLE;
      result_ = PQexecParams(connection_, sql_.c_str(), static_cast<int>(values.size()), nullptr, values.data(),
                             nullptr, nullptr, 0);
      ExecStatusType status = result_ ? PQresultStatus(result_) : PGRES_FATAL_ERROR;
      // A statement on its own that could not even be sent (the link was already gone) is sent
      // once more on a fresh link; one that may have run is never repeated.
      if (status == PGRES_FATAL_ERROR && outsideTransaction && NeverSent(connection_)) {
        PQclear(result_);
        PQreset(connection_);
        result_ = PQexecParams(connection_, sql_.c_str(), static_cast<int>(values.size()), nullptr, values.data(),
                               nullptr, nullptr, 0);
        status = result_ ? PQresultStatus(result_) : PGRES_FATAL_ERROR;
      }
      if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
        PGresult* failed = result_;
        result_ = nullptr;
        Fail(failed, connection_, "A statement failed");
      }
      row_ = -1;
    }
    return ++row_ < PQntuples(result_);
  }
  int Changes() override {
    if (!result_) return 0;
    const char* count = PQcmdTuples(result_);
    return count && *count ? std::atoi(count) : 0;
  }
  void Reset() override {
    Clear();
    parameters_.clear();
  }
  bool IsNull(int column) override { return PQgetisnull(result_, row_, column); }
  int64_t Int(int column) override {
    const char* text = PQgetvalue(result_, row_, column);
    int64_t value = 0;
    std::from_chars(text, text + std::char_traits<char>::length(text), value);
    return value;
  }
  double Real(int column) override { return std::strtod(PQgetvalue(result_, row_, column), nullptr); }
  std::string Text(int column) override {
    return std::string(PQgetvalue(result_, row_, column), static_cast<size_t>(PQgetlength(result_, row_, column)));
  }

 private:
  void Set(int index, std::optional<std::string> value) {
    // Indexes start at 1. Binding only index 3 grows the list to three, and the first two are sent
    // as NULL.
    if (parameters_.size() < static_cast<size_t>(index)) parameters_.resize(static_cast<size_t>(index));
    parameters_[static_cast<size_t>(index) - 1] = std::move(value);
  }
  void Clear() {
    if (result_) PQclear(result_);
    result_ = nullptr;
  }
  PGconn* connection_;
  std::string sql_;
  std::vector<std::optional<std::string>> parameters_;
  PGresult* result_ = nullptr;
  int row_ = -1;
};

class PostgresConnection : public Connection {
 public:
  explicit PostgresConnection(const std::string& uri) : connection_(PQconnectdb(uri.c_str())) {
    if (PQstatus(connection_) != CONNECTION_OK) {
      std::string message = Trimmed(PQerrorMessage(connection_));
      PQfinish(connection_);
      connection_ = nullptr;
      throw DatabaseError("Cannot connect to PostgreSQL: " + message);
    }
    Quiet();
  }
  ~PostgresConnection() override {
    if (connection_) PQfinish(connection_);
  }
  SqlDialect Dialect() const override { return SqlDialect::PostgreSQL; }
  std::unique_ptr<Cursor> Prepare(const std::string& sql) override {
    return std::make_unique<PostgresCursor>(connection_, sql);
  }
  void Execute(const std::string& sql) override {
    PGresult* result = PQexec(connection_, sql.c_str());
    ExecStatusType status = result ? PQresultStatus(result) : PGRES_FATAL_ERROR;
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) Fail(result, connection_, "SQL failed");
    PQclear(result);
  }
  // A server that restarted has already told this idle connection goodbye and closed it: what is
  // waiting on the socket is read first, which marks the connection bad before a request uses it.
  bool Broken() override {
    for (int i = 0; i < 4 && PQstatus(connection_) == CONNECTION_OK; ++i) {
      pollfd waiting{PQsocket(connection_), POLLIN, 0};
      if (poll(&waiting, 1, 0) <= 0) break;
      PQconsumeInput(connection_);
    }
    return PQstatus(connection_) != CONNECTION_OK;
  }
  void Reconnect() override {
    PQreset(connection_);
    if (PQstatus(connection_) != CONNECTION_OK)
      throw DatabaseError("Cannot reconnect to PostgreSQL: " + Trimmed(PQerrorMessage(connection_)));
    Quiet();
  }

 private:
  // Notices (such as "relation already exists, skipping") are not errors; they stay out of the log.
  void Quiet() {
    PQsetNoticeProcessor(connection_, [](void*, const char*) {}, nullptr);
  }
  PGconn* connection_;
};

}  // namespace

std::unique_ptr<Connection> OpenPostgres(const std::string& uri) { return std::make_unique<PostgresConnection>(uri); }

}  // namespace VantorServices
