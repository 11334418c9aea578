// StackLayout: places the active children one after another, down (or across), with padding and
// spacing, and can grow the object to fit them (for the content of a scroll view). Children with a
// flexible LayoutElement share the length the others leave; min and max sizes of children hold.
#pragma once

#include "engine/object.h"

namespace Engine {

class StackLayout : public Component {
 public:
  bool vertical = true;
  float spacing = 16;
  float paddingLeft = 0, paddingTop = 0, paddingRight = 0, paddingBottom = 0;
  bool stretchAcross = true;  // children fill the width (or height, in a row)
  // Sets the object's height (or width) to hold the children; its anchors must meet on that axis.
  bool fitContent = false;

  // Places the children now; also done every frame before drawing.
  void Arrange();
  // The length along the stack the children took at the last Arrange, paddings included.
  float Extent() const { return extent_; }

 protected:
  void LateUpdate() override { Arrange(); }

 private:
  float extent_ = 0;
};

}  // namespace Engine
