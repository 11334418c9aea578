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
#include <source_location>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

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

  static void True(bool condition, std::string_view message = {}, std::source_location at = std::source_location::current());
  static void False(bool condition, std::string_view message = {}, std::source_location at = std::source_location::current());
  static void NotEmpty(std::string_view text, std::string_view message = {},
                       std::source_location at = std::source_location::current());
  // message with "{0}", "{1}", ... replaced by the arguments.
  static void Fail(std::string_view message, std::initializer_list<std::string> arguments = {},
                   std::source_location at = std::source_location::current());

  static int AddBreakListener(BreakListener listener);  // an id for RemoveBreakListener
  static void RemoveBreakListener(int id);
  static bool IsBroken();
  static void Reset();  // not broken, no ignored locations, no longer watching the log
  static void Ignore(const std::string& location);

  // "Type::method @ line(column)" of a place in the code (without line information: "Type::method").
  static std::string Location(const std::source_location& at);

 private:
  static void Report(const std::string& location, const std::string& condition, std::string_view message, bool raise);
  static void WatchLog();
};

}  // namespace Brindle::Debugging
