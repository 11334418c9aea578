// The serializer: turns records into the compact JSON text that every save file and request body
// uses, and reads such text back into records. One `Serialize(Serializer&)` member per record serves
// both directions: it calls `Field(key, member)` for each of its keys, in order.
//
// The JSON form:
//   - compact text; keys in the order the record serializes them;
//   - the outermost object begins with "__serializerVersion" (2; a text without it is version 1);
//   - an object written where a more general type is declared (through a base reference or a
//     std::shared_ptr<Base>) carries "__type", the class name it is registered under, and is
//     created as that class when read; records written as their declared type carry no "__type";
//   - a versioned record (one with a `Version()` member) carries "__version" next; a missing one
//     reads as 1; `ObjectVersion()` tells the record which layout to read or write;
//   - numbers are written from their double value: integers without a fraction, other values in the
//     shortest digits that give the same double back (a float is widened first: 0.8f → 0.800000011920929);
//   - enumerations as their integer value; Engine::Guid as 36-character lower-case text;
//     Engine::DateTime as "yyyy-MM-ddTHH:mm:ss.fffZ" text; strings with the usual JSON escapes;
//   - std::optional and std::shared_ptr that are empty are written as null, or left out when the
//     field is FieldOptions::Optional; an optional field missing on read keeps its value;
//   - a map (OrderedMap, std::map, std::unordered_map, or std::vector<std::pair<K, V>>) is an array of
//     {"key": k, "value": v} objects in map order; any other std::vector is a JSON array.
//   - a null read into a plain std::string, std::vector, map or record gives an empty one; null
//     where a number, boolean, GUID or date-time belongs is a problem;
//   - nested std::shared_ptr records are read into new objects; a repeated map key keeps the last value.
//
// Reading never throws: every problem (missing key, wrong type, number out of range, unknown
// "__type", malformed text, an exception inside a record) is collected with where it happened, the
// read goes on with the next key, the problems are logged at the end and the result reports failure.
// The record keeps whatever was read.
//
// Index: ISerializable, SerializableTypes (the "__type" registry), FieldOptions, SerializerOptions,
// ReadResult, Serializer (Write, Read, Field, ObjectVersion, ...).
#pragma once

#include <any>
#include <cmath>
#include <concepts>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <utility>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/datetime.h"
#include "engine/guid.h"

namespace Tessary {

class Serializer;

// The base of records that can be created by class name when read ("__type"); save states derive
// from it. Plain records need not: any type with a `void Serialize(Serializer&)` member is a record.
class ISerializable {
 public:
  virtual ~ISerializable() = default;
  virtual void Serialize(Serializer& serializer) = 0;  // reads or writes the record's keys
};

// A record whose layout has a version: its `Version()` is written as "__version".
class IVersionedSerializable : public ISerializable {
 public:
  virtual uint16_t Version() const = 0;  // the version written with the record
};

// The classes that "__type" can name. A class registers once, at start-up, in its own source file:
//   TESSARY_REGISTER_SERIALIZABLE(Vantor::RuntimeChallenge, "Vantor.RuntimeChallenge");
class SerializableTypes {
 public:
  using Factory = std::function<std::shared_ptr<ISerializable>()>;
  using InstanceTest = bool (*)(const ISerializable&);  // whether an object is of the class or derived from it

