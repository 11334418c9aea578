// PlaceholderText: beside a LocalizedText, fills the "{0}", "{1}", ... of the language's text with
// values, again after every refresh (a change of language keeps them).
#pragma once

#include <string>
#include <vector>

#include "engine/event.h"
#include "engine/object.h"

namespace Vantor::Paper {

class PlaceholderText : public Engine::Component {
 public:
  void SetValues(std::vector<std::string> values);  // the text is rewritten at once
  // text with each "{i}" replaced by values[i].
  static std::string Fill(std::string text, const std::vector<std::string>& values);

 protected:
  void Awake() override;

 private:
  void Apply();
  std::vector<std::string> values_;
  Engine::Subscription refreshed_;
};

}  // namespace Vantor::Paper
