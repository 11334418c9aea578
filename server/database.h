// The services' storage connection: SQLite (one file, the default) or PostgreSQL (shared by several
// server instances), behind one interface. Statements take their values only as bound parameters
// ("?" in the SQL text), never pasted into the text.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace VantorServices {

// A database error, with the database's message.
struct DatabaseError : std::runtime_error {
  using std::runtime_error::runtime_error;
};
// A row that would break a UNIQUE or PRIMARY KEY constraint.
struct UniqueViolation : DatabaseError {
  using DatabaseError::DatabaseError;
};

enum class SqlDialect { SQLite, PostgreSQL };

// One statement's run on one connection: bind, step through the rows, read the columns.
class Cursor {
 public:
  virtual ~Cursor() = default;
  virtual void BindInt(int index, int64_t value) = 0;  // parameters count from 1
  virtual void BindReal(int index, double value) = 0;
  virtual void BindText(int index, const std::string& value) = 0;
  virtual void BindNull(int index) = 0;
  virtual bool Step() = 0;  // true while a row is available; throws DatabaseError on failure
  virtual int Changes() = 0;  // rows the finished statement changed
  virtual void Reset() = 0;   // ready to run again with new bindings
  virtual bool IsNull(int column) = 0;  // columns count from 0
  virtual int64_t Int(int column) = 0;
  virtual double Real(int column) = 0;
  virtual std::string Text(int column) = 0;
};

// One connection, used by one thread at a time.
class Connection {
 public:
  virtual ~Connection() = default;
  virtual SqlDialect Dialect() const = 0;
  virtual std::unique_ptr<Cursor> Prepare(const std::string& sql) = 0;
  virtual void Execute(const std::string& sql) = 0;  // SQL text without parameters
  virtual bool Broken() = 0;                         // the link to the server was lost
  virtual void Reconnect() = 0;                      // throws DatabaseError when it cannot
};

// A pool of connections to one database. SQLite: one connection, taken in turn. PostgreSQL:
// poolSize connections, each re-established when the server was restarted.
class Database {
 public:
  // location: a file path for SQLite, or a "postgresql://" or "postgres://" URI.
  explicit Database(const std::string& location, int poolSize = 8);
  ~Database();
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;

  static bool IsPostgresLocation(const std::string& location);
  SqlDialect Dialect() const { return dialect_; }

  // A connection for the lease's lifetime; waits while every one is in use.
  class Lease {
   public:
    Lease(Database& db, Connection& connection) : db_(&db), connection_(&connection) {}
    Lease(Lease&& other) noexcept : db_(other.db_), connection_(other.connection_) { other.db_ = nullptr; }
    Lease& operator=(Lease&&) = delete;
    ~Lease();
    Connection& operator*() const { return *connection_; }
    Connection* operator->() const { return connection_; }

   private:
    Database* db_;
    Connection* connection_;
  };
  Lease Connect();

  // "ok", or what is wrong with the database (for the health endpoint): it cannot be reached, or
  // it cannot be written (a full disk), "cannot write: ...".
  std::string Health();

 private:
  void Release(Connection* connection);
  SqlDialect dialect_;
  std::vector<std::unique_ptr<Connection>> connections_;
  std::vector<Connection*> idle_;
  std::mutex mutex_;
  std::condition_variable available_;
};

// One prepared statement on a leased connection, with chained binding.
class Statement {
 public:
  Statement(Connection& connection, const std::string& sql) : cursor_(connection.Prepare(sql)) {}
  Statement(const Database::Lease& lease, const std::string& sql) : Statement(*lease, sql) {}

  Statement& Bind(int index, int64_t value) { return cursor_->BindInt(index, value), *this; }
  Statement& Bind(int index, int value) { return Bind(index, static_cast<int64_t>(value)); }
  Statement& Bind(int index, double value) { return cursor_->BindReal(index, value), *this; }
  Statement& Bind(int index, const std::string& value) { return cursor_->BindText(index, value), *this; }
  Statement& Bind(int index, const std::optional<std::string>& value) {
    return value ? Bind(index, *value) : BindNull(index);
  }
  Statement& BindNull(int index) { return cursor_->BindNull(index), *this; }
  bool Step() { return cursor_->Step(); }
  int Run() {  // runs to completion; the rows it changed
    while (Step()) {
    }
    return cursor_->Changes();
  }
  // Runs an "INSERT ... RETURNING id" to completion and gives the id.
  int64_t RunReturningId() {
    if (!Step()) throw DatabaseError("The statement returned no id");
    int64_t id = Int(0);
    while (Step()) {
    }
    return id;
  }
  void Reset() { cursor_->Reset(); }
  bool IsNull(int column) const { return cursor_->IsNull(column); }
  int64_t Int(int column) const { return cursor_->Int(column); }
  double Real(int column) const { return cursor_->Real(column); }
  std::string Text(int column) const { return cursor_->Text(column); }  // "" for NULL
  std::optional<std::string> OptionalText(int column) const {
    if (IsNull(column)) return std::nullopt;
    return Text(column);
  }

 private:
  std::unique_ptr<Cursor> cursor_;
};

// Runs a transaction: commits when Commit() was called, otherwise rolls back.
class Transaction {
 public:
  explicit Transaction(Connection& connection);
  explicit Transaction(const Database::Lease& lease) : Transaction(*lease) {}
  ~Transaction();
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;
  void Commit();

 private:
  Connection& connection_;
  bool done_ = false;
};

}  // namespace VantorServices
