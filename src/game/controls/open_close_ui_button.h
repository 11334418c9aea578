// OpenCloseUIButton: on click opens, closes or toggles the UI root registered under targetUIId.
#pragma once

#include <string>

#include "engine/event.h"
#include "engine/object.h"

namespace Vantor {

class OpenCloseUIButton : public Engine::Component {
 public:
  enum class Mode { Open = 0, Close = 1, Toggle = 2 };
  std::string targetUIId;
  Mode mode = Mode::Close;

  void OnClick();

 protected:
  // Listens to the button on the same object; an empty id is reported: "Target UI Name is not specified!"
  void Start() override;
  void OnDestroy() override { click_.Reset(); }

 private:
  Engine::Subscription click_;
};

}  // namespace Vantor
