/*
 * Holds the class registry behind "__type", the text building for writes and the outer steps of a
 * read. Writing appends straight to one string; the top entry of frames_ tracks whether a comma is
 * due and keeps extra members until the record closes. Reading parses the whole text first and
 * then passes the document to a callback. Helpers push the key they look at onto path_ and pop it
 * afterwards, so each problem they record carries its place, and a read succeeds only if no
 * problem was recorded.
 */
#include "saving/serializer.h"

#include <charconv>
#include <map>
#include <stdexcept>

#include "engine/log.h"
#include "engine/number_text.h"

namespace Tessary {

namespace {

// byName and byType mirror each other and are filled together; instanceTests has an entry only for
// classes registered with a test.
struct Registry {
  std::map<std::string, std::pair<std::type_index, SerializableTypes::Factory>, std::less<>> byName;
  std::map<std::type_index, std::string> byType;
  std::map<std::type_index, SerializableTypes::InstanceTest> instanceTests;
};

Registry& TheRegistry() {
  static Registry registry;  // built on first use, so registrations from static initializers are safe
  return registry;
}

constexpr size_t kMaxLoggedProblems = 20;

}  // namespace

// ---- SerializableTypes ----

bool SerializableTypes::Register(const std::string& name, std::type_index type, Factory factory,
                                 InstanceTest isInstance) {
  Registry& registry = TheRegistry();
  auto byName = registry.byName.find(name);
  auto byType = registry.byType.find(type);
  if (byName != registry.byName.end() || byType != registry.byType.end()) {
    // A repeat of the same pair keeps the first factory and test and drops the new ones. A known
    // class under a new name, or a known name with another class, falls through to the error.
    if (byName != registry.byName.end() && byName->second.first == type) return true;
    Engine::Log::Error("The serializable class name \"" + name + "\" or its class is already registered otherwise",
                       "SerializableTypes");
    return false;
  }
  registry.byName.emplace(name, std::make_pair(type, std::move(factory)));
  registry.byType.emplace(type, name);
  if (isInstance) registry.instanceTests.emplace(type, isInstance);
  return true;
}

bool SerializableTypes::IsInstanceOf(const ISerializable& object, std::type_index type) {
  const Registry& registry = TheRegistry();
  auto it = registry.instanceTests.find(type);
  // Without a test only the exact dynamic type can be compared, so an object of a derived class
  // does not match.
  return it == registry.instanceTests.end() ? std::type_index(typeid(object)) == type : it->second(object);
}

const std::string* SerializableTypes::NameOf(std::type_index type) {
  const Registry& registry = TheRegistry();
  auto it = registry.byType.find(type);
  // The pointer stays good after later registrations, because map entries do not move and none is
  // erased here.
  return it == registry.byType.end() ? nullptr : &it->second;
}

std::optional<std::type_index> SerializableTypes::TypeOf(std::string_view name) {
  const Registry& registry = TheRegistry();
  auto it = registry.byName.find(name);
  if (it == registry.byName.end()) return std::nullopt;
  return it->second.first;
}

std::shared_ptr<ISerializable> SerializableTypes::Create(std::string_view name) {
  const Registry& registry = TheRegistry();
  auto it = registry.byName.find(name);
  return it == registry.byName.end() ? nullptr : it->second.second();
}

// ---- Serializer: writing ----

std::string Serializer::Dump(const nlohmann::ordered_json& json) {
  // An indent of -1 keeps the text on one line; without the replace handler, dump would throw on
  // invalid UTF-8.
  return json.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

void Serializer::AppendNumber(std::string& out, double value) {
  // Whole values are written as integers ("3", not "3.0"); other doubles in the shortest form that
  // reads back as the same double. JSON has no infinity or NaN: those are written as null.
  constexpr double kTwoTo63 = 9223372036854775808.0;
  if (!std::isfinite(value)) {
    out += "null";
    return;
  }
  // The upper bound is exclusive because 2^63 does not fit int64_t and casting it would be
  // undefined, while -2^63 fits exactly. A whole value beyond the range, such as 1e300, takes the
  // other branch.
  if (value == std::trunc(value) && value >= -kTwoTo63 && value < kTwoTo63) {
    // The longest int64_t text has 20 characters, so to_chars cannot run out of room.
    char buffer[32];
    auto written = std::to_chars(buffer, buffer + sizeof buffer, static_cast<int64_t>(value));
    out.append(buffer, written.ptr);
  } else {
    out += Engine::ShortestNumberText(value);
  }
}

namespace {

// Length of the well-formed UTF-8 sequence at text[i], or 0 when the bytes there are not one.
size_t Utf8SequenceLength(std::string_view text, size_t i) {
  auto byte = [&](size_t k) { return static_cast<unsigned char>(text[i + k]); };
  const unsigned char lead = byte(0);
  size_t length;
  unsigned char low = 0x80, high = 0xBF;  // allowed range of the second byte
  if (lead >= 0xC2 && lead <= 0xDF) length = 2;
  else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;   // no overlong forms
    if (lead == 0xED) high = 0x9F;  // no surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;  // nothing above U+10FFFF
  } else {
    return 0;
  }
  // Has to come before the continuation bytes are touched: a lead byte 0xE2 at the very end of the
  // text needs three bytes and would be read past the end.
  if (i + length > text.size()) return 0;
  if (byte(1) < low || byte(1) > high) return 0;
  for (size_t k = 2; k < length; ++k)
    if ((byte(k) & 0xC0) != 0x80) return 0;
  return length;
}

}  // namespace

// Copies unchanged stretches in one go: runStart is the first byte not yet copied, and each
// replacement flushes up to itself and restarts the run behind it. For a"b, the run "a" is
// flushed, the escaped quote is added, runStart becomes 2, and the last flush copies "b".
void Serializer::AppendString(std::string& out, std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  out += '"';
  size_t runStart = 0;
  auto flush = [&](size_t end) { out.append(text.data() + runStart, end - runStart); };
  for (size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c >= 0x20 && c != '"' && c != '\\' && c < 0x80) {
      ++i;
      continue;
    }
    if (c >= 0x80) {
      const size_t length = Utf8SequenceLength(text, i);
      if (length) {
        i += length;
        continue;
      }
      flush(i);
      out += "\xEF\xBF\xBD";  // U+FFFD for a byte that is not UTF-8
      // Skips a single byte, so the rest of a broken sequence is examined afresh: the bytes E2 82
      // followed by "A" give two replacement characters and then the "A".
      runStart = ++i;
      continue;
    }
    flush(i);
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\b': out += "\\b"; break;
      case '\f': out += "\\f"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        out += "\\u00";
        out += kHex[c >> 4];
        out += kHex[c & 0xF];
    }
    runStart = ++i;
  }
  flush(text.size());
  out += '"';
}

