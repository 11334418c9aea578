// The certificate's entry for one contact interviewed: name, occupation, a star per finding.
#pragma once

#include <string>
#include <vector>

#include "content/runtime_challenge.h"
#include "engine/object.h"
#include "engine/ui/text.h"
#include "text_audio/localized_text.h"

namespace Vantor {

class CertificateContact : public Engine::Component {
 public:
  Engine::Weak<Engine::Text> contactName;                        // as written
  Engine::Weak<Brindle::LocalizedText> contactOccupationKey;
  std::vector<Engine::Weak<Engine::Object>> contactInsightsCollectedStars;

  // Shows the interview's contact with a star for each finding found (as many as there are stars).
  void SetContent(const RuntimeInterview& interview);
};

}  // namespace Vantor
