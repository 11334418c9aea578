// The error raised for an operation that this build, platform or value kind does not support.
#pragma once

#include <stdexcept>

namespace Tessary {

class NotImplementedError : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

}  // namespace Tessary
