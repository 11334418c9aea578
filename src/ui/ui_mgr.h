// UIMgr: owns a fixed set of screens (UIBase) and a browser-like history of screen states.
// Navigation only edits the history; once per frame the manager compares the screens that are open
// with the current state and tells each screen, over its message bus, to open or close. Any number of
// navigations in one frame reach the screens as one change.
//
// Set the fields before the manager's object becomes active (build it inactive, then activate it):
// the limit is read at start, and the screens are made from their templates at the first scene load
// after that.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/event.h"
#include "engine/object.h"
#include "ui/nav_stack.h"
#include "ui/screen_state.h"
#include "ui/ui_base.h"
#include "util/mini_msg.h"
#include "util/mini_msngr.h"

namespace Tessary {

class UIMgr : public Engine::Component {
 public:
  // Builds one screen under parent and returns its object (which carries the UIBase).
  using ScreenTemplate = std::function<Engine::Object*(Engine::Object* parent)>;

  // ---- messages on the bus ----
  static inline const Brindle::MiniMsg OnStateOpened = Brindle::MiniMsg::Create("OnStateOpened").SetArgument<ScreenState>();
  static inline const Brindle::MiniMsg OnStateClosed = Brindle::MiniMsg::Create("OnStateClosed").SetArgument<ScreenState>();
  static inline const Brindle::MiniMsg OnOpened = Brindle::MiniMsg::Create("OnOpened").SetArgument<UIBase*>();
  static inline const Brindle::MiniMsg OnClosed = Brindle::MiniMsg::Create("OnClosed").SetArgument<UIBase*>();
  static inline const Brindle::MiniMsg OnUnloaded = Brindle::MiniMsg::Create("OnUnloaded").SetArgument<UIBase*>();

  // ---- settings ----
  uint16_t m_stackLimit = 50;
  LimitMode m_limitMode = LimitMode::Error;
  Engine::Weak<Engine::Object> m_container;     // parent of the screens; the manager's object when unset
  std::vector<ScreenTemplate> screenTemplates;  // the screens this manager owns

  UIMgr() : m_messenger(std::make_shared<Brindle::MiniMsngr>()) {}
  ~UIMgr() override;

  Brindle::MiniMsngr& Messenger() { return *m_messenger; }
  const std::optional<ScreenState>& Current() const { return m_stack.Current(); }
  const NavStack& Stack() const { return m_stack; }
  std::vector<UIBase*> Screens() const;       // the owned screens, in template order
  std::vector<UIBase*> CurrentlyOpen() const;  // the screens opened by the last update

  // ---- navigation ----
  // Shows exactly the screens of state (ArgumentNullException "state" when missing).
  void Open(const std::optional<ScreenState>& state, bool pushToStack = true);
  // Adds one owned screen to those open now; nothing when it is not owned or already open (the type
  // form then warns "Screen is already in that state!").
  void OpenSubPanel(const std::optional<ScreenType>& type, bool pushToStack = true);
  void OpenSubPanel(const std::string& id, bool pushToStack = true);
  template <typename T>
  void OpenSubPanel(bool pushToStack = true) {
    OpenSubPanel(ScreenType::Of<T>(), pushToStack);
  }
  // Removes one owned screen from those open now.
  void CloseSubPanel(const std::optional<ScreenType>& type, bool pushToStack = true);
  void CloseSubPanel(const std::string& id, bool pushToStack = true);
  template <typename T>
  void CloseSubPanel(bool pushToStack = true) {
    CloseSubPanel(ScreenType::Of<T>(), pushToStack);
  }
  void Back();
  void Forward();
  // Goes to the home state; with clearHistory the history then holds only it.
  void Home(bool clearHistory = false);
  void Clear();  // forgets the history; every screen closes at the next update

  // ---- queries ----
  bool IsOpen(const std::string& id) const;
  bool IsOpen(const ScreenType& type) const;
  bool IsClosed(const std::string& id) const;
  bool IsClosed(const ScreenType& type) const;

 protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  template <typename F>
  void Navigate(F change);
  UIBase* FindById(const std::string& id) const;
  UIBase* FindByType(const ScreenType& type) const;
  bool ChangeSubPanel(UIBase* screen, bool add, bool pushToStack);
  void InstantiateScreens();
  void HandleUnloaded(UIBase* const& screen);
  void ApplyState();

  std::shared_ptr<Brindle::MiniMsngr> m_messenger;
  std::vector<Engine::Weak<UIBase>> m_uiObjects;
  NavStack m_stack;
  std::vector<Engine::Weak<UIBase>> m_currentlyOpen;
  std::optional<ScreenState> m_cached;
  bool m_isStackDirty = false;
  bool m_instantiated = false;
  Engine::Subscription sceneLoaded_;
};

}  // namespace Tessary
