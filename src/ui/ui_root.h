// UIRoot: the top of one screen, panel or dialog. It knows whether it is open, runs its one-time
// set-up before it first opens, and tells listeners when it opens, closes and is destroyed. The
// UIDirectory registers roots under their id; game code opens and closes screens through it.
//
// Subclasses that animate override HandleOpen/HandleClose: an opening activates the object, sets
// IsOpen and calls DispatchOnOpen(); a closing runs its hide animation first and only then
// deactivates the object, clears IsOpen and calls DispatchOnClose() (or calls the base HandleClose).
#pragma once

#include <string>

#include "engine/event.h"
#include "engine/object.h"

namespace Tessary {

class UIDirectory;

class UIRoot : public Engine::Component {
 public:
  bool m_overrideId = true;  // use m_id as the id
  std::string m_id;          // the id, set per screen

  Engine::Event<> OnOpen;    // the root has opened
  Engine::Event<> OnClose;   // the root has closed
  Engine::Event<> OnUnload;  // the root's object is being destroyed

  // m_id when m_overrideId is set, otherwise the bare name of the root's class.
  std::string Id() const;
  bool IsOpen() const { return m_isOpen; }
  bool IsInitialized() const { return m_isInitialized; }

  void Open();        // opens if closed, running the one-time set-up first if it has not run
  void Close();       // closes if open
  void Initialize();  // marks it initialized, hides it and runs HandleInitialize (the directory calls it)

 protected:
  virtual void HandleInitialize() {}
  virtual void HandleOpen();   // activates the object, sets IsOpen, fires OnOpen
  virtual void HandleClose();  // deactivates the object, clears IsOpen, fires OnClose
  void DispatchOnOpen() { OnOpen.Raise(); }
  void DispatchOnClose() { OnClose.Raise(); }
  void SetIsOpen(bool open) { m_isOpen = open; }
  void OnDestroy() override;

 private:
  friend class UIDirectory;  // CloseAll calls HandleClose directly
  bool m_isOpen = false;
  bool m_isInitialized = false;
};

}  // namespace Tessary
