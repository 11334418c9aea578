// FitHeightToText: a card that takes the height of its text: the text's height at its size, wrapped
// at its box's width, plus what the card keeps around it, between minHeight and maxHeight (beyond
// that the text shrinks as it may). The card keeps its top edge; put it on the card.
#pragma once

#include "engine/object.h"
#include "engine/ui/text.h"

namespace Vantor::Paper {

class FitHeightToText : public Engine::Component {
 public:
  Engine::Weak<Engine::Text> text;
  float around = 0;      // the card's height outside the text's box
  float minHeight = 0;
  float maxHeight = 0;   // 0: no limit

  void Fit();  // also done every frame before drawing

 protected:
  void LateUpdate() override { Fit(); }
};

}  // namespace Vantor::Paper