  // Registers T (derived from ISerializable, default-constructible) under name. Registering the same
  // class under the same name again is harmless; a name or class already taken by another is
  // refused with an error log, and false is returned.
  template <typename T>
  static bool Register(const std::string& name) {
    static_assert(std::is_base_of_v<ISerializable, T>, "registered classes derive from ISerializable");
    return Register(
        name, std::type_index(typeid(T)), [] { return std::static_pointer_cast<ISerializable>(std::make_shared<T>()); },
        [](const ISerializable& object) { return dynamic_cast<const T*>(&object) != nullptr; });
  }
  static bool Register(const std::string& name, std::type_index type, Factory factory, InstanceTest isInstance = nullptr);
  // Whether object is of class type or of a class derived from it (for an unregistered type: exactly it).
  static bool IsInstanceOf(const ISerializable& object, std::type_index type);
  static const std::string* NameOf(std::type_index type);           // the registered name, or null
  static std::optional<std::type_index> TypeOf(std::string_view name);  // the registered class, or none
  static std::shared_ptr<ISerializable> Create(std::string_view name);  // a new object, or null when unknown
};

#define TESSARY_SERIALIZABLE_CONCAT_(a, b) a##b
#define TESSARY_SERIALIZABLE_CONCAT(a, b) TESSARY_SERIALIZABLE_CONCAT_(a, b)
// Registers a class for "__type" when the program starts. Put it in the class's own .cpp file.
#define TESSARY_REGISTER_SERIALIZABLE(Type, Name)                                                   \
  [[maybe_unused]] static const bool TESSARY_SERIALIZABLE_CONCAT(tessarySerializableRegistered_, \
                                                                 __LINE__) =                     \
      ::Tessary::SerializableTypes::Register<Type>(Name)

// How a field is treated.
enum class FieldOptions : uint8_t {
  None = 0,
  Optional = 1,  // left out when null on writing; kept as it is when missing on reading
};

// Settings of one write or read.
struct SerializerOptions {
  std::any Context;             // anything the records want to know (e.g. where an event is going)
  bool LogProblems = true;      // log the problems of a read (errors) and an empty text (warning)
  std::string LogContext = "Serializer";  // the context of those log lines
};

// The outcome of a read.
struct ReadResult {
  bool Success = false;             // the whole text was read without a problem
  std::vector<std::string> Errors;  // each problem, with where it happened ("stats.intStats[2].value: …")
  explicit operator bool() const { return Success; }
};

namespace detail {
template <typename T> struct IsOptional : std::false_type {};
template <typename U> struct IsOptional<std::optional<U>> : std::true_type {};
template <typename T> struct IsSharedPtr : std::false_type {};
template <typename U> struct IsSharedPtr<std::shared_ptr<U>> : std::true_type {};
template <typename T> struct IsVector : std::false_type {};
template <typename U, typename A> struct IsVector<std::vector<U, A>> : std::true_type {};
template <typename T> struct IsPairVector : std::false_type {};
template <typename K, typename V, typename A> struct IsPairVector<std::vector<std::pair<K, V>, A>> : std::true_type {};
template <typename T>
concept MapLike = requires(T& m, const typename T::key_type& k, typename T::mapped_type v) {
  typename T::key_type;
  typename T::mapped_type;
  m.insert_or_assign(k, std::move(v));
  m.clear();
};
template <typename T>
concept Record = requires(T& t, Serializer& s) { t.Serialize(s); };
template <typename T>
concept Versioned = requires(const T& t) {
  { t.Version() } -> std::convertible_to<uint16_t>;
};
template <typename T> inline constexpr bool AlwaysFalse = false;
// Values whose partly read content is worth keeping when a read of them fails.
template <typename T>
inline constexpr bool IsCompound = Record<T> || IsVector<T>::value || MapLike<T> || IsSharedPtr<T>::value;
}  // namespace detail

class Serializer {
 public:
  enum class Direction { Write, Read };

  // ---- Whole documents ----

