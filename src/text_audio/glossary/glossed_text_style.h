// GlossedTextStyle: how glossary links look in a text: a colour, and extra markup around each link
// (for example "<b><i>" and "</i></b>"). Changing the colour tells every text using the style.
#pragma once

#include <string>

#include "engine/event.h"
#include "engine/math.h"

namespace Brindle {

class GlossedTextStyle {
 public:
  Engine::Event<> StyleChanged;
  std::string tmpMarkupOpenTags;   // extra markup before each link, e.g. "<b><i>"
  std::string tmpMarkupCloseTags;  // extra markup after each link, e.g. "</i></b>"

  const Engine::Color& Color() const { return color; }
  void SetColor(const Engine::Color& value);  // raises StyleChanged
  const std::string& TmpMarkupOpenTags() const { return tmpMarkupOpenTags; }
  const std::string& TmpMarkupCloseTags() const { return tmpMarkupCloseTags; }

 private:
  Engine::Color color{0, 0, 0, 1};
};

}  // namespace Brindle
