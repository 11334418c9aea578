// The exceptions the UI framework raises for misuse; what() carries the fixed texts callers see.
#pragma once

#include <stdexcept>
#include <string>

namespace Tessary {

// A required argument was missing; ParamName() names it.
class ArgumentNullException : public std::invalid_argument {
 public:
  explicit ArgumentNullException(const std::string& paramName)
      : std::invalid_argument("Value cannot be null. (Parameter '" + paramName + "')"), paramName_(paramName) {}
  const std::string& ParamName() const { return paramName_; }

 private:
  std::string paramName_;
};

// An argument had a value that is not allowed.
class ArgumentException : public std::invalid_argument {
 public:
  using std::invalid_argument::invalid_argument;
};

// A history outgrew its limit.
class StackOverflowException : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace Tessary
