/*
 * Turns navigation requests into open and close messages for its screens. Requests such as Open,
 * Back or Home change the history in m_stack at once but mark it dirty; the next Update calls
 * ApplyState, which compares the current state with m_currentlyOpen and broadcasts the differences
 * on the bus the screens listen to. Several requests between two updates therefore count as one
 * step. Screens come from templates built at the first scene load, and a destroyed screen reports
 * back through OnUnloaded and is dropped from the lists and the current state.
 */
#include "ui/ui_mgr.h"

#include <algorithm>
#include <typeindex>

#include "engine/log.h"
#include "engine/scene.h"
#include "ui/ui_errors.h"

namespace Tessary {

UIMgr::~UIMgr() = default;

void UIMgr::Awake() {
  m_stack.SetLimit(m_stackLimit, m_limitMode);
  m_messenger->Register<UIBase*>(OnUnloaded, {this, &UIMgr::HandleUnloaded, "HandleUnloaded"}, 0);
  sceneLoaded_ = Engine::Scenes().OnSceneLoaded.Scoped([this](Engine::Scene*) {
    if (m_instantiated) return;
    m_instantiated = true;
    InstantiateScreens();
    sceneLoaded_.Reset();
  });
}

void UIMgr::InstantiateScreens() {
  Engine::Object* parent = m_container ? m_container.Get() : GetObject();
  // The copy is built under a hidden holder, so it starts hidden as a copy of a hidden template would.
  Engine::Object* holder = Engine::Object::Create("ScreenTemplates", GetObject());
  holder->SetActive(false);
  for (const auto& factory : screenTemplates) {
    if (!factory) continue;
    Engine::Object* copy = factory(holder);
    if (!copy) continue;
    copy->SetActive(false);
    // Moved out before the holder is destroyed at the end; a copy left inside would go with it.
    copy->SetParent(parent);
    copy->Transform().localScale = {1, 1};
    copy->Transform().anchoredPosition = {0, 0};
    auto* screen = copy->GetComponent<UIBase>();
    if (!screen) {
      Engine::Log::Warning("The screen template " + copy->Name() + " has no screen component", this);
      continue;
    }
    m_uiObjects.emplace_back(screen);
    screen->SetMessenger(m_messenger);
  }
  Engine::Object::Destroy(holder);
}

std::vector<UIBase*> UIMgr::Screens() const {
  std::vector<UIBase*> out;
  for (const auto& s : m_uiObjects)
    if (auto* screen = s.Get()) out.push_back(screen);
  return out;
}

std::vector<UIBase*> UIMgr::CurrentlyOpen() const {
  std::vector<UIBase*> out;
  for (const auto& s : m_currentlyOpen)
    if (auto* screen = s.Get()) out.push_back(screen);
  return out;
}

template <typename F>
void UIMgr::Navigate(F change) {
  // Remembers the state before the first of several changes: going from home to shop to map
  // between two updates keeps home, and ApplyState reports home closed and map opened.
  if (!m_isStackDirty) m_cached = m_stack.Current();
  m_isStackDirty = true;  // set first: an overflow in Error mode still leaves the push applied
  change();
}

void UIMgr::Open(const std::optional<ScreenState>& state, bool pushToStack) {
  if (!state) throw ArgumentNullException("state");
  Navigate([&] {
    if (pushToStack) m_stack.Push(state);
    else m_stack.Overwrite(state);
  });
}

UIBase* UIMgr::FindById(const std::string& id) const {
  for (auto* screen : Screens())
    if (screen->Id() == id) return screen;
  return nullptr;
}

UIBase* UIMgr::FindByType(const ScreenType& type) const {
  // Compares the exact class, so a screen derived from the asked type is not found.
  for (auto* screen : Screens())
    if (std::type_index(typeid(*screen)) == type.type) return screen;
  return nullptr;
}

bool UIMgr::ChangeSubPanel(UIBase* screen, bool add, bool pushToStack) {
  if (!screen) return false;
  std::vector<UIBase*> screens = CurrentlyOpen();
  if (add) {
    if (std::find(screens.begin(), screens.end(), screen) == screens.end()) screens.push_back(screen);
  } else {
    std::erase(screens, screen);
  }
  ScreenState next(screens);
  // An unchanged set makes no history entry, so Back does not step through identical states.
  if (m_stack.Current() && next.SetEquals(*m_stack.Current())) return false;
  Open(next, pushToStack);
  return true;
}

void UIMgr::OpenSubPanel(const std::optional<ScreenType>& type, bool pushToStack) {
  if (!type) throw ArgumentNullException("type");
  ScreenState::CheckType(*type);
  if (!ChangeSubPanel(FindByType(*type), true, pushToStack)) Engine::Log::Warning("Screen is already in that state!", this);
}

void UIMgr::OpenSubPanel(const std::string& id, bool pushToStack) {
  if (id.empty()) throw ArgumentNullException("id");
  ChangeSubPanel(FindById(id), true, pushToStack);
}

void UIMgr::CloseSubPanel(const std::optional<ScreenType>& type, bool pushToStack) {
  if (!type) throw ArgumentNullException("type");
  ScreenState::CheckType(*type);
  ChangeSubPanel(FindByType(*type), false, pushToStack);
}

void UIMgr::CloseSubPanel(const std::string& id, bool pushToStack) {
  if (id.empty()) throw ArgumentNullException("id");
  ChangeSubPanel(FindById(id), false, pushToStack);
}

void UIMgr::Back() {
  if (m_stack.CanGoBack()) Navigate([&] { m_stack.Back(); });
}

void UIMgr::Forward() {
  if (m_stack.CanGoForward()) Navigate([&] { m_stack.Forward(); });
}

void UIMgr::Home(bool clearHistory) {
  if (!m_stack.CanGoHome()) return;
  // Copied before Navigate, since clearing the history would take the home state with it.
  std::optional<ScreenState> home = m_stack.Home();
  Navigate([&] {
    if (clearHistory) m_stack.Clear();
    m_stack.Push(home);
  });
}

void UIMgr::Clear() {
  Navigate([&] { m_stack.Clear(); });
}

bool UIMgr::IsOpen(const std::string& id) const {
  auto* screen = FindById(id);
  return screen && screen->IsOpen();
}
bool UIMgr::IsOpen(const ScreenType& type) const {
  auto* screen = FindByType(type);
  return screen && screen->IsOpen();
}
bool UIMgr::IsClosed(const std::string& id) const {
  auto* screen = FindById(id);
  // An unknown id is neither open nor closed: IsOpen and IsClosed both return false.
  return screen && !screen->IsOpen();
}
bool UIMgr::IsClosed(const ScreenType& type) const {
  auto* screen = FindByType(type);
  return screen && !screen->IsOpen();
}

void UIMgr::Update() {
  if (m_isStackDirty) ApplyState();
}

void UIMgr::ApplyState() {
  auto bus = m_messenger;  // a handler may destroy this manager
  std::optional<ScreenState> current = m_stack.Current();
  // With screens 1 and 2 open and a state of 2 and 3, screen 1 is told to close, 2 hears nothing
  // and 3 is told to open. CurrentlyOpen returns a copy, so a screen destroyed by a handler can
  // shrink m_currentlyOpen during the loop.
  for (auto* screen : CurrentlyOpen())
    if (!current || !current->Contains(screen)) bus->Broadcast<UIBase*>(OnClosed, screen);
  if (current) {
    // Read again because the close handlers may have removed screens.
    std::vector<UIBase*> open = CurrentlyOpen();
    std::vector<UIBase*> matches = current->GetMatches(Screens());
    for (auto* screen : matches)
      if (std::find(open.begin(), open.end(), screen) == open.end()) bus->Broadcast<UIBase*>(OnOpened, screen);
    m_currentlyOpen.assign(matches.begin(), matches.end());
  } else {
    m_currentlyOpen.clear();
  }
  // State messages follow the screen messages, so their listeners run after the screens have been
  // told.
  if (m_cached) bus->Broadcast<ScreenState>(OnStateClosed, *m_cached);
  if (current) bus->Broadcast<ScreenState>(OnStateOpened, *current);
  m_cached.reset();
  m_isStackDirty = false;
}

void UIMgr::HandleUnloaded(UIBase* const& screen) {
  auto open = std::find_if(m_currentlyOpen.begin(), m_currentlyOpen.end(),
                           [screen](const Engine::Weak<UIBase>& w) { return w.Is(screen); });
  if (open != m_currentlyOpen.end()) {
    m_currentlyOpen.erase(open);
    std::vector<std::string> ids;
    for (auto* s : CurrentlyOpen())
      if (s != screen) ids.push_back(s->Id());
    // Replaces the current history entry without adding one, and without Navigate: the screen is
    // already going, so no close message is due.
    m_stack.Overwrite(ScreenState(ids));
  }
  // Also sweeps out references whose screens are already gone.
  std::erase_if(m_uiObjects, [screen](const Engine::Weak<UIBase>& w) { return w.Is(screen) || !w; });
}

void UIMgr::OnDestroy() {
  sceneLoaded_.Reset();
  auto bus = std::move(m_messenger);
  // Cleared before the screens are destroyed: their OnDestroy still broadcasts OnUnloaded on this
  // bus, and HandleUnloaded would erase from m_uiObjects while the loop below walks it.
  bus->Clear();
  // A fresh bus keeps m_messenger non-null for calls that come later.
  m_messenger = std::make_shared<Brindle::MiniMsngr>();
  for (auto it = m_uiObjects.rbegin(); it != m_uiObjects.rend(); ++it)
    if (auto* screen = it->Get())
      if (auto* object = screen->GetObject()) Engine::Object::Destroy(object);
  m_uiObjects.clear();
}

}  // namespace Tessary
