// CharacterView: the interviewee's bust on the interview screen. Its head holds one face per
// expression (children named "Neutral", "Happy", "Unsure", "Concerned"), of which one shows at a
// time; the animator bobs the head and opens the mouth (the head's "Talk" layer) when it talks.
#pragma once

#include <array>
#include <string>

#include "engine/anim/animator.h"
#include "engine/object.h"
#include "interview/halden/interview_presentation.h"

namespace Vantor {

class CharacterView : public Engine::Component, public Halden::ICharacterView {
 public:
  static constexpr const char* kTalkTrigger = "CharacterHeadbob";
  static constexpr std::array<const char*, 4> kExpressionNames{"Neutral", "Happy", "Unsure", "Concerned"};

  Engine::Weak<Engine::Object> head;         // its children are the faces
  Engine::Weak<Engine::Animator> animator;   // the one on the same object when not set
  std::string characterName;                 // for log lines

  // Shows the face of expression and hides the others.
  void SetExpression(Halden::Expression expression) override;
  void PlayTalk() override;  // fires the head-bob trigger
  Halden::Expression CurrentExpression() const { return current_; }
  Engine::Object* Face(Halden::Expression expression) const;  // null when the face is missing

 protected:
  void Awake() override;  // finds the faces; a missing one is logged as an error

 private:
  std::array<Engine::Weak<Engine::Object>, 4> expressions_;
  Halden::Expression current_ = Halden::Expression::Neutral;
};

}  // namespace Vantor