  // The compact JSON text of record, written as its declared type T (so a save state held as a
  // BaseSaveState carries "__type"). Throws std::logic_error when such a class is not registered.
  template <typename T>
  static std::string Write(const T& record, const SerializerOptions& options = {}) {
    static_assert(detail::Record<T>, "Serializer::Write takes a record (a type with Serialize(Serializer&))");
    Serializer s(Direction::Write, options);
    std::string out;
    out.reserve(256);
    s.out_ = &out;
    const std::string* typeName = nullptr;
    if constexpr (std::is_polymorphic_v<T>)
      if (std::type_index(typeid(record)) != std::type_index(typeid(T))) typeName = &RequireTypeName(typeid(record));
    s.WriteRecord(record, typeName);
    return out;
  }
  // The same document as a JSON value, for callers that embed or inspect it.
  template <typename T>
  static nlohmann::ordered_json WriteJson(const T& record, const SerializerOptions& options = {}) {
    return nlohmann::ordered_json::parse(Write(record, options));
  }
  // Reads text into record in place. A "__type" naming another class is a problem (the object
  // cannot change class here); use the std::shared_ptr form for that.
  template <typename T>
  static ReadResult Read(std::string_view text, T& record, const SerializerOptions& options = {}) {
    static_assert(detail::Record<T>, "Serializer::Read takes a record (a type with Serialize(Serializer&))");
    Serializer s(Direction::Read, options);
    return s.RunRead(text, [&](const nlohmann::json& doc) { s.ReadTop(doc, record); });
  }
  // Reads text into the object record points to; when "__type" names another registered class
  // derived from T, a new object of that class is read and record is replaced by it. A null record
  // is given a new T (or the named class) when one can be created.
  template <typename T>
  static ReadResult Read(std::string_view text, std::shared_ptr<T>& record, const SerializerOptions& options = {}) {
    static_assert(detail::Record<T>, "Serializer::Read takes a record (a type with Serialize(Serializer&))");
    Serializer s(Direction::Read, options);
    return s.RunRead(text, [&](const nlohmann::json& doc) { s.ReadTopShared(doc, record); });
  }
  // Compact text of a JSON value by the same rules (invalid UTF-8 in strings becomes U+FFFD).
  static std::string Dump(const nlohmann::ordered_json& json);

  // ---- Inside a record's Serialize ----

  Direction GetDirection() const { return direction_; }
  bool IsReading() const { return direction_ == Direction::Read; }
  bool IsWriting() const { return direction_ == Direction::Write; }
  // The version of the record being read or written: its "__version" when reading (1 when missing),
  // its Version() when writing; 0 for a record without a version.
  uint16_t ObjectVersion() const { return frames_.empty() ? 0 : frames_.back().version; }
  // The "__serializerVersion" of the text being read (2 when writing).
  int SerializerVersion() const { return serializerVersion_; }
  const std::any& Context() const { return options_.Context; }

  // Reads or writes one key of the current record.
  template <typename T>
  void Field(std::string_view key, T& value, FieldOptions options = FieldOptions::None) {
    const bool optional = options == FieldOptions::Optional;
    if (direction_ == Direction::Write) {
      if (optional && IsNullValue(value)) return;
      WriteKey(key);
      WriteValue(value);
      return;
    }
    const nlohmann::json& in = *frames_.back().in;
    auto it = in.find(key);
    if (it == in.end()) {
      if (!optional) AddErrorAt(key, "the key is missing");
      return;
    }
    path_.push_back(PathSegment{key, 0, true});
    ReadValue(*it, value);
    path_.pop_back();
  }
  // Reading: the current record has key.
  bool HasKey(std::string_view key) const;
  // Reading: records a problem of the current record (a value that is well-formed but not allowed).
  void AddError(std::string_view message);
  const std::vector<std::string>& Errors() const { return errors_; }

  // Writing: an object whose members are written after the record's own keys, for records with a
  // free-form part. Reading: the JSON object being read.
  nlohmann::ordered_json& WriteNode();
  const nlohmann::json& ReadNode() const { return *frames_.back().in; }

 private:
  struct Frame {
    const nlohmann::json* in = nullptr;              // reading: the object being read
    uint16_t version = 0;
    bool first = true;                               // writing: no key written yet
    std::unique_ptr<nlohmann::ordered_json> extra;   // writing: members added through WriteNode
  };
  struct PathSegment {
    std::string_view key;
    size_t index;
    bool isKey;
  };

