// GridLayout: places the active children in rows and columns, left to right and top to bottom.
//
// Columns share the width left after padding and spacing equally (or take cellWidth each); a row is
// as tall as its tallest child (or cellHeight). With fitContent the object's height grows to hold
// every row (its vertical anchors must meet). Min and max sizes of the children hold.
#pragma once

#include "engine/object.h"

namespace Engine {

class GridLayout : public Component {
 public:
  int columns = 2;                 // at least 1
  float cellWidth = 0;             // above 0: a fixed column width instead of sharing the width
  float cellHeight = 0;            // above 0: every row this tall
  float spacingX = 16, spacingY = 16;
  float paddingLeft = 0, paddingTop = 0, paddingRight = 0, paddingBottom = 0;
  bool fitContent = false;

  // Places the children now; also done every frame before drawing.
  void Arrange();
  float Extent() const { return extent_; }  // the height the rows took, paddings included
  int Rows() const { return rows_; }

 protected:
  void LateUpdate() override { Arrange(); }

 private:
  float extent_ = 0;
  int rows_ = 0;
};

}  // namespace Engine
