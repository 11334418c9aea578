#include "sqlite_connection.h"

#include <sqlite3.h>

#include <unordered_map>

namespace VantorServices {
namespace {

// Must come right after the failing call, as SQLite keeps only the latest error. A repeated
// users.name reports the UNIQUE code, a repeated sessions.token_hash the PRIMARYKEY code; both
// become UniqueViolation.
[[noreturn]] void Fail(sqlite3* db, const std::string& what) {
  std::string message = what + ": " + (db ? sqlite3_errmsg(db) : "out of memory");
  if (db && sqlite3_extended_errcode(db) == SQLITE_CONSTRAINT_UNIQUE) throw UniqueViolation(message);
  if (db && sqlite3_extended_errcode(db) == SQLITE_CONSTRAINT_PRIMARYKEY) throw UniqueViolation(message);
  throw DatabaseError(message);
}

// A prepared statement kept for the connection's lifetime, lent to one cursor at a time.
struct CachedStatement {
  sqlite3_stmt* statement = nullptr;
  bool lent = false;
};

class SqliteCursor : public Cursor {
 public:
  // Borrows the cached statement when it is free; otherwise prepares one of its own.
  SqliteCursor(sqlite3* db, const std::string& sql, CachedStatement& cached) : db_(db) {
    if (cached.statement && !cached.lent) {
      cached_ = &cached;
      cached.lent = true;
      statement_ = cached.statement;
      return;
    }
    if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &statement_, nullptr) != SQLITE_OK)
      Fail(db_, "Preparing a statement failed");
    if (!cached.statement) {
      cached.statement = statement_;
      cached.lent = true;
      cached_ = &cached;
    }
  }
  ~SqliteCursor() override {
    if (!cached_) {
      sqlite3_finalize(statement_);
      return;
    }
    sqlite3_reset(statement_);
    sqlite3_clear_bindings(statement_);
    cached_->lent = false;
  }
  void BindInt(int index, int64_t value) override { Check(sqlite3_bind_int64(statement_, index, value)); }
  void BindReal(int index, double value) override { Check(sqlite3_bind_double(statement_, index, value)); }
  void BindText(int index, const std::string& value) override {
    Check(sqlite3_bind_text64(statement_, index, value.data(), value.size(), SQLITE_TRANSIENT, SQLITE_UTF8));
  }
  void BindNull(int index) override { Check(sqlite3_bind_null(statement_, index)); }
  bool Step() override {
    int rc = sqlite3_step(statement_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    Fail(db_, "A statement failed");
  }
  int Changes() override { return sqlite3_changes(db_); }
  void Reset() override {
    sqlite3_reset(statement_);
    sqlite3_clear_bindings(statement_);
  }
  bool IsNull(int column) override { return sqlite3_column_type(statement_, column) == SQLITE_NULL; }
  int64_t Int(int column) override { return sqlite3_column_int64(statement_, column); }
  double Real(int column) override { return sqlite3_column_double(statement_, column); }
  std::string Text(int column) override {
    const unsigned char* text = sqlite3_column_text(statement_, column);
    return text ? std::string(reinterpret_cast<const char*>(text), sqlite3_column_bytes(statement_, column))
                : std::string();
  }

 private:
  void Check(int rc) {
    if (rc != SQLITE_OK) Fail(db_, "Binding failed");
  }
  sqlite3* db_;
  sqlite3_stmt* statement_ = nullptr;
  CachedStatement* cached_ = nullptr;
};

class SqliteConnection : public Connection {
 public:
  explicit SqliteConnection(const std::filesystem::path& file) {
    int rc = sqlite3_open_v2(file.string().c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
      std::string message = db_ ? sqlite3_errmsg(db_) : "out of memory";
      sqlite3_close(db_);
      db_ = nullptr;
      throw DatabaseError("Cannot open the database " + file.string() + ": " + message);
    }
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, 10000);
    Execute("PRAGMA journal_mode=WAL");
    Execute("PRAGMA foreign_keys=ON");
    Execute("PRAGMA synchronous=FULL");  // a save answered 200 survives a power cut
  }
  ~SqliteConnection() override {
    for (auto& [sql, cached] : statements_) sqlite3_finalize(cached.statement);
    sqlite3_close(db_);
  }
  SqlDialect Dialect() const override { return SqlDialect::SQLite; }
  // Each statement text is prepared once per connection and reused.
  std::unique_ptr<Cursor> Prepare(const std::string& sql) override {
    return std::make_unique<SqliteCursor>(db_, sql, statements_[sql]);
  }
  void Execute(const std::string& sql) override {
    char* error = nullptr;
    if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
      std::string message = error ? error : "unknown error";
      sqlite3_free(error);
      throw DatabaseError("SQL failed: " + message);
    }
  }
  bool Broken() override { return false; }
  void Reconnect() override {}

 private:
  sqlite3* db_ = nullptr;
  std::unordered_map<std::string, CachedStatement> statements_;  // node-based: entries stay put
};

}  // namespace

std::unique_ptr<Connection> OpenSqlite(const std::filesystem::path& file) {
  return std::make_unique<SqliteConnection>(file);
}

}  // namespace VantorServices