  Serializer(Direction direction, const SerializerOptions& options) : direction_(direction), options_(options) {}

  static const std::string& RequireTypeName(const std::type_info& type);
  static const char* KindName(const nlohmann::json& value);

  ReadResult RunRead(std::string_view text, const std::function<void(const nlohmann::json&)>& read);
  bool ReadDocumentHeader(const nlohmann::json& doc);  // checks the object, reads "__serializerVersion"
  uint16_t ReadObjectVersion(const nlohmann::json& in);
  // The class "__type" names (none when absent); a problem when unreadable or unknown.
  std::optional<std::type_index> ReadTypeName(const nlohmann::json& in, bool& unusable);
  std::string PathText() const;
  void AddErrorAt(std::string_view key, std::string_view message);
  bool TypeError(const char* expected, const nlohmann::json& found);
  bool RangeError(const nlohmann::json& found);

  template <typename T>
  static bool IsNullValue(const T& value) {
    if constexpr (detail::IsOptional<T>::value || detail::IsSharedPtr<T>::value) return !value;
    else return false;
  }

  // ---- writing (straight to text) ----
  void WriteKey(std::string_view key) {
    Frame& frame = frames_.back();
    if (!frame.first) *out_ += ',';
    frame.first = false;
    AppendString(*out_, key);
    *out_ += ':';
  }
  static void AppendString(std::string& out, std::string_view text);  // quoted, escaped, valid UTF-8
  static void AppendNumber(std::string& out, double value);           // integers without a fraction
  void CloseRecord();                                                 // writes WriteNode members, pops

  template <typename T>
  void WriteValue(const T& value) {
    std::string& out = *out_;
    if constexpr (std::is_same_v<T, bool>) {
      out += value ? "true" : "false";
    } else if constexpr (std::is_enum_v<T>) {
      AppendNumber(out, static_cast<double>(static_cast<std::underlying_type_t<T>>(value)));
    } else if constexpr (std::is_arithmetic_v<T>) {
      AppendNumber(out, static_cast<double>(value));
    } else if constexpr (std::is_same_v<T, std::string>) {
      AppendString(out, value);
    } else if constexpr (std::is_same_v<T, Engine::Guid>) {
      out += '"';
      out += value.ToString();
      out += '"';
    } else if constexpr (std::is_same_v<T, Engine::DateTime>) {
      out += '"';
      out += value.ToIsoString();
      out += '"';
    } else if constexpr (detail::IsOptional<T>::value) {
      if (value) WriteValue(*value);
      else out += "null";
    } else if constexpr (detail::IsSharedPtr<T>::value) {
      using U = typename T::element_type;
      if (!value) {
        out += "null";
      } else if constexpr (detail::Record<U>) {
        const std::string* typeName = nullptr;
        if constexpr (std::is_polymorphic_v<U>)
          if (std::type_index(typeid(*value)) != std::type_index(typeid(U))) typeName = &RequireTypeName(typeid(*value));
        WriteRecord(*value, typeName);
      } else {
        WriteValue(*value);
      }
    } else if constexpr (detail::IsPairVector<T>::value || detail::MapLike<T>) {
      out += '[';
      bool first = true;
      for (const auto& [k, v] : value) {
        if (!first) out += ',';
        first = false;
        out += "{\"key\":";
        WriteValue(k);
        out += ",\"value\":";
        WriteValue(v);
        out += '}';
      }
      out += ']';
    } else if constexpr (detail::IsVector<T>::value) {
      out += '[';
      bool first = true;
      for (const auto& element : value) {
        if (!first) out += ',';
        first = false;
        WriteValue(static_cast<const typename T::value_type&>(element));
      }
      out += ']';
    } else if constexpr (detail::Record<T>) {
      WriteRecord(value, nullptr);
    } else {
      static_assert(detail::AlwaysFalse<T>, "this type cannot be serialized");
    }
  }

