// The English text of a localization key through the language referencer, whatever language shows.
#pragma once

#include <string>

#include "game/interview/interview_rule_ports.h"

namespace Vantor {

class ReferencerEnglishText : public IEnglishText {
 public:
  std::string GetEnglish(const std::string& key) const override;  // the key itself without English
  static ReferencerEnglishText& Shared();
};

}  // namespace Vantor
