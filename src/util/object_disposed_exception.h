// Raised when an object is used after it has been disposed; names the object's kind.
#pragma once

#include <stdexcept>
#include <string>

namespace Brindle {

class ObjectDisposedException : public std::logic_error {
 public:
  explicit ObjectDisposedException(std::string objectName)
      : std::logic_error("Cannot access a disposed object. Object name: '" + objectName + "'."),
        objectName_(std::move(objectName)) {}
  const std::string& ObjectName() const { return objectName_; }  // e.g. "Cache"

 private:
  std::string objectName_;
};

}  // namespace Brindle
