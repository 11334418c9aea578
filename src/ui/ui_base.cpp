/*
 * Links one screen to its manager's bus: a broadcast names a screen, and the handlers act only
 * when that screen is this one. SetMessenger starts the link with the object hidden, HandleOpen
 * and HandleClose switch it, and OnDestroy ends the link and reports the screen as unloaded.
 */
#include "ui/ui_base.h"

#include <climits>
#include <typeinfo>

#include "ui/ui_mgr.h"
#include "util/type_name.h"

namespace Tessary {

UIBase::~UIBase() = default;

std::string UIBase::Id() const { return m_overrideId ? m_id : Brindle::BareTypeName(typeid(*this)); }

void UIBase::SetMessenger(std::shared_ptr<Brindle::MiniMsngr> bus) {
  // Leaves the previous bus first, so a second call does not keep the screen registered there.
  LeaveBus();
  m_messenger = std::move(bus);
  if (m_messenger) {
    m_messenger->Register<UIBase*>(UIMgr::OnOpened, {this, &UIBase::HandleRootOpened, "HandleRootOpened"}, INT_MIN);
    m_messenger->Register<UIBase*>(UIMgr::OnClosed, {this, &UIBase::HandleRootClosed, "HandleRootClosed"}, INT_MIN);
  }
  if (auto* object = GetObject()) object->SetActive(false);
}

void UIBase::HandleRootOpened(UIBase* const& screen) {
  // A screen still running its hide transition reopens.
  if (screen == this && (!m_isOpen || IsClosing())) HandleOpen();
}

void UIBase::HandleRootClosed(UIBase* const& screen) {
  if (screen == this && m_isOpen) HandleClose();
}

void UIBase::HandleOpen() {
  if (!m_isInitialized) {
    // Marked before the call, so HandleInitialize runs once even if it leads back into HandleOpen.
    m_isInitialized = true;
    HandleInitialize();
  }
  if (auto* object = GetObject()) object->SetActive(true);
  m_isOpen = true;
}

void UIBase::HandleClose() {
  if (auto* object = GetObject()) object->SetActive(false);
  m_isOpen = false;
}

void UIBase::LeaveBus() {
  if (!m_messenger) return;
  m_messenger->Deregister<UIBase*>(UIMgr::OnOpened, {this, &UIBase::HandleRootOpened, "HandleRootOpened"});
  m_messenger->Deregister<UIBase*>(UIMgr::OnClosed, {this, &UIBase::HandleRootClosed, "HandleRootClosed"});
}

void UIBase::OnDestroy() {
  if (!m_messenger) return;
  LeaveBus();
  // The local pointer keeps the bus alive through the broadcast, even if a listener releases the
  // manager's own.
  auto bus = std::move(m_messenger);
  m_messenger = nullptr;
  bus->Broadcast<UIBase*>(UIMgr::OnUnloaded, this);
}

}  // namespace Tessary
