// The two buttons of a choice slot: the choice button (a line the player can say) and the award
// button (a key finding to collect).
#pragma once

#include <functional>
#include <string>

#include "engine/math.h"
#include "engine/object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "text_audio/localized_text.h"

namespace Vantor {

// A line the player can choose. A click runs the kept callback once; a second click does nothing.
class InterviewActionButton : public Engine::Component {
 public:
  Engine::Weak<Engine::Text> content;
  Engine::Weak<Engine::Button> button;  // the one on the same object when not set
  std::function<void()> clickCallback;

  // Replaces the click listeners with HandleClick, keeps onClick, shows content and is usable exactly
  // when isAvailable.
  virtual void SetContent(const std::string& content, bool isAvailable, std::function<void()> onClick);
  void HandleClick();  // drops the listeners, then runs the kept callback
  bool IsAvailable() const;

 protected:
  void Awake() override;
  void OnDestroy() override;
  Engine::Button* TheButton();
  void Rewire(std::function<void()> onClick, bool isAvailable);
};

// The game's choice button: the content is a key, and a visited line is dimmed.
class VantorInterviewActionButton : public InterviewActionButton {
 public:
  Engine::Weak<Brindle::LocalizedText> localizedText;
  Engine::Weak<Engine::Image> background;  // optional
  Engine::Weak<Engine::Text> text;         // optional
  Engine::Weak<Engine::Object> visitedMark; // optional: the tick shown on a visited line
  Engine::Color dimmedBackgroundColor, dimmedTextColor, defaultBackgroundColor, defaultTextColor;

  void SetContent(const std::string& contentKey, bool isAvailable, std::function<void()> onClick) override;
};

// A key finding to collect. A click runs the kept callback once; later clicks do nothing until new content.
class InterviewAcquisitionButton : public Engine::Component {
 public:
  Engine::Weak<Engine::Button> button;  // the one on the same object when not set
  Engine::Weak<Engine::Text> header;
  Engine::Weak<Engine::Text> content;
  std::function<void()> onClick;

  virtual void SetContent(const std::string& header, const std::string& content, std::function<void()> onClick);
  void HandleClick();

 protected:
  void Awake() override;  // its button's click calls HandleClick
  void OnDestroy() override;

 private:
  Engine::Subscription click_;
};

// The game's award button: the content is a key; the header is not shown.
class VantorInterviewAcquisitionButton : public InterviewAcquisitionButton {
 public:
  Engine::Weak<Brindle::LocalizedText> localizedText;

  void SetContent(const std::string& header, const std::string& contentKey, std::function<void()> onClick) override;
};

}  // namespace Vantor
