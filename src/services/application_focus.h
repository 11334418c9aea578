// The scene object that forwards the application's focus changes to Services::HandleApplicationFocus
// for the whole run: it is kept across scene loads, so unloading the boot scene does not end it.
#pragma once

#include "engine/object.h"

namespace Tessary {

class ApplicationFocus : public Engine::Component {
 public:
  static constexpr const char* OBJECT_NAME = "ApplicationFocus";
  // The one handler of the run: a new root object, or the existing one.
  static ApplicationFocus* Create();

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace Tessary
