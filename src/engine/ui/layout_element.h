// LayoutElement: how a child takes part in the layout of its parent's StackLayout or GridLayout.
#pragma once

#include "engine/object.h"

namespace Engine {

class LayoutElement : public Component {
 public:
  // Above 0: along a stack, the child shares the length left over by the others (in proportion to
  // this weight) instead of keeping its own size; its min and max sizes still hold.
  float flexible = 0;
  bool ignoreLayout = false;  // true: the layout leaves the child where it is
};

}  // namespace Engine
