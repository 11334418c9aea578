// GlossedText: beside a Text (and usually its LocalizedText), colours and decorates every glossary
// link (<link=key>term</link>) with a GlossedTextStyle, and asks the GlossaryManager to show the
// term when the player taps a link or presses Enter on one that has keyboard focus. Switching links off, or disabling the component, shows the
// text undecorated; taps then do nothing.
//
// Pointer positions are canvas units, so no camera is needed to find the link under a tap.
// Set the fields before the object becomes active.
#pragma once

#include <memory>
#include <string>

#include "engine/event.h"
#include "engine/math.h"
#include "engine/object.h"
#include "engine/ui/pointer_events.h"
#include "engine/ui/text.h"
#include "text_audio/glossary/glossed_text_style.h"

namespace Brindle {

class GlossedText : public Engine::Component, public Engine::IPointerClickHandler, public Engine::ILinkHandler {
 public:
  std::shared_ptr<GlossedTextStyle> linkStyle;  // a default style (opaque black) when unset
  bool isOnButton = false;     // the text lies on a button: taps reach the button unless they hit a link
  bool isScreenSpace = false;  // kept for scenes authored with it; positions are canvas units either way

  ~GlossedText() override;

  void Refresh() { Refresh(false); }
  // Re-renders the localized text first when doLocalizedRefresh, then decorates the links (when
  // links are on and the component is active) and rebuilds the layout.
  void Refresh(bool doLocalizedRefresh);
  const Engine::Color& PrevGlossColor() const { return prevGlossColor; }
  // The markup a link gets around it for a colour: open tags + "<color=#RRGGBB>" before, "</color>" +
  // close tags after.
  static std::string ColorTag(const Engine::Color& color);

  void OnPointerClick(const Engine::PointerEvent& event) override;
  // The keyboard's way in: a focused link opens its term while links are on.
  bool AcceptsLinks() const override;
  void OnLinkActivated(const std::string& linkId) override;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  Engine::Text* TextComponent() const { return textCached.Get(); }
  const GlossedTextStyle& Style();
  void Subscribe();
  void RequestLinkAt(Engine::Vec2 canvasPoint);
  std::string Decorate(const std::string& text);

  Engine::Weak<Engine::Text> textCached;
  Engine::Color prevGlossColor{0, 0, 0, 1};
  std::string undecorated_;  // the text before the decoration this component last wrote
  std::string decorated_;    // what it wrote
  bool refreshing_ = false;
  Engine::Subscription linksToggled_, localizedRefresh_, styleChanged_;
};

}  // namespace Brindle
