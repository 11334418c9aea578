#include "game/autoplay/autoplay_driver.h"

#include <algorithm>

#include "engine/log.h"
#include "engine/render/canvas_walk.h"
#include "engine/scene.h"
#include "engine/time.h"
#include "engine/ui/event_system.h"
#include "engine/ui/selectable.h"
#include "engine/ui/toggle.h"
#include "game/contracts/autoplay_hint.h"

namespace Vantor {

namespace {
bool IsUnder(const Engine::Object* hit, const Engine::Object* target) {
  for (const Engine::Object* o = hit; o; o = o->Parent())
    if (o == target) return true;
  return false;
}

// Calls visit(hint, control, paint state) for each hinted control that is active and interactable, in every
// loaded scene and the persistent one.
template <typename Visit>
void ForEachLiveHint(Visit visit) {
  std::vector<Engine::Scene*> scenes = Engine::Scenes().LoadedScenes();
  scenes.push_back(&Engine::Scenes().Persistent());
  for (Engine::Scene* scene : scenes)
    for (AutoplayHint* hint : scene->FindComponents<AutoplayHint>(false)) {
      Engine::Object* object = hint->GetObject();
      auto* control = object->GetComponent<Engine::Selectable>();
      if (control && control->IsInteractable() && object->ActiveInHierarchy()) visit(hint, *control, Engine::PaintStateOf(*object));
    }
}
}  // namespace

std::vector<AutoplayCandidate> AutoplayDriver::Pressable() {
  std::vector<AutoplayCandidate> found;
  Engine::EventSystem& events = Engine::EventSystem::Current();
  ForEachLiveHint([&](AutoplayHint* hint, Engine::Selectable& control, const Engine::PaintState& state) {
    Engine::Rect visible = state.frame.rect.Intersect(state.clip);
    if (visible.IsEmpty() || state.opacity < 0.75f || !state.interactable) return;  // readable, not fading in
    Engine::Vec2 centre = visible.Center();
    if (!IsUnder(events.Raycast(centre), hint->GetObject())) return;  // covered (or not a pointer target)
    auto* toggle = dynamic_cast<Engine::Toggle*>(&control);
    found.push_back({hint, centre.x, centre.y, toggle && toggle->IsOn()});
  });
  return found;
}

int AutoplayDriver::FadingIn() {
  int fading = 0;
  ForEachLiveHint([&](AutoplayHint*, Engine::Selectable&, const Engine::PaintState& state) {
    if (!state.frame.rect.Intersect(state.clip).IsEmpty() && state.opacity < 0.75f) ++fading;
  });
  return fading;
}

void AutoplayDriver::EnterStage(const std::string& stage) {
  if (stage == stage_) return;
  // An interview runs from the contact list to the next stage other than its award pop-ups.
  bool inInterview = stage == AutoplayStage::Interview || stage == AutoplayStage::Award;
  bool wasInInterview = stage_ == AutoplayStage::Interview || stage_ == AutoplayStage::Award;
  // Runs before stage_ and interviews_ change, so the picture held during the interview is
  // released before any picture of the new stage is taken.
  if (wasInInterview && !inInterview && flushHeld) flushHeld();
  // Returning from an award does not count again: contacts, interview, award, interview is one
  // interview, and the count reaches 2 when another begins after some other stage.
  if (stage == AutoplayStage::Interview && !wasInInterview) ++interviews_;
  stage_ = stage;
  if (std::find(stages_.begin(), stages_.end(), stage) == stages_.end()) stages_.push_back(stage);
  std::string name = stage == AutoplayStage::Interview
                         ? "interview" + std::to_string(interviews_) + "_first_" + language
                         : stage + "_" + language;
  // The set of names limits each picture to one per run, even if the stage is entered again.
  if (shot_.insert(name).second && takeScreenshot) takeScreenshot(name);
}

void AutoplayDriver::Finish(bool succeeded, std::string reason) {
  // The first outcome stands; later calls change nothing.
  if (outcome_.finished) return;
  if (flushHeld) flushHeld();
  outcome_ = {true, succeeded, stage_, std::move(reason)};
  if (succeeded) Engine::Log::Info("Autoplay reached the certificate.");
  else Engine::Log::Error("Autoplay stopped at stage " + stage_ + ": " + outcome_.reason);
}

void AutoplayDriver::Update() {
  if (outcome_.finished) return;
  double now = Engine::Time::time;
  // A negative lastProgress_ means the clock has not started. While busy() holds, the clock keeps
  // restarting, so long work is not taken for being stuck.
  if (lastProgress_ < 0 || (busy && busy())) lastProgress_ = now;
  if (now < nextPress_) return;
  std::vector<AutoplayCandidate> candidates = Pressable();
  if (candidates.empty()) {
    if (now - lastProgress_ >= stuckSeconds)
      Finish(false, "no control could be pressed for " + std::to_string(static_cast<int>(stuckSeconds)) + " seconds");
    return;
  }
  std::vector<const AutoplayHint*> seen;
  for (const AutoplayCandidate& c : candidates) seen.push_back(c.hint);
  // Compares the hints by address and order, so a control that appears, goes or moves in the list
  // restarts the settling time. The old pointers are compared but not followed, since their
  // objects may be gone.
  if (seen != lastSeen_) {
    lastSeen_ = std::move(seen);
    seenSince_ = now;
  }
  if (now - seenSince_ < settleSeconds) return;
  // Controls still fading in (the next options of a line) are waited for, a few seconds at most.
  if (FadingIn() > 0 && now - seenSince_ < maxFadeWaitSeconds) return;
  // Checked before the policy is asked, so reaching the certificate ends the run without pressing
  // anything on it.
  for (const AutoplayCandidate& c : candidates)
    if (c.hint->stage == AutoplayStage::Certificate) {
      EnterStage(AutoplayStage::Certificate);
      Finish(true, "");
      return;
    }
  int chosen = policy.Choose(candidates);
  // A negative choice means the policy refuses every candidate. The stuck clock keeps running from
  // the last press or busy moment.
  if (chosen < 0) {
    EnterStage(candidates.front().hint->stage);  // shown, though nothing on it may be pressed
    if (now - lastProgress_ >= stuckSeconds) Finish(false, "no control it may press for " + std::to_string(static_cast<int>(stuckSeconds)) + " seconds");
    return;
  }
  AutoplayHint* hint = candidates[chosen].hint;
  EnterStage(hint->stage);
  if (hint->stage == AutoplayStage::Interview && holdScreenshot)
    holdScreenshot("interview" + std::to_string(interviews_) + "_last_" + language);
  // Recorded as stage/action/value, with the last part left out when empty. The hint is read
  // before the click because the click may change or remove the screen it belongs to.
  presses_.push_back(hint->stage + "/" + hint->action + (hint->value.empty() ? "" : "/" + hint->value));
  Engine::Log::Info("Autoplay presses " + presses_.back());
  Engine::EventSystem::Current().Click(hint->GetObject());
  lastProgress_ = now;
  nextPress_ = now + pressInterval;
}

}  // namespace Vantor
