// CanvasLayout: lays a screen out for the canvas it is shown on, and again whenever the window
// changes size or turns between landscape and portrait.
#pragma once

#include <functional>

#include "engine/event.h"
#include "engine/math.h"
#include "engine/object.h"

namespace Engine {

class CanvasLayout : public Component {
 public:
  using LayoutFunction = std::function<void(Vec2 canvas)>;

  // Sets what places the screen's parts for a canvas of that size (reference units), and runs it at
  // once when the component is active. It runs again when the component is enabled after a resize
  // and after every resize that changes the canvas, before the next frame is drawn.
  void SetLayout(LayoutFunction layout);
  void Relayout();                       // runs the layout for the current canvas now
  Vec2 LaidOutFor() const { return laidOutFor_; }  // the canvas of the last layout

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  LayoutFunction layout_;
  Subscription resized_;
  Vec2 laidOutFor_{0, 0};
};

}  // namespace Engine
