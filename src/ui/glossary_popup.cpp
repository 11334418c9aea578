#include "ui/glossary_popup.h"

#include "analytics/event_attribute.h"
#include "engine/log.h"
#include "engine/ui/event_system.h"
#include "services/services.h"
#include "text_audio/glossary/glossary_manager.h"

namespace Brindle {

namespace {
bool LinksOn() { return GlossaryManager::Instance() && GlossaryManager::Instance()->LinksEnabled(); }
}  // namespace

GlossaryPopup::~GlossaryPopup() {
  if (!openingLinks_) return;
  auto& events = Engine::EventSystem::Current();
  events.openLink = nullptr;
  events.openLinksActive = nullptr;
}

void GlossaryPopup::HandleInitialize() {
  auto* manager = GlossaryManager::Instance();
  if (!manager) return;
  callback = manager->OnRequestGlossary.Scoped([this](const std::string& term) { ShowTerm(term); });
  if (auto* button = closeButton.Get()) closeClick_ = button->onClick.Scoped([this] { RequestClose(); });
  // Every glossary link the screens draw opens here, by tap or keyboard, also where no glossed
  // text handles it (a briefing's notes, a finding on a card).
  auto& events = Engine::EventSystem::Current();
  events.openLink = [](const std::string& term) {
    if (LinksOn()) GlossaryManager::Instance()->RequestGlossary(term);
  };
  events.openLinksActive = [] { return LinksOn(); };
  openingLinks_ = true;
}

void GlossaryPopup::ShowTerm(const std::string& term) {
  // A request that arrives while the popup is open is dropped, so the term on show stays.
  if (IsOpen()) return;
  Open();
  if (auto* on = toOnTimeline.Get()) {
    on->Stop();
    on->Play();
  }
  auto* manager = GlossaryManager::Instance();
  // The entry is null without a manager, a current glossary or a match; the popup then shows the
  // raw key with an empty definition.
  const Glossary::Entry* entry = manager && manager->Current() ? manager->Current()->Get(term) : nullptr;
  if (!entry)
    Engine::Log::Warning("The glossary has no entry for '" + term + "'", this);
  // The key is the same in every language; the entry's first term is the word in this language.
  if (auto* field = termField.Get()) field->SetText(entry && !entry->Terms.empty() ? entry->Terms.front() : term);
  if (auto* field = definitionField.Get()) field->SetText(entry ? entry->Definition : std::string());
  auto& analytics = Tessary::Services::AnalyticsManager;
  auto& saves = Tessary::Services::SaveManager;
  if (analytics && saves)
    analytics->PushEvent("glossaryUsed", "game", true, saves->SaveState().PlaythroughId,
                         {Tessary::EventAttribute::Create("term", term)});
}

void GlossaryPopup::RequestClose() {
  // Further clicks during the closing animation must not start a second routine.
  if (isClosing || !IsOpen()) return;
  isClosing = true;
  StartRoutine(CloseCR());
}

Engine::Routine GlossaryPopup::CloseCR() {
  if (auto* off = toOffTimeline.Get()) {
    off->Stop();
    off->Play();
    // The timeline may be destroyed during the wait; a dead one counts as finished, so the popup
    // still closes.
    Engine::Weak<Engine::Timeline> watched = off;
    // A named wait: g++ 12 destroys a temporary wait's captures twice.
    Engine::Until hidden([watched] { return !watched || !watched->IsPlaying(); });
    co_await hidden;
  }
  // Unless the flag is cleared, later close requests would be ignored.
  isClosing = false;
  Close();
}

}  // namespace Brindle
