// AspectFitter: keeps an object's rectangle at one width-to-height ratio (a portrait, a room picture),
// fitted inside its parent, covering it, or driven by its own width or height.
#pragma once

#include "engine/object.h"

namespace Engine {

class AspectFitter : public Component {
 public:
  enum class Mode {
    WidthControlsHeight,  // keeps its width, sets its height
    HeightControlsWidth,  // keeps its height, sets its width
    FitInParent,          // the largest rectangle of the ratio inside the parent, centred
    EnvelopeParent,       // the smallest rectangle of the ratio that covers the parent, centred
  };
  Mode mode = Mode::FitInParent;
  float ratio = 0;  // width / height; 0: the ratio of the Image's picture on the same object

  void Fit();  // resizes the object now; also done every frame before drawing

 protected:
  void LateUpdate() override { Fit(); }
};

}  // namespace Engine
