// A small SQLite wrapper: one connection, prepared statements with bound parameters only.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>

namespace VantorServices {

// A database error, with SQLite's message.
struct DatabaseError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class Database;

// One prepared statement; values are only ever bound, never pasted into the SQL text.
class Statement {
 public:
  Statement(Database& db, const char* sql);
  ~Statement();
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  Statement& Bind(int index, int64_t value);  // parameters count from 1
  Statement& Bind(int index, int value) { return Bind(index, static_cast<int64_t>(value)); }
  Statement& Bind(int index, double value);
  Statement& Bind(int index, const std::string& value);
  Statement& Bind(int index, const std::optional<std::string>& value);  // nullopt binds NULL
  Statement& BindNull(int index);
  bool Step();  // true while a row is available; throws DatabaseError on failure
  void Run() { while (Step()) {} }  // runs to completion
  void Reset();                      // ready to run again with new bindings

  bool IsNull(int column) const;
  int64_t Int(int column) const;  // columns count from 0
  double Real(int column) const;
  std::string Text(int column) const;                  // "" for NULL
  std::optional<std::string> OptionalText(int column) const;  // nullopt for NULL

 private:
  sqlite3* db_;
  sqlite3_stmt* statement_ = nullptr;
};

class Database {
 public:
  explicit Database(const std::filesystem::path& file);  // opens or creates it, and its tables
  ~Database();
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;

  sqlite3* Handle() { return db_; }
  std::mutex& Mutex() { return mutex_; }  // held around every use from the server's threads
  void Execute(const char* sql);          // runs SQL text without parameters (schema, transactions)
  int64_t LastInsertId();
  int Changes();

 private:
  void AddSessionTimes();
  sqlite3* db_ = nullptr;
  std::mutex mutex_;
};

// Runs a transaction: commits when Commit() was called, otherwise rolls back.
class Transaction {
 public:
  explicit Transaction(Database& db) : db_(db) { db_.Execute("BEGIN IMMEDIATE"); }
  ~Transaction() {
    if (!done_) try {
        db_.Execute("ROLLBACK");
      } catch (...) {
      }
  }
  void Commit() {
    db_.Execute("COMMIT");
    done_ = true;
  }

 private:
  Database& db_;
  bool done_ = false;
};

}  // namespace VantorServices
