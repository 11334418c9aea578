// Credits: the roll of people and organisations, built from a list of entries, with a close button.
// AutoScrollRect rolls the list upward by itself, pausing while the player drags or presses it, and
// wraps around at the end.
#pragma once

#include <string>
#include <vector>

#include "engine/anim/timeline.h"
#include "engine/routine.h"
#include "engine/ui/button.h"
#include "engine/ui/pointer_events.h"
#include "engine/ui/scroll_rect.h"
#include "ui/ui_root.h"

namespace Tessary {

// One credit: a person (name and title) or, with an empty title, an organisation. Either text may be
// a string-table key (a path without spaces, "UI/Title/Credits/Team"), shown in the current language.
struct CreditEntry {
  std::string m_name;
  std::string m_title;  // empty for an organisation
};

class Credits : public UIRoot {
 public:
  Engine::Weak<Engine::Button> closeButton;
  Engine::Weak<Engine::Object> personTemplate;        // row with two texts: name, title
  Engine::Weak<Engine::Object> organizationTemplate;  // row with one text: name
  Engine::Weak<Engine::Object> footerSpacer;
  std::vector<Engine::Weak<Engine::Object>> companyLogos;  // kept at the end of the list
  std::vector<CreditEntry> creditList;
  Engine::Weak<Engine::Timeline> creditsToOn, creditsToOff;  // optional

 protected:
  void Awake() override;             // hides both row templates
  void HandleInitialize() override;  // wires close and builds the rows
  void HandleOpen() override;
  void HandleClose() override;

 private:
  Engine::Routine CloseCR();
  Engine::Subscription closeClick_;
  Engine::RoutineHandle closing_;
};

class AutoScrollRect : public Engine::Component, public Engine::IPointerDownHandler, public Engine::IPointerUpHandler {
 public:
  Engine::Weak<Engine::Object> m_Content;
  Engine::Weak<Engine::ScrollRect> m_ScrollRect;
  float m_ScrollSpeed = 1;  // canvas units per second

  void Pause() { m_Paused = true; }
  void Resume() { m_Paused = false; }
  bool IsPaused() const { return m_Paused; }
  void SetMouseControlling(bool controlling) { m_MouseControlling = controlling; }  // drag or press on the view
  // A press on the view (which a drag starts with) holds the roll until the release.
  void OnPointerDown(const Engine::PointerEvent&) override { m_MouseControlling = true; }
  void OnPointerUp(const Engine::PointerEvent&) override { m_MouseControlling = false; }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  Engine::Routine ScrollCR();
  bool m_MouseControlling = false;
  bool m_Paused = false;
  Engine::RoutineHandle m_ScrollAnim;
};

}  // namespace Tessary
