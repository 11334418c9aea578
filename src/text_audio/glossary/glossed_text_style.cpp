/*
 * Stores the new colour before raising StyleChanged, so listeners read the new value.
 */
#include "text_audio/glossary/glossed_text_style.h"

namespace Brindle {

void GlossedTextStyle::SetColor(const Engine::Color& value) {
  color = value;
  StyleChanged.Raise();
}

}  // namespace Brindle
