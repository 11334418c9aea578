#include "game/results/certificate_ui.h"

#include <ctime>

#include "content/content_lookup.h"
#include "content/runtime_challenge.h"
#include "content/score_manager.h"
#include "engine/host_page.h"
#include "engine/log.h"
#include "engine/render/display.h"
#include "engine/time.h"
#include "game/paper/paper_widgets.h"
#include "game/results/certificate_text.h"
#include "services/services.h"
#include "services/session_manager.h"
#include "text_audio/language_manager.h"
#include "text_audio/language_referencer.h"

namespace Vantor {

namespace {

bool IsEnglish(const Brindle::LanguagePtr& language) {
  // No language counts as English, so the date is then printed month first. The language code is
  // compared only when there is no LanguageReferencer.
  if (!language) return true;
  if (Tessary::LanguageReferencer::Instance()) return Tessary::LanguageReferencer::IsThisEnglish(language);
  return language->GetLanguageCode().ToString() == "en";
}

Brindle::LanguagePtr CurrentLanguage() {
  auto* languages = Brindle::LanguageManager::Instance();
  return languages ? languages->Current() : nullptr;
}

// No session, a logged-out player and a service that throws all give nullopt, which SetContent
// turns into the anonymous element.
std::optional<std::string> LoggedInPlayerName() {
  auto session = Tessary::Services::SessionManager;
  if (!session || !session->IsLoggedIn()) return std::nullopt;
  try {
    return session->UserDisplayName();
  } catch (const std::exception& e) {  // a service that has no display names
    Engine::Log::Info(std::string("No player name for the certificate: ") + e.what(), "CertificateUI");
    return std::nullopt;
  }
}

// "Certificate_2026-01-01_09-30-00.png" in local time on the engine clock.
std::string FileNameNow() {
  std::time_t now = static_cast<std::time_t>(Engine::Clock::Current().UtcNowMilliseconds() / 1000);
  std::tm local{};
  localtime_r(&now, &local);
  char name[64];
  // The name without ".png" is 31 characters long, and WriteCertificatePng cuts at that length to
  // number duplicates; a change to this pattern needs the same change there.
  std::strftime(name, sizeof name, "Certificate_%Y-%m-%d_%H-%M-%S.png", &local);
  return name;
}

void SetText(const Engine::Weak<Engine::Text>& field, std::string text) {
  if (auto* t = field.Get()) t->SetText(std::move(text));
}

}  // namespace

std::string CertificateUI::GetTimeInMinutesSeconds(double seconds) {
  return CertificateText::GetTimeInMinutesSeconds(seconds);
}

Engine::Object* CertificateUI::Page() const {
  Engine::Object* page = certificateCanvas.Get();
  return page ? page : GetObject();
}

void CertificateUI::HandleInitialize() {
  SetButtonsShown(true);
  if (auto* popup = takeaScreenshotPopup.Get()) {
    confirm_ = popup->OnConfirm.Scoped([this] {
      if (auto* p = takeaScreenshotPopup.Get()) p->Close();
      SaveCertificate();
    });
    // "Close" closes the prompt only: the certificate stays open to be read.
    cancel_ = popup->OnCancel.Scoped([this] {
      if (auto* p = takeaScreenshotPopup.Get()) p->Close();
    });
  }
  if (auto* button = printButton.Get()) printClick_ = button->onClick.Scoped([this] { SaveCertificate(); });
  if (auto* button = backButton.Get()) backClick_ = button->onClick.Scoped([this] { Close(); });
  if (auto* button = popupClose.Get())
    popupCloseClick_ = button->onClick.Scoped([this] {
      if (auto* p = takeaScreenshotPopup.Get()) p->Close();
    });
  if (auto* button = fullScreenClose.Get()) fullScreenClick_ = button->onClick.Scoped([this] { Close(); });
  if (auto* languages = Brindle::LanguageManager::Instance())
    languageChanged_ = languages->OnLanguageChanged.Scoped([this](const Brindle::LanguagePtr& l) { TextRefresh(l); });
}

void CertificateUI::HandleOpen() {
  // The day may have changed since SetContent ran, so the date is written again on opening.
  TextRefresh(CurrentLanguage());
  if (auto* game = mainCam.Get()) game->alpha = 0;
  SetButtonsShown(true);
  if (auto* notice = savedNotice.Get()) notice->GetObject()->SetActive(false);
  UIRoot::HandleOpen();
  if (auto* popup = takeaScreenshotPopup.Get()) {
    // Set on each opening, so a changed popupKey shows up the next time the screen opens.
    popup->SetContent(Brindle::LocalizationKey(popupKey));
    popup->Open();
  }
}

void CertificateUI::HandleClose() {
  if (auto* game = mainCam.Get()) game->alpha = 1;
  if (auto* popup = takeaScreenshotPopup.Get()) popup->GetObject()->SetActive(false);
  // Closing in the middle of a save drops the rest of the routine, including the step that shows
  // the buttons again; HandleOpen shows them for the next visit.
  saving.Stop();
  CloseCertificate().Raise();
  UIRoot::HandleClose();
}

void CertificateUI::OnDestroy() {
  // Released before the base class tears down, so a language change can no longer reach
  // TextRefresh from here on.
  languageChanged_.Reset();
  UIRoot::OnDestroy();
}

void CertificateUI::SetContent() {
  contentSet = true;
  RuntimeChallenge* challenge = ContentLookup::ActiveChallenge();
  if (!challenge) {
    Engine::Log::Warning("Certificate content set without an active challenge", this);
    return;
  }
  SetText(playtimeField, GetTimeInMinutesSeconds(challenge->TimePlayed));
  SetText(dateField, CertificateText::Today(IsEnglish(CurrentLanguage())));
  ScoreManager* scores = ScoreManager::Instance();
  // The challenge's own score stands in when there is no score manager.
  SetText(impactScoreField, std::to_string(scores ? scores->TotalScore() : challenge->Score));
  PresidentData* president = challenge->President();
  SetText(presidentName, president ? president->presidentName : std::string());
  if (auto* mount = presidentPortraitMount.Get()) {
    // SetContent can run more than once; clearing the mount first keeps portraits from piling up.
    for (auto* old : mount->Children()) Engine::Object::Destroy(old);
    // The framed portrait lies beside the president's portrait ("…/Portrait" → "…/Framed.svg").
    std::string icon = president ? president->icon : std::string();
    // Without a president, or with an icon path that has no slash, the mount stays empty.
    if (auto slash = icon.rfind('/'); slash != std::string::npos)
      Paper::PictureIfPresent(mount, "Framed", icon.substr(0, slash) + "/Framed.svg");
  }
  // playerNameSource, when set, replaces the session lookup entirely. An empty name is treated
  // like a missing one, so exactly one of the name and the anonymous element is switched on.
  std::optional<std::string> player = playerNameSource ? playerNameSource() : LoggedInPlayerName();
  if (auto* name = playerName.Get()) {
    name->SetText(player.value_or(""));
    name->GetObject()->SetActive(player && !player->empty());
  }
  if (auto* anonymous = anonymousName.Get()) anonymous->SetActive(!player || player->empty());
  ChallengeData* data = challenge->ChallengeReference();
  if (auto* title = challengeTitleKey.Get()) title->SetKey(Brindle::LocalizationKey(data ? data->challengeName : ""));
  SuggestionData* suggestion = challenge->SelectedSuggestion();
  if (auto* title = selectedSuggestionTitleKey.Get())
    title->SetKey(Brindle::LocalizationKey(suggestion ? suggestion->title : ""));
  SetText(insightsCollectedText, std::to_string(challenge->GetTotalAhaMomentsDiscovered()));
  SetCertificateContactsContent();
  SetCertificateThoughtsContent();
  TextRefresh(CurrentLanguage());
}

void CertificateUI::SetCertificateContactsContent() {
  RuntimeChallenge* challenge = ContentLookup::ActiveChallenge();
  // Started interviews are packed to the front, so rows fill without gaps: with interviews 1 and 3
  // started, they take rows 0 and 1 and the later rows are hidden. Interviews beyond the last row
  // are left out. The pointers are borrowed from the challenge and used only during this call.
  std::vector<const RuntimeInterview*> started;
  if (challenge)
    for (const auto& interview : challenge->InterviewsData())
      if (interview && interview->HasStarted()) started.push_back(interview.get());
  for (size_t i = 0; i < intervieweeContacts.size(); ++i) {
    CertificateContact* entry = intervieweeContacts[i].Get();
    if (!entry) continue;
    if (i < started.size())
      entry->SetContent(*started[i]);
    else if (entry->GetObject())
      entry->GetObject()->SetActive(false);  // an unused row shows nothing from an earlier game
  }
}

void CertificateUI::SetCertificateThoughtsContent() {
  RuntimeChallenge* challenge = ContentLookup::ActiveChallenge();
  SuggestionData* suggestion = challenge ? challenge->SelectedSuggestion() : nullptr;
  int discovered = 0;
  if (suggestion)
    for (const AhaMomentData* finding : suggestion->AhaMoments) discovered += challenge->IsMomentDiscovered(finding);
  SetText(suggestionInsightsCollectedScoreText, std::to_string(discovered));
  Findings* list = suggestionInsights.Get();
  if (!list) return;
  if (suggestion) list->ShowMoments(*suggestion);
  list->ShowBasedOnFindings(discovered > 0);
}

void CertificateUI::TextRefresh(const Brindle::LanguagePtr& language) {
  if (!contentSet) return;
  SetText(dateField, CertificateText::Today(IsEnglish(language)));
  // Only a notice already on screen is rewritten, so a language change never brings up a hidden
  // one.
  if (auto* notice = savedNotice.Get(); notice && notice->GetObject()->ActiveSelf()) ShowSavedNotice();
}

void CertificateUI::SetButtonsShown(bool shown) {
  for (auto* button : {printButton.Get(), backButton.Get()})
    if (button) button->GetObject()->SetActive(shown);
}

void CertificateUI::SaveCertificate() {
  // A second click during a save is ignored, since starting again would replace the handle of the
  // running routine.
  if (saving.IsRunning() || !IsOpen()) return;
  saving = StartRoutine(SaveCertificate_CR());
}

Engine::Routine CertificateUI::SaveCertificate_CR() {
  SetButtonsShown(false);
  if (auto* notice = savedNotice.Get()) notice->GetObject()->SetActive(false);
  co_await Engine::EndOfFrame();
  std::string error;
  auto path = WriteCertificatePng(&error);
  // In a browser the data folder is out of the player's reach: the page hands the picture over.
  auto* page = Engine::HostPage::Current();
  auto png = path && page ? Engine::Files::ReadAllText(*path) : std::nullopt;
  offered = png && page->OfferFile(path->filename().string(), *png, "image/png");
  SetButtonsShown(true);
  saveFailed = !path;
  ShowSavedNotice();
}

void CertificateUI::ShowSavedNotice() {
  auto* notice = savedNotice.Get();
  if (!notice) return;
  Brindle::LanguagePtr language = CurrentLanguage();
  const char* key = saveFailed ? "UI/Decision/Certificate/SaveFailed"
                    : offered  ? "UI/Decision/Certificate/Downloaded"
                               : "UI/Decision/Certificate/Saved";
  std::string text = language ? language->Get(key) : key;
  if (!saveFailed && offered && lastSavedPath) text += "\n" + lastSavedPath->filename().string();
  notice->SetText(text);
  notice->GetObject()->SetActive(saveFailed || lastSavedPath);
}

std::optional<Engine::Files::Path> CertificateUI::WriteCertificatePng(std::string* error) {
  ScreenshotCamera* camera = screenshotCam.Get();
  if (!camera) {
    if (error) *error = "no screenshot camera";
    return std::nullopt;
  }
  // Set before every capture, so the camera takes the page that is current now.
  camera->SetCanvas(Page());
  auto png = camera->TakeScreenshot();
  if (!png) {
    if (error) *error = "the page could not be captured";
    return std::nullopt;
  }
  Engine::Files::Path folder = Engine::Files::PersistentDataPath() / FOLDER;
  std::string why;
  if (!Engine::Files::CreateDirectories(folder, &why)) {
    Engine::Log::Error("Could not create " + folder.string() + ": " + why, this);
    if (error) *error = why;
    return std::nullopt;
  }
  Engine::Files::Path path = folder / FileNameNow();
  for (int n = 2; Engine::Files::Exists(path) && n < 100; ++n)  // two saves in one second keep both
    path = folder / (path.stem().string().substr(0, 31) + "_" + std::to_string(n) + ".png");
  if (!Engine::Files::WriteAllText(path, *png, &why)) {
    Engine::Log::Error("Could not write " + path.string() + ": " + why, this);
    if (error) *error = why;
    return std::nullopt;
  }
  Engine::Log::Info("Certificate saved to " + path.string(), this);
  // Reached only after a successful write, so a failed save keeps the path of the last good one.
  lastSavedPath = path;
  return path;
}

}  // namespace Vantor
