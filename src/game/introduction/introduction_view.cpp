/*
 * Drives the introduction through one animator, whose Selection integer is both the page shown and
 * the guard that decides which clicks count. Choosing a card stores the choice in the game manager
 * and starts a routine that swaps or closes the banner and waits for animation layers, with the
 * next page's widgets filled before that page is selected. Pressing proceed reports the choices
 * and raises the leave event; a reset returns the animator to no page.
 */
#include "game/introduction/introduction_view.h"

#include "content/gameplay_events.h"
#include "engine/log.h"
#include "game/contracts/banner_keys.h"
#include "game/contracts/stage_events.h"
#include "game/director/game_director.h"
#include "game/paper/view_timing.h"
#include "game/vantor_game_manager.h"
#include "text_audio/audio_manager.h"

namespace Vantor {

namespace {
RuntimeChallenge* Challenge() {
  VantorGameManager* manager = VantorGameManager::VantorInstance();
  return manager ? manager->ActiveChallenge() : nullptr;
}
}  // namespace

void IntroductionView::OnEnable() {
  // The event is static, so the subscription must end in OnDisable, or a disabled view would go on
  // reacting to clicks.
  presidentSelected_ = PresidentSelectButton::PresidentSelected.Scoped(
      [this](PresidentSelectButton* button) { OpenChallengeSelection(button); });
}

void IntroductionView::OnDisable() { presidentSelected_.Reset(); }

void IntroductionView::SetBool(const std::string& name, bool value) {
  if (auto* animator = animatorPrimary.Get()) animator->SetBool(name, value);
}

void IntroductionView::SetInt(const std::string& name, int value) {
  if (auto* animator = animatorPrimary.Get()) animator->SetInteger(name, value);
}

int IntroductionView::Page() const {
  auto* animator = animatorPrimary.Get();
  return animator ? animator->GetInteger(selectionInt) : 0;
}

// Also the target of the banner's back arrow, so a president picked earlier is cleared before the
// choice is offered again.
void IntroductionView::OpenPresidentSelection() {
  if (VantorGameManager* manager = VantorGameManager::VantorInstance()) manager->ClearPresident();
  ViewTiming::RunBlocked(*this, OpenPresidentSelectionCR());
}

Engine::Routine IntroductionView::OpenPresidentSelectionCR() {
  co_await ViewTiming::CloseBanner();
  co_await ViewTiming::OpenBanner(BannerLocalizationKeys::presidentSelectKey);
  // Buttons are filled before the page is selected, so it doesn't open on old cards.
  SetupPresidentButtons();
  SetBool(activeBool, true);
  SetInt(selectionInt, 1);
  co_await ViewTiming::WaitForLayer(animatorPrimary, presidentAnimationLayer);
}

void IntroductionView::OpenChallengeSelection(PresidentSelectButton* button) {
  // Selection moves to 2 within this same call, before the routine starts, so a second click finds
  // the page changed and is dropped.
  if (!button || !button->President() || Page() != 1) return;  // only from the president page, once
  if (VantorGameManager* manager = VantorGameManager::VantorInstance()) manager->SelectPresident(*button->President());
  SetupChallengeButtons(*button->President());
  SetInt(selectionInt, 2);
  ViewTiming::RunBlocked(*this, OpenChallengeSelectionCR());
}

Engine::Routine IntroductionView::OpenChallengeSelectionCR() {
  co_await ViewTiming::CloseBanner();
  SetBool(activeBool, true);
  co_await ViewTiming::WaitForLayerWithFrame(animatorPrimary, presidentAnimationLayer);
  ViewTiming::OpenBannerNow(BannerLocalizationKeys::challengeSelectKey, [this] { OpenPresidentSelection(); });
  co_await ViewTiming::WaitForLayer(animatorPrimary, challengeAnimationLayer);
}

void IntroductionView::SelectChallenge(int index) {
  // Selection stays 2 until the report routine has closed the banner, so the page check alone
  // would let a second click through; the running routine covers that gap.
  if (Page() != 2 || openHistoricalReportCoroutine.IsRunning()) return;  // a second quick press does nothing
  VantorGameManager* manager = VantorGameManager::VantorInstance();
  if (manager) manager->SelectChallenge(index);
  OpenHistorialReport();
}

void IntroductionView::OpenHistorialReport() {
  if (openHistoricalReportCoroutine.IsRunning()) return;
  // Each new report visit arms the proceed button again.
  left_ = false;
  openHistoricalReportCoroutine = ViewTiming::RunBlocked(*this, OpenHistoricalReportCR());
}

Engine::Routine IntroductionView::OpenHistoricalReportCR() {
  co_await ViewTiming::CloseBanner();
  PopulateText();
  SetBool(activeBool, true);
  SetInt(selectionInt, 3);
  // The report stands alone for a while before proceed appears, 2 seconds by default; the
  // voice-over starts after the wait for the button's layer.
  co_await Engine::Seconds(historicalReportProceedButtonTime);
  SetBool(proceedButtonBool, true);
  co_await ViewTiming::WaitForLayer(animatorPrimary, proceedButtonAnimationLayer);
  if (auto* vo = historicalReportVO.Get()) vo->Play();
}

void IntroductionView::LeaveIntroductionView() {
  if (left_ || Page() != 3) return;
  // Set before anything is pushed or raised, so a repeated press can't report the choices twice.
  left_ = true;
  Tessary::AudioManager::StopVO();
  RuntimeChallenge* challenge = Challenge();
  // Without an active challenge no gameplay events are pushed, but the stage is still left. A
  // missing record is sent as an empty id.
  if (challenge) {
    PresidentData* president = challenge->President();
    ChallengeData* chosen = challenge->ChallengeReference();
    GameplayEvents::Push("presidentSelected", "game", true, challenge->PlaythroughId,
                         {{"president", president ? president->Id : std::string()}});
    GameplayEvents::Push("challengeSelected", "game", true, challenge->PlaythroughId,
                         {{"challenge", chosen ? chosen->Id : std::string()}});
  }
  StageEvents::LeaveIntroductionScreen.Raise();
}

void IntroductionView::CloseView() { ResetView(); }

void IntroductionView::ResetView() {
  SetBool(activeBool, false);
  SetInt(selectionInt, 0);
  SetBool(proceedButtonBool, false);
  // A report routine still waiting would otherwise set the proceed flag on a view that has been
  // reset.
  openHistoricalReportCoroutine.Stop();
}

Engine::Routine IntroductionView::ResetView_CR() {
  if (GameDirector* director = GameDirector::Instance()) director->CloseBanner();
  co_await Engine::NextFrame();
  ResetView();
}

void IntroductionView::SetupPresidentButtons() {
  VantorGameManager* manager = VantorGameManager::VantorInstance();
  const std::vector<PresidentData*> none;
  // With no manager the list is empty and each button is hidden.
  const auto& presidents = manager ? manager->Presidents() : none;
  for (size_t i = 0; i < presidentSelectButtons.size(); ++i) {
    PresidentSelectButton* button = presidentSelectButtons[i].Get();
    if (!button) continue;
    bool has = i < presidents.size() && presidents[i];
    if (has) button->Setup(*presidents[i]);
    button->GetObject()->SetActive(has);
  }
  if (presidents.size() > presidentSelectButtons.size())
    Engine::Log::Warning("More presidents than president buttons; the rest are not offered", this);
}

void IntroductionView::SetupChallengeButtons(const PresidentData& president) {
  const ChallengeData* challenges[] = {president.challenge1, president.challenge2};
  for (size_t i = 0; i < challengeSelectButtons.size(); ++i) {
    ChallengeSelectButton* button = challengeSelectButtons[i].Get();
    if (!button) continue;
    // Slots past the second have no challenge to show and are hidden.
    const ChallengeData* challenge = i < 2 ? challenges[i] : nullptr;
    if (challenge) button->Setup(*challenge);
    button->GetObject()->SetActive(challenge != nullptr);
  }
}

void IntroductionView::PopulateText() {
  RuntimeChallenge* challenge = Challenge();
  ChallengeData* chosen = challenge ? challenge->ChallengeReference() : nullptr;
  // Keeps the text already there when no challenge is chosen.
  if (!chosen) return;
  if (auto* name = challengeName.Get()) name->SetKey(Brindle::LocalizationKey(chosen->challengeName));
  if (auto* intro = challengeIntroduction.Get()) intro->SetKey(Brindle::LocalizationKey(chosen->challengeIntro));
}

}  // namespace Vantor
