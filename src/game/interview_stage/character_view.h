// CharacterView: the interviewee's bust on the interview screen. Its head holds one face per
// expression (children named "Neutral", "Happy", "Unsure", "Concerned"), of which one shows at a
// time; the animator bobs the head and shows the talking layer (the head's "Talk") when it talks.
// A talking layer with a child per expression shows the one of the current face.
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
  Engine::Weak<Engine::Object> talk;         // optional: the talking layer
  Engine::Weak<Engine::Animator> animator;   // the one on the same object when not set
  std::string characterName;                 // for log lines

  // Shows the face of expression and hides the others.
  void SetExpression(Halden::Expression expression) override;
  void PlayTalk() override;  // fires the head-bob trigger
  Halden::Expression CurrentExpression() const { return current_; }
  Engine::Object* Face(Halden::Expression expression) const;  // null when the face is missing

 protected:
  void Awake() override;       // finds the faces; a missing one is logged as an error
  void LateUpdate() override;  // a talking picture stands in for its face while it shows

 private:
  std::array<Engine::Weak<Engine::Object>, 4> expressions_;
  Halden::Expression current_ = Halden::Expression::Neutral;
  bool talkReplacesFace_ = false;  // the talking layer holds whole pictures, one per face
};

}  // namespace Vantor
