// CharacterCanvasController: the interviewee banner (name and occupation) and the alternate-location
// tag, shown when the contact is somewhere other than the capital.
#pragma once

#include <string>

#include "engine/anim/animator.h"
#include "engine/object.h"
#include "engine/ui/text.h"
#include "game/interview/interview_rule_ports.h"
#include "text_audio/localized_text.h"

namespace Vantor {

class CharacterCanvasController : public Engine::Component, public ICharacterCanvasController {
 public:
  Engine::Weak<Engine::Object> altLocationUI;
  Engine::Weak<Engine::Animator> animator;  // optional
  Engine::Weak<Brindle::LocalizedText> locationKey;
  Engine::Weak<Engine::Text> intervieweeName;
  Engine::Weak<Brindle::LocalizedText> intervieweeOccupation;

  void SetAlternateLocationActive(bool isActive, const std::string& locationKey) override;
  void SetIntervieweeBanner(const CharacterData& characterData) override;
};

}  // namespace Vantor
