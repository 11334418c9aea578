// UIBase: a screen owned by a UIMgr. The manager's message bus tells it to open or close; it hears
// those messages before any other listener. UIStatic opens and closes at once.
#pragma once

#include <memory>
#include <string>

#include "engine/object.h"
#include "util/mini_msngr.h"

namespace Tessary {

class UIBase : public Engine::Component {
 public:
  bool m_overrideId = false;  // use m_id as the id
  std::string m_id;           // the id when overridden

  ~UIBase() override;

  // m_id when overridden, otherwise the bare name of the screen's class.
  std::string Id() const;
  bool IsOpen() const { return m_isOpen; }
  bool IsInitialized() const { return m_isInitialized; }
  // True while a hide transition runs (the screen still counts as open until it ends).
  virtual bool IsClosing() const { return false; }

  // Keeps the manager's bus, listens to its open and close messages and hides the screen.
  void SetMessenger(std::shared_ptr<Brindle::MiniMsngr> bus);
  const std::shared_ptr<Brindle::MiniMsngr>& Messenger() const { return m_messenger; }

 protected:
  virtual void HandleInitialize() {}
  virtual void HandleOpen();   // initializes on first use, activates the object, sets IsOpen
  virtual void HandleClose();  // deactivates the object, clears IsOpen
  void SetIsOpen(bool open) { m_isOpen = open; }
  void OnDestroy() override;   // leaves the bus and tells the manager it is gone

 private:
  void HandleRootOpened(UIBase* const& screen);
  void HandleRootClosed(UIBase* const& screen);
  void LeaveBus();
  bool m_isOpen = false;
  bool m_isInitialized = false;
  std::shared_ptr<Brindle::MiniMsngr> m_messenger;
};

// A managed screen that shows and hides at once.
class UIStatic : public UIBase {};

}  // namespace Tessary
