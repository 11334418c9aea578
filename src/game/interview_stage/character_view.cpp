/*
 * Finds a bust's face objects by name when it wakes and from then on switches them on and off by
 * expression. The chosen expression is kept in current_, so a choice made before waking is applied
 * by Awake. While talking pictures are in use, LateUpdate swaps the current face against the
 * talking layer.
 */
#include "game/interview_stage/character_view.h"

#include "engine/log.h"

namespace Vantor {

void CharacterView::Awake() {
  if (!animator) animator = GetComponent<Engine::Animator>();
  Engine::Object* faces = head.Get();
  for (size_t i = 0; i < kExpressionNames.size(); ++i) {
    Engine::Object* face = faces ? faces->Find(kExpressionNames[i]) : nullptr;
    if (!face)
      Engine::Log::Error(std::string("Expression ") + kExpressionNames[i] + " is missing on character " + characterName,
                         this);
    expressions_[i] = face;
  }
  Engine::Object* layer = talk.Get();
  // Having a child for the first expression marks the layer as whole pictures; a drawn mouth has
  // none and lies over the face.
  talkReplacesFace_ = layer && layer->Find(kExpressionNames[0]);
  SetExpression(current_);  // one face shows, also when the expression was set before the view woke
}

void CharacterView::LateUpdate() {
  if (!talkReplacesFace_) return;
  Engine::Object* layer = talk.Get();
  Engine::Object* face = Face(current_);
  // Keeps the two opposite: equal states mean both or neither show, and the face gives way.
  if (layer && face && face->ActiveSelf() == layer->ActiveSelf()) face->SetActive(!layer->ActiveSelf());
}

Engine::Object* CharacterView::Face(Halden::Expression expression) const {
  auto index = static_cast<size_t>(expression);
  return index < expressions_.size() ? expressions_[index].Get() : nullptr;
}

void CharacterView::SetExpression(Halden::Expression expression) {
  current_ = expression;
  for (size_t i = 0; i < expressions_.size(); ++i)
    if (Engine::Object* face = expressions_[i].Get()) face->SetActive(i == static_cast<size_t>(expression));
  // Also done while the layer is hidden, so the right picture is ready when talking starts.
  if (Engine::Object* layer = talk.Get())
    for (size_t i = 0; i < kExpressionNames.size(); ++i)
      if (Engine::Object* talking = layer->Find(kExpressionNames[i])) talking->SetActive(i == static_cast<size_t>(expression));
}

void CharacterView::PlayTalk() {
  if (Engine::Animator* a = animator.Get()) a->SetTrigger(kTalkTrigger);
}

}  // namespace Vantor
