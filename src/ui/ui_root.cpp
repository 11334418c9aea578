/*
 * Open and Close only check the flags and then hand over to virtual handlers, which change
 * m_isOpen themselves, so a subclass can put off the moment a root counts as closed.
 */
#include "ui/ui_root.h"

#include <typeinfo>

#include "util/type_name.h"

namespace Tessary {

std::string UIRoot::Id() const { return m_overrideId ? m_id : Brindle::BareTypeName(typeid(*this)); }

void UIRoot::Open() {
  if (m_isOpen) return;
  if (!m_isInitialized) {
    HandleInitialize();
    m_isInitialized = true;
  }
  HandleOpen();
}

void UIRoot::Close() {
  if (m_isOpen) HandleClose();
}

void UIRoot::Initialize() {
  // With the flag set here, a later Open skips HandleInitialize.
  m_isInitialized = true;
  if (auto* object = GetObject()) object->SetActive(false);
  HandleInitialize();
}

void UIRoot::HandleOpen() {
  if (auto* object = GetObject()) object->SetActive(true);
  m_isOpen = true;
  DispatchOnOpen();
}

void UIRoot::HandleClose() {
  if (auto* object = GetObject()) object->SetActive(false);
  m_isOpen = false;
  DispatchOnClose();
}

void UIRoot::OnDestroy() { OnUnload.Raise(); }

}  // namespace Tessary
