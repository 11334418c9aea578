// The interview engine's database: objects addressed by integer ids, and references to them.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace Halden::Data {

class Interview;

// Base of every database object; ids are unique among objects of one concrete type.
class DatabaseObject {
 public:
  virtual ~DatabaseObject() = default;
  int Id = -1;
};

// Holds the objects of mixed types (in authored order) and the interview graphs they point at.
class Database {
 public:
  std::vector<std::unique_ptr<DatabaseObject>> Objects;  // contexts, characters, stances, tokens…
  std::vector<std::unique_ptr<Interview>> Graphs;        // every interview graph, dynamic ones included

  Database();
  ~Database();
  Database(Database&&) noexcept;
  Database& operator=(Database&&) noexcept;

  // Every object that is a T, in array order.
  template <typename T>
  std::vector<T*> Get() const {
    std::vector<T*> found;
    for (const auto& object : Objects)
      if (auto* typed = dynamic_cast<T*>(object.get())) found.push_back(typed);
    return found;
  }
  // The first object that is a T with that id, or null.
  template <typename T>
  T* Get(int id) const {
    for (const auto& object : Objects)
      if (auto* typed = dynamic_cast<T*>(object.get()); typed && typed->Id == id) return typed;
    return nullptr;
  }
  // The first interview graph with that id, or null.
  Interview* GetInterview(int id) const;
};

// The database of the running game (the interview engine manager's), or null.
const Database* CurrentDatabase();


// A reference to a database object of type T, or none. Saved as {"id": n}, -1 for none. A read id
// is resolved in the running game's database; an id that names nothing there is kept as it was
// read, so writing the record again loses nothing.
template <typename T>
struct DatabaseRef {
  T* Value = nullptr;
  DatabaseRef() = default;
  DatabaseRef(T* value) : Value(value) {}
  bool HasValue() const { return Value != nullptr; }
  int Id() const { return Value ? Value->Id : storedId; }  // the id written to a save
  friend bool operator==(const DatabaseRef& a, const DatabaseRef& b) {
    return a.Value == b.Value && (a.Value || a.storedId == b.storedId);
  }

  template <typename S>
  void Serialize(S& serializer) {
    int id = Id();
    serializer.Field("id", id);
    if (serializer.IsReading()) {
      Value = nullptr;
      storedId = id;
      if (id != -1)
        if (const Database* database = CurrentDatabase()) Value = database->template Get<T>(id);
      if (Value) storedId = -1;
    }
  }

 private:
  int storedId = -1;  // the id read from a save when it named no object here
};

// Engine object types that this game only refers to.
class Stance : public DatabaseObject {
 public:
  std::string Name;  // shown nowhere in this game; kept for authors
};
class TokenCategory : public DatabaseObject {
 public:
  std::string Name;
};
class Token : public DatabaseObject {
 public:
  std::string Name;
  TokenCategory* Category = nullptr;
};

}  // namespace Halden::Data
