// Assert: checks that report a broken expectation with the caller's place in the code.
//
//   Assert::True(count > 0, "the list is empty");
//   Assert::NotEmpty(name);
//   Assert::Fail("unknown stage {0}", {stageName});
//
// A failure logs the warning "Location: <where>\nCondition: <check>" (then two line feeds and the
// message, when there is one). Unless its location is ignored, it marks the facility broken, tells
// every OnBreak listener (which may ask to ignore that location from then on) and throws an
// AssertionError whose text starts with "[Assert Failed]". <where> is "Type::method @ line(column)".
//
// Once any check has run, the facility also watches the log: a routine that failed with an exception
// other than an AssertionError is reported as "Uncaught Error: <message>\nat <where it ran>" (logged,
// broken, OnBreak; nothing is thrown into the code that logged).
#pragma once

#include <functional>
#include <initializer_list>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#if __has_include(<source_location>)
#include <source_location>
namespace Brindle::Debugging {
using CodePlace = std::source_location;  // where a check was called from
}  // namespace Brindle::Debugging
#else
namespace Brindle::Debugging {
// Where a check was called from, for standard libraries without std::source_location (the browser's).
class CodePlace {
 public:
#if defined(__has_builtin) && __has_builtin(__builtin_COLUMN)
  static constexpr CodePlace current(const char* function = __builtin_FUNCTION(), unsigned line = __builtin_LINE(),
                                     unsigned column = __builtin_COLUMN()) {
    return CodePlace(function, line, column);
  }
#else
  static constexpr CodePlace current(const char* function = __builtin_FUNCTION(), unsigned line = __builtin_LINE()) {
    return CodePlace(function, line, 0);
  }
#endif
  constexpr const char* function_name() const { return function_; }
  constexpr unsigned line() const { return line_; }
  constexpr unsigned column() const { return column_; }

 private:
  constexpr CodePlace(const char* function, unsigned line, unsigned column) : function_(function), line_(line), column_(column) {}
  const char* function_;
  unsigned line_, column_;
};
}  // namespace Brindle::Debugging
#endif

namespace Brindle::Debugging {

enum class ErrorResult { Break = 0, Ignore = 1, IgnoreAll = 2 };

class AssertionError : public std::runtime_error {
 public:
  explicit AssertionError(const std::string& text) : std::runtime_error(text) {}
};

class Assert {
 public:
  static constexpr const char* ASSERT_PREFIX = "[Assert Failed]";
  // Told the failure's text and location; IgnoreAll puts that location on the ignore list.
  using BreakListener = std::function<ErrorResult(const std::string& text, const std::string& location)>;

  static void True(bool condition, std::string_view message = {}, CodePlace at = CodePlace::current());
  static void False(bool condition, std::string_view message = {}, CodePlace at = CodePlace::current());
  static void NotEmpty(std::string_view text, std::string_view message = {},
                       CodePlace at = CodePlace::current());
  // message with "{0}", "{1}", ... replaced by the arguments.
  static void Fail(std::string_view message, std::initializer_list<std::string> arguments = {},
                   CodePlace at = CodePlace::current());

  static int AddBreakListener(BreakListener listener);  // an id for RemoveBreakListener
  static void RemoveBreakListener(int id);
  static bool IsBroken();
  static void Reset();  // not broken, no ignored locations, no longer watching the log
  static void Ignore(const std::string& location);

  // "Type::method @ line(column)" of a place in the code (without line information: "Type::method").
  static std::string Location(const CodePlace& at);

 private:
  static void Report(const std::string& location, const std::string& condition, std::string_view message, bool raise);
  static void WatchLog();
};

}  // namespace Brindle::Debugging
