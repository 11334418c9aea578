// FittedRows: the rows of a list (findings, highlights) each take the height of their text, and every
// row's text shares one size: the largest from maxSize down to minSize at which the whole list fits
// its viewport. A list that does not fit even at minSize keeps that size and grows past the viewport,
// so the scroll view around it scrolls (with its fade). Put it on the list's content, beside its
// StackLayout; rows that are not added (headings) keep the height they have.
#pragma once

#include <string>
#include <vector>

#include "engine/object.h"
#include "engine/ui/text.h"

namespace Vantor::Paper {

class FittedRows : public Engine::Component {
 public:
  float maxSize = 30;
  float minSize = 24;                   // the floor for anything a player reads
  Engine::Weak<Engine::Object> viewport;  // what the list must fit in; no limit when unset

  // A row whose height follows text: text height plus 2 * padY, at least minHeight; the text is
  // horizontalInsets narrower than the row.
  void Add(Engine::Object* row, Engine::Text* text, float horizontalInsets, float padY = 0, float minHeight = 0);
  // Chooses the size and the rows' heights now (also done every frame before drawing, when the
  // texts or the room changed).
  void Fit();
  float FittedSize() const { return size_; }
  bool Overflows() const { return overflows_; }  // even minSize did not fit: the list scrolls

 protected:
  void LateUpdate() override { Fit(); }

 private:
  struct Row {
    Engine::Weak<Engine::Object> row;
    Engine::Weak<Engine::Text> text;
    float insets, padY, minHeight;
  };
  std::vector<Row> rows_;
  std::string signature_;
  float size_ = 0;
  bool overflows_ = false;
};

}  // namespace Vantor::Paper
