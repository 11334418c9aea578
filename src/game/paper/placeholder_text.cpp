#include "game/paper/placeholder_text.h"

#include "engine/ui/text.h"
#include "text_audio/localized_text.h"

namespace Vantor::Paper {

std::string PlaceholderText::Fill(std::string text, const std::vector<std::string>& values) {
  for (size_t i = 0; i < values.size(); ++i) {
    std::string mark = "{" + std::to_string(i) + "}";
    for (size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + values[i].size()))
      text.replace(at, mark.size(), values[i]);
  }
  return text;
}

void PlaceholderText::Awake() {
  if (auto* localized = GetComponent<Brindle::LocalizedText>()) refreshed_ = localized->OnRefresh().Scoped([this] { Apply(); });
}

void PlaceholderText::SetValues(std::vector<std::string> values) {
  values_ = std::move(values);
  if (auto* localized = GetComponent<Brindle::LocalizedText>()) localized->Refresh();
  Apply();
}

void PlaceholderText::Apply() {
  if (auto* text = GetComponent<Engine::Text>()) {
    std::string filled = Fill(text->GetText(), values_);
    if (filled != text->GetText()) text->SetText(filled);
  }
}

}  // namespace Vantor::Paper