void Serializer::CloseRecord() {
  // Extra members go out while the frame is still on the stack, because WriteKey looks there to
  // decide whether a comma is needed.
  if (Frame& frame = frames_.back(); frame.extra) {
    const std::unique_ptr<nlohmann::ordered_json> extra = std::move(frame.extra);
    for (const auto& [key, value] : extra->items()) {
      WriteKey(key);
      *out_ += Dump(value);
    }
  }
  frames_.pop_back();
  *out_ += '}';
}

nlohmann::ordered_json& Serializer::WriteNode() {
  Frame& frame = frames_.back();
  // Created on first use. The object lives on the heap, so the returned reference survives growth
  // of frames_ when nested records are written, but it ends when CloseRecord closes this record.
  if (!frame.extra) frame.extra = std::make_unique<nlohmann::ordered_json>(nlohmann::ordered_json::object());
  return *frame.extra;
}

const std::string& Serializer::RequireTypeName(const std::type_info& type) {
  const std::string* name = SerializableTypes::NameOf(std::type_index(type));
  // Writing stops here because text without the class name would later be read back as the
  // declared class, losing the real one.
  if (!name)
    throw std::logic_error(std::string("The class ") + type.name() +
                           " is written as a more general type but is not registered with SerializableTypes");
  return *name;
}

std::shared_ptr<ISerializable> Serializer::CreateRegistered(std::type_index type) {
  const std::string* name = SerializableTypes::NameOf(type);
  return name ? SerializableTypes::Create(*name) : nullptr;
}

// ---- Serializer: reading ----

ReadResult Serializer::RunRead(std::string_view text, const std::function<void(const nlohmann::json&)>& read) {
  // Empty text and text not starting with an object return early, before anything is parsed; the
  // caller's record is then untouched.
  ReadResult result;
  size_t start = 0;
  if (text.substr(0, 3) == "\xEF\xBB\xBF") start = 3;  // a byte-order mark
  while (start < text.size() && (text[start] == ' ' || text[start] == '\t' || text[start] == '\n' || text[start] == '\r'))
    ++start;
  if (start == text.size()) {
    // Empty text is logged as a warning rather than an error, yet the read still counts as failed.
    if (options_.LogProblems) Engine::Log::Warning("Nothing to read: the save text is empty", options_.LogContext);
    result.Errors.push_back("the text is empty");
    return result;
  }
  if (text[start] != '{') {
    if (options_.LogProblems)
      Engine::Log::Error("The save text is in no known format (a JSON text begins with '{')", options_.LogContext);
    result.Errors.push_back("the text is in no known format");
    return result;
  }
  nlohmann::json doc;
  try {
    doc = nlohmann::json::parse(text.substr(start));
  } catch (const std::exception& e) {  // malformed text, invalid UTF-8, a number beyond double
    // Recording the problem is also what keeps the callback from running on an unparsed document
    // below.
    errors_.push_back(std::string("the text is not valid JSON: ") + e.what());
  }
  try {
    if (errors_.empty()) read(doc);
  } catch (const std::exception& e) {
    // The exception skipped the pops of path_, so the path still names the value that was being
    // read.
    errors_.push_back(PathText() + ": reading failed with an exception: " + e.what());
  } catch (...) {
    errors_.push_back(PathText() + ": reading failed with an unknown exception");
  }
  // Has to be decided before the next line moves the problems out of errors_.
  result.Success = errors_.empty();
  result.Errors = std::move(errors_);
  if (!result.Success && options_.LogProblems) {
    std::string message = "Reading the save text failed with " + std::to_string(result.Errors.size()) + " problem(s):";
    // Only the log is shortened: with 25 problems it states 25, lists 20 and ends in an ellipsis,
    // while the result keeps them all.
    for (size_t i = 0; i < result.Errors.size() && i < kMaxLoggedProblems; ++i) message += "\n  " + result.Errors[i];
    if (result.Errors.size() > kMaxLoggedProblems) message += "\n  …";
    Engine::Log::Error(message, options_.LogContext);
  }
  return result;
}