  template <typename T>
  void WriteRecord(const T& record, const std::string* typeName) {
    const bool outermost = frames_.empty();
    *out_ += '{';
    frames_.push_back(Frame{});
    if (outermost) {
      WriteKey("__serializerVersion");
      AppendNumber(*out_, kSerializerVersion);
    }
    if (typeName) {
      WriteKey("__type");
      AppendString(*out_, *typeName);
    }
    if constexpr (detail::Versioned<T>) {
      const auto version = static_cast<uint16_t>(record.Version());
      frames_.back().version = version;
      WriteKey("__version");
      AppendNumber(*out_, version);
    }
    // Serialize serves both directions, so it is not const; writing leaves the record as it is.
    const_cast<T&>(record).Serialize(*this);
    CloseRecord();
  }

  // ---- reading ----
  template <typename I>
  bool ReadInteger(const nlohmann::json& in, I& out) {
    using Limits = std::numeric_limits<I>;
    if (in.is_number_unsigned()) {
      const uint64_t x = in.get<uint64_t>();
      if (x > static_cast<uint64_t>(Limits::max())) return RangeError(in);
      out = static_cast<I>(x);
      return true;
    }
    if (in.is_number_integer()) {
      const int64_t x = in.get<int64_t>();
      if constexpr (std::is_unsigned_v<I>) {
        if (x < 0 || static_cast<uint64_t>(x) > static_cast<uint64_t>(Limits::max())) return RangeError(in);
      } else {
        if (x < static_cast<int64_t>(Limits::min()) || x > static_cast<int64_t>(Limits::max())) return RangeError(in);
      }
      out = static_cast<I>(x);
      return true;
    }
    if (in.is_number_float()) {
      const double d = in.get<double>();
      if (!std::isfinite(d)) return RangeError(in);
      if (d != std::trunc(d)) return TypeError("an integer", in);
      // Bounds as doubles: min is a power of two (exact); max + 1 is one too.
      const double low = static_cast<double>(Limits::min());
      const double highExclusive = static_cast<double>(Limits::max() / 2 + 1) * 2.0;
      if (d < low || d >= highExclusive) return RangeError(in);
      out = static_cast<I>(d);
      return true;
    }
    return TypeError("a number", in);
  }

  template <typename F>
  bool ReadFloating(const nlohmann::json& in, F& out) {
    if (!in.is_number()) return TypeError("a number", in);
    const double d = in.get<double>();
    if (!std::isfinite(d)) return RangeError(in);
    if constexpr (std::is_same_v<F, float>)
      if (std::fabs(d) > static_cast<double>(std::numeric_limits<float>::max())) return RangeError(in);
    out = static_cast<F>(d);
    return true;
  }

