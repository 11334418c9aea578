// GlossaryPopup: the screen that answers a tapped glossary link. It shows the term and its
// definition from the current language's glossary, records the "glossaryUsed" event, and closes
// through its close button after its hide timeline. A request while it is open is ignored. It also
// opens every link of a text that has no glossed text of its own (the event system's openLink).
#pragma once

#include <string>

#include "engine/anim/timeline.h"
#include "engine/event.h"
#include "engine/routine.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "ui/ui_root.h"

namespace Brindle {

class GlossaryPopup : public Tessary::UIRoot {
 public:
  Engine::Weak<Engine::Text> termField;
  Engine::Weak<Engine::Text> definitionField;
  Engine::Weak<Engine::Button> closeButton;
  Engine::Weak<Engine::Timeline> toOnTimeline;
  Engine::Weak<Engine::Timeline> toOffTimeline;

  GlossaryPopup() { m_id = "GlossaryPopup"; }
  ~GlossaryPopup() override;

  bool IsClosing() const { return isClosing; }
  void ShowTerm(const std::string& term);  // what a request does
  void RequestClose();                     // what the close button does

 protected:
  void HandleInitialize() override;  // listens to the glossary manager's requests and the close button

 private:
  Engine::Routine CloseCR();
  bool isClosing = false;
  bool openingLinks_ = false;  // it opens the links no glossed text handles
  Engine::Subscription callback, closeClick_;
};

}  // namespace Brindle