bool Serializer::ReadDocumentHeader(const nlohmann::json& doc) {
  if (!doc.is_object()) return TypeError("an object", doc);
  // Replaces the initial value, which is the version for writing. A missing or unreadable key
  // leaves 1; the unreadable one is also recorded as a problem, but the record is still read.
  serializerVersion_ = 1;
  auto it = doc.find("__serializerVersion");
  if (it != doc.end()) {
    int version = 1;
    path_.push_back(PathSegment{"__serializerVersion", 0, true});
    if (ReadInteger(*it, version)) serializerVersion_ = version;
    path_.pop_back();
  }
  return true;
}

uint16_t Serializer::ReadObjectVersion(const nlohmann::json& in) {
  auto it = in.find("__version");
  if (it == in.end()) return 1;
  uint16_t version = 1;
  path_.push_back(PathSegment{"__version", 0, true});
  // A value such as 70000 does not fit uint16_t: the problem is recorded and the record is read
  // with layout 1.
  if (!ReadInteger(*it, version)) version = 1;
  path_.pop_back();
  return version;
}

std::optional<std::type_index> Serializer::ReadTypeName(const nlohmann::json& in, bool& unusable) {
  auto it = in.find("__type");
  if (it == in.end()) return std::nullopt;
  path_.push_back(PathSegment{"__type", 0, true});
  // An empty result has two meanings: the key is absent, or it could not be used. Callers tell
  // them apart by unusable, which is set to true here but never reset, so it must start as false.
  std::optional<std::type_index> type;
  if (!it->is_string()) {
    TypeError("a class name", *it);
    unusable = true;
  } else {
    type = SerializableTypes::TypeOf(it->get_ref<const std::string&>());
    if (!type) {
      AddError("no class is registered under the name \"" + it->get_ref<const std::string&>() + "\"");
      unusable = true;
    }
  }
  path_.pop_back();
  return type;
}

bool Serializer::HasKey(std::string_view key) const {
  // A frame made for writing has no input object, so the answer while writing is false.
  if (frames_.empty() || !frames_.back().in) return false;
  return frames_.back().in->contains(key);
}

std::string Serializer::PathText() const {
  std::string text;
  for (const PathSegment& segment : path_) {
    if (segment.isKey) {
      // Keys are joined by dots and indexes attach directly: the segments "items", 2, "key" give
      // "items[2].key".
      if (!text.empty()) text += '.';
      text += segment.key;
    } else {
      text += '[' + std::to_string(segment.index) + ']';
    }
  }
  return text.empty() ? std::string("(document)") : text;
}

void Serializer::AddError(std::string_view message) { errors_.push_back(PathText() + ": " + std::string(message)); }

void Serializer::AddErrorAt(std::string_view key, std::string_view message) {
  // The key is pushed just for this message, since a missing key is noticed before its value would
  // have been entered on the path.
  path_.push_back(PathSegment{key, 0, true});
  AddError(message);
  path_.pop_back();
}

const char* Serializer::KindName(const nlohmann::json& value) {
  switch (value.type()) {
    case nlohmann::json::value_t::null: return "null";
    case nlohmann::json::value_t::object: return "an object";
    case nlohmann::json::value_t::array: return "an array";
    case nlohmann::json::value_t::string: return "a string";
    case nlohmann::json::value_t::boolean: return "a boolean";
    case nlohmann::json::value_t::number_integer:
    case nlohmann::json::value_t::number_unsigned:
    case nlohmann::json::value_t::number_float: return "a number";
    default: return "an unreadable value";
  }
}

// Returns false so that a reader can record the problem and fail in one statement. KindName does
// not separate kinds of number, so 1.5 read as an integer gives "expected an integer, found a
// number".
bool Serializer::TypeError(const char* expected, const nlohmann::json& found) {
  AddError(std::string("expected ") + expected + ", found " + KindName(found));
  return false;
}

bool Serializer::RangeError(const nlohmann::json& found) {
  AddError("the number " + found.dump() + " is out of range");
  return false;
}

}  // namespace Tessary