  template <typename T>
  bool ReadValue(const nlohmann::json& in, T& value) {
    if constexpr (std::is_same_v<T, bool>) {
      if (!in.is_boolean()) return TypeError("a boolean", in);
      value = in.get<bool>();
      return true;
    } else if constexpr (std::is_enum_v<T>) {
      std::underlying_type_t<T> raw{};
      if (!ReadInteger(in, raw)) return false;
      value = static_cast<T>(raw);
      return true;
    } else if constexpr (std::is_integral_v<T>) {
      return ReadInteger(in, value);
    } else if constexpr (std::is_floating_point_v<T>) {
      return ReadFloating(in, value);
    } else if constexpr (std::is_same_v<T, std::string>) {
      if (in.is_null()) {  // a null text reads as empty
        value.clear();
        return true;
      }
      if (!in.is_string()) return TypeError("a string", in);
      value = in.get_ref<const std::string&>();
      return true;
    } else if constexpr (std::is_same_v<T, Engine::Guid>) {
      if (!in.is_string()) return TypeError("a GUID text", in);
      auto guid = Engine::Guid::Parse(in.get_ref<const std::string&>());
      if (!guid) return TypeError("a GUID text", in);
      value = *guid;
      return true;
    } else if constexpr (std::is_same_v<T, Engine::DateTime>) {
      if (!in.is_string()) return TypeError("a date-time text", in);
      auto time = Engine::DateTime::ParseIso(in.get_ref<const std::string&>());
      if (!time) return TypeError("a date-time text", in);
      value = *time;
      return true;
    } else if constexpr (detail::IsOptional<T>::value) {
      using U = typename T::value_type;
      if (in.is_null()) {
        value.reset();
        return true;
      }
      U inner = value ? std::move(*value) : U{};
      const bool ok = ReadValue(in, inner);
      if (ok || detail::IsCompound<U> || value) value = std::move(inner);
      return ok;
    } else if constexpr (detail::IsSharedPtr<T>::value) {
      using U = typename T::element_type;
      if (in.is_null()) {
        value.reset();
        return true;
      }
      if constexpr (detail::Record<U>) {
        return ReadFreshRecord(in, value);
      } else {
        auto fresh = std::make_shared<U>();
        const bool ok = ReadValue(in, *fresh);
        if (ok || detail::IsCompound<U>) value = std::move(fresh);
        return ok;
      }
    } else if constexpr (detail::IsPairVector<T>::value || detail::MapLike<T>) {
      return ReadMap(in, value);
    } else if constexpr (detail::IsVector<T>::value) {
      if (in.is_null()) {  // a null array reads as empty
        value.clear();
        return true;
      }
      if (!in.is_array()) return TypeError("an array", in);
      T result;
      result.reserve(in.size());
      bool ok = true;
      for (size_t i = 0; i < in.size(); ++i) {
        path_.push_back(PathSegment{{}, i, false});
        typename T::value_type element{};
        ok = ReadValue(in[i], element) && ok;
        result.push_back(std::move(element));
        path_.pop_back();
      }
      value = std::move(result);
      return ok;
    } else if constexpr (detail::Record<T>) {
      if (in.is_null()) {  // a null record reads as a new one
        if constexpr (std::is_default_constructible_v<T> && std::is_move_assignable_v<T>) value = T{};
        return true;
      }
      return ReadRecord(in, value);
    } else {
      static_assert(detail::AlwaysFalse<T>, "this type cannot be serialized");
    }
  }

  template <typename M>
  bool ReadMap(const nlohmann::json& in, M& map) {
    if (in.is_null()) {  // a null map reads as empty
      map.clear();
      return true;
    }
    if (!in.is_array()) return TypeError("an array of key/value entries", in);
    using K = std::remove_const_t<typename M::value_type::first_type>;
    using V = typename M::value_type::second_type;
    M result;
    bool ok = true;
    for (size_t i = 0; i < in.size(); ++i) {
      path_.push_back(PathSegment{{}, i, false});
      const nlohmann::json& entry = in[i];
      if (!entry.is_object()) {
        ok = TypeError("a key/value entry", entry);
        path_.pop_back();
        continue;
      }
      auto keyIt = entry.find("key");
      auto valueIt = entry.find("value");
      if (keyIt == entry.end() || valueIt == entry.end()) {
        AddErrorAt(keyIt == entry.end() ? "key" : "value", "the key is missing");
        ok = false;
        path_.pop_back();
        continue;
      }
      K key{};
      path_.push_back(PathSegment{"key", 0, true});
      const bool keyOk = ReadValue(*keyIt, key);
      path_.back().key = "value";
      V v{};
      const bool valueOk = keyOk && ReadValue(*valueIt, v);
      path_.pop_back();
      if (keyOk && (valueOk || detail::IsCompound<V>)) {
        if constexpr (detail::IsPairVector<M>::value) result.emplace_back(std::move(key), std::move(v));
        else result.insert_or_assign(key, std::move(v));
      }
      ok = ok && keyOk && valueOk;
      path_.pop_back();
    }
    map = std::move(result);
    return ok;
  }

