/*
 * Builds the credits roll from creditList and keeps it scrolling. Credits copies a row template
 * per entry when it initialises, and opens and closes with optional animations. AutoScrollRect
 * runs one endless routine while it is enabled, moving the content a little each frame and jumping
 * back to the top when the bottom edge is reached.
 */
#include "ui/frontend/credits.h"

#include "engine/time.h"
#include "engine/ui/text.h"
#include "text_audio/localized_text.h"

namespace Tessary {

namespace {
// A credit text written as a string-table key ("UI/Title/Credits/Team") rather than a name.
bool IsKey(const std::string& text) {
  // "Art / Sound" has a slash but also spaces, so it stays plain text; "Art/Sound" would be taken
  // for a key.
  return text.find('/') != std::string::npos && text.find(' ') == std::string::npos;
}

// A copy of a row template under the same parent, shown, with its texts filled in order.
Engine::Object* CopyRow(Engine::Object* templ, const std::vector<std::string>& texts) {
  Engine::Object* row = Engine::Object::Create(templ->Name() + "Row", templ->Parent());
  row->Transform() = templ->Transform();
  std::vector<Engine::Text*> fields;
  // Only direct children are copied, and of their components only Text. The order of the children
  // decides which field gets which text, so the name must come before the title.
  for (Engine::Object* child : templ->Children()) {
    Engine::Object* copy = Engine::Object::Create(child->Name(), row);
    copy->Transform() = child->Transform();
    if (auto* source = child->GetComponent<Engine::Text>()) {
      auto* text = copy->AddComponent<Engine::Text>();
      text->fontSize = source->fontSize;
      text->color = source->color;
      text->bold = source->bold;
      text->italic = source->italic;
      text->alignment = source->alignment;
      text->verticalAlignment = source->verticalAlignment;
      text->family = source->family;
      text->wrap = source->wrap;
      fields.push_back(text);
    }
  }
  for (size_t i = 0; i < texts.size() && i < fields.size(); ++i) {
    if (IsKey(texts[i])) fields[i]->GetObject()->AddComponent<Brindle::LocalizedText>(Brindle::LocalizationKey(texts[i]));
    else fields[i]->SetText(texts[i]);
  }
  row->SetActive(true);
  return row;
}
}  // namespace

void Credits::Awake() {
  if (auto* p = personTemplate.Get()) p->SetActive(false);
  if (auto* o = organizationTemplate.Get()) o->SetActive(false);
}

void Credits::HandleInitialize() {
  if (auto* close = closeButton.Get()) closeClick_ = close->onClick.Scoped([this] { Close(); });
  for (const CreditEntry& entry : creditList) {
    if (entry.m_title.empty()) {
      if (auto* o = organizationTemplate.Get()) CopyRow(o, {entry.m_name});
    } else if (auto* p = personTemplate.Get()) {
      CopyRow(p, {entry.m_name, entry.m_title});
    }
  }
  // Moved after the rows are built, so the logos follow the names in their list order and the
  // spacer ends up last.
  for (auto& logo : companyLogos)
    if (auto* l = logo.Get()) l->SetAsLastSibling();
  if (auto* spacer = footerSpacer.Get()) spacer->SetAsLastSibling();
}

void Credits::HandleOpen() {
  UIRoot::HandleOpen();
  if (auto* on = creditsToOn.Get()) on->Play();
}

void Credits::HandleClose() {
  if (!creditsToOff.Get()) {
    UIRoot::HandleClose();
    return;
  }
  if (!closing_.IsRunning()) closing_ = StartRoutine(CloseCR());
}

Engine::Routine Credits::CloseCR() {
  if (auto* off = creditsToOff.Get()) off->Play();
  // The timeline is looked up again on each check because it may be destroyed during the wait,
  // which then ends the wait.
  co_await Engine::While([this] {
    auto* off = creditsToOff.Get();
    return off && off->IsPlaying();
  });
  UIRoot::HandleClose();
}

void AutoScrollRect::OnEnable() {
  // 1 is the top and 0 the bottom, so the roll starts just below the top.
  if (auto* view = m_ScrollRect.Get()) view->SetVerticalNormalizedPosition(0.98f);
  m_ScrollAnim.Replace(*this, ScrollCR());
}

void AutoScrollRect::OnDisable() { m_ScrollAnim.Stop(); }

Engine::Routine AutoScrollRect::ScrollCR() {
  while (true) {
    auto* view = m_ScrollRect.Get();
    auto* content = m_Content.Get();
    if (view && content) {
      // The roll moves up (canvas y grows downward); the view keeps the content inside its edges,
      // so reaching the bottom edge is the moment to wrap around to the top.
      if (!m_MouseControlling && !m_Paused)
        content->Transform().anchoredPosition.y -= m_ScrollSpeed * static_cast<float>(Engine::Time::deltaTime);
      // Checked even while the roll is held, so dragging to the bottom wraps around as well.
      float position = view->VerticalNormalizedPosition();
      if (position <= 0) view->SetVerticalNormalizedPosition(1);
    }
    co_await Engine::NextFrame();
  }
}

}  // namespace Tessary
