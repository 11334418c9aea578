// ContentSizeFitter: sizes an object to what it holds: its Text's preferred size, or the extent of
// its StackLayout or GridLayout, within the object's min and max sizes.
#pragma once

#include "engine/object.h"

namespace Engine {

class ContentSizeFitter : public Component {
 public:
  enum class Fit { Unconstrained, Preferred };
  Fit horizontal = Fit::Unconstrained;  // Preferred: width from the content (a text on one line)
  Fit vertical = Fit::Preferred;        // Preferred: height from the content (a text wrapped at the width)
  float paddingX = 0, paddingY = 0;     // added on each side

  void Fit();  // sizes the object now; also done every frame before drawing

 protected:
  void LateUpdate() override { Fit(); }
};

}  // namespace Engine