  template <typename T>
  bool ReadRecord(const nlohmann::json& in, T& record) {
    if (!in.is_object()) return TypeError("an object", in);
    uint16_t version = 0;
    if constexpr (detail::Versioned<T>) version = ReadObjectVersion(in);
    const size_t errorsBefore = errors_.size();
    frames_.push_back(Frame{&in, version, true, nullptr});
    record.Serialize(*this);
    frames_.pop_back();
    return errors_.size() == errorsBefore;
  }

  // A new object for a std::shared_ptr field: of the class "__type" names, else of U itself.
  template <typename U>
  bool ReadFreshRecord(const nlohmann::json& in, std::shared_ptr<U>& value) {
    if (!in.is_object()) return TypeError("an object", in);
    bool unusable = false;
    std::shared_ptr<U> fresh = CreateFor<U>(in, unusable);
    if (!fresh) {
      if (!unusable) AddError("no object of this class can be created");
      return false;
    }
    const bool ok = ReadRecord(in, *fresh);
    value = std::move(fresh);
    return ok && !unusable;
  }

  template <typename U>
  std::shared_ptr<U> CreateFor(const nlohmann::json& in, bool& unusable) {
    std::optional<std::type_index> named = ReadTypeName(in, unusable);
    if constexpr (std::is_polymorphic_v<U>) {
      if (named) {
        if (*named == std::type_index(typeid(U))) {
          if constexpr (std::is_default_constructible_v<U> && !std::is_abstract_v<U>) return std::make_shared<U>();
        }
        auto created = std::dynamic_pointer_cast<U>(CreateRegistered(*named));
        if (created) return created;
        AddError("\"__type\" names a class that is not a " + DeclaredName<U>());
        unusable = true;
      }
    } else if (named && *named != std::type_index(typeid(U))) {
      AddError("\"__type\" names a class that is not a " + DeclaredName<U>());
      unusable = true;
    }
    if constexpr (std::is_default_constructible_v<U> && !std::is_abstract_v<U>) return std::make_shared<U>();
    else return nullptr;
  }

  template <typename T>
  void ReadTop(const nlohmann::json& doc, T& record) {
    if (!ReadDocumentHeader(doc)) return;
    bool unusable = false;
    std::optional<std::type_index> named = ReadTypeName(doc, unusable);
    if (named && *named != std::type_index(typeid(record)))
      AddError("\"__type\" names another class than the object being read");
    ReadRecord(doc, record);
  }

  template <typename T>
  void ReadTopShared(const nlohmann::json& doc, std::shared_ptr<T>& record) {
    if (!ReadDocumentHeader(doc)) return;
    bool unusable = false;
    std::optional<std::type_index> named = ReadTypeName(doc, unusable);
    std::shared_ptr<T> target = record;
    if (named && (!target || std::type_index(typeid(*target)) != *named)) {
      std::shared_ptr<T> created;
      if constexpr (std::is_polymorphic_v<T>) created = std::dynamic_pointer_cast<T>(CreateRegistered(*named));
      if (created) target = std::move(created);
      else AddError("\"__type\" names a class that is not a " + DeclaredName<T>());
    }
    if (!target) {
      if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>) target = std::make_shared<T>();
      else {
        AddError("there is no object to read into");
        return;
      }
    }
    ReadRecord(doc, *target);
    record = std::move(target);
  }

  static std::shared_ptr<ISerializable> CreateRegistered(std::type_index type);
  template <typename U>
  static std::string DeclaredName() {
    const std::string* name = SerializableTypes::NameOf(std::type_index(typeid(U)));
    return name ? *name : std::string(typeid(U).name());
  }

  static constexpr int kSerializerVersion = 2;

  Direction direction_;
  const SerializerOptions& options_;
  int serializerVersion_ = kSerializerVersion;
  std::vector<Frame> frames_;
  std::string* out_ = nullptr;  // writing: the text being built
  std::vector<PathSegment> path_;
  std::vector<std::string> errors_;
};

}  // namespace Tessary
