// SafeArea: fits its object to the part of the screen no notch, rounded corner or system bar covers.
#pragma once

#include "engine/object.h"

namespace Engine {

// On a child of a full-screen root: stretches the object over the canvas minus Display::SafeAreaInsets()
// (plus extra margins), following every resize and change of the insets.
class SafeArea : public Component {
 public:
  float marginLeft = 0, marginTop = 0, marginRight = 0, marginBottom = 0;  // reference units inside the safe area

  void Apply();  // fits the object now; also done every frame before drawing

 protected:
  void OnEnable() override { Apply(); }
  void LateUpdate() override { Apply(); }
};

}  // namespace Engine
