#include "text_audio/glossary/glossed_text.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/ui/event_system.h"
#include "text_audio/glossary/glossary_manager.h"
#include "text_audio/language_manager.h"
#include "text_audio/localized_text.h"

namespace Brindle {

namespace {
void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
  if (from.empty()) return;
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
}
int Channel(float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); }
}  // namespace

GlossedText::~GlossedText() = default;

std::string GlossedText::ColorTag(const Engine::Color& color) {
  char buffer[24];
  std::snprintf(buffer, sizeof buffer, "<color=#%02X%02X%02X>", Channel(color.r), Channel(color.g), Channel(color.b));
  return buffer;
}

const GlossedTextStyle& GlossedText::Style() {
  if (!linkStyle) linkStyle = std::make_shared<GlossedTextStyle>();
  return *linkStyle;
}

void GlossedText::Awake() {
  textCached = GetComponent<Engine::Text>();
  if (auto* text = TextComponent()) {
    // On a button the text is hit only on its links: a tap elsewhere reaches the button, a tap on
    // a link opens the term and leaves the button unpressed (the event system decides at hit time).
    if (isOnButton) text->hitOnlyLinks = true;
    text->overrideColorTags = false;              // the link colour must show
  }
  Subscribe();
}

void GlossedText::Subscribe() {
  if (!linksToggled_)
    if (auto* manager = GlossaryManager::Instance())
      linksToggled_ = manager->OnLinksToggled.Scoped([this](bool) {
        if (GetObject() && GetObject()->ActiveInHierarchy()) Refresh(true);
      });
  if (!localizedRefresh_)
    if (auto* localized = GetComponent<LocalizedTextBase>())
      localizedRefresh_ = localized->OnRefresh().Scoped([this] {
        if (!refreshing_ && GetObject() && GetObject()->ActiveInHierarchy()) Refresh(false);
      });
}

void GlossedText::OnEnable() {
  Subscribe();
  Style();
  styleChanged_ = linkStyle->StyleChanged.Scoped([this] { Refresh(); });
  prevGlossColor = Style().Color();
  Refresh(true);
}

void GlossedText::OnDisable() {
  styleChanged_.Reset();
  Refresh(true);
}

void GlossedText::OnDestroy() {
  linksToggled_.Reset();
  localizedRefresh_.Reset();
  styleChanged_.Reset();
}

std::string GlossedText::Decorate(const std::string& text) {
  const GlossedTextStyle& style = Style();
  std::string result = text;
  ReplaceAll(result, "<link=", style.TmpMarkupOpenTags() + ColorTag(style.Color()) + "<link=");
  ReplaceAll(result, "</link>", "</link></color>" + style.TmpMarkupCloseTags());
  return result;
}

void GlossedText::Refresh(bool doLocalizedRefresh) {
  auto* text = TextComponent();
  auto* manager = GlossaryManager::Instance();
  if (!text || text->GetText().empty() || !LanguageManager::Instance() || !manager) return;
  if (doLocalizedRefresh)
    if (auto* localized = GetComponent<LocalizedTextBase>()) {
      refreshing_ = true;
      localized->Refresh();
      refreshing_ = false;
    }
  // Start again from the plain text: the one this component decorated last time, unless someone
  // has written a new text since. So decorations never pile up and authored colour tags stay intact.
  std::string plain = text->GetText() == decorated_ && !decorated_.empty() ? undecorated_ : text->GetText();
  bool decorate = manager->LinksEnabled() && IsActiveAndEnabled();
  std::string shown = decorate ? Decorate(plain) : plain;
  undecorated_ = plain;
  decorated_ = shown;
  text->SetText(shown);
  if (isOnButton) text->raycastTarget = decorate;
  prevGlossColor = Style().Color();
  text->Rebuild();
}

void GlossedText::RequestLinkAt(Engine::Vec2 canvasPoint) {
  auto* text = TextComponent();
  auto* manager = GlossaryManager::Instance();
  if (!text || !manager || !manager->LinksEnabled()) return;
  if (auto id = text->FindLinkAt(canvasPoint)) manager->RequestGlossary(*id);
}

void GlossedText::OnPointerClick(const Engine::PointerEvent& event) { RequestLinkAt(event.position); }

bool GlossedText::AcceptsLinks() const {
  auto* manager = GlossaryManager::Instance();
  return manager && manager->LinksEnabled();
}

void GlossedText::OnLinkActivated(const std::string& linkId) {
  if (AcceptsLinks()) GlossaryManager::Instance()->RequestGlossary(linkId);
}

}  // namespace Brindle
