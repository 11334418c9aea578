// CertificateUI: the certificate screen (UI root "Certificate"): a printable page with the date, the
// play time, the score, the president, the challenge, the chosen suggestion, the contacts
// interviewed with a star per finding, and the findings for and against it. The page can be saved
// as a PNG into the player's data folder ("Certificates/"); in a browser the hosting page also hands
// it to the player (a download, or the share sheet on a phone). The screen says so in a sentence
// (the path goes to the log).
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/event.h"
#include "engine/files.h"
#include "engine/routine.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/text.h"
#include "game/contracts/certificate.h"
#include "game/contracts/stage_events.h"
#include "game/results/certificate_entries.h"
#include "game/results/screenshot_camera.h"
#include "game/suggestions/findings.h"
#include "text_audio/localization_language.h"
#include "text_audio/localized_text.h"
#include "ui/ui_root.h"
#include "ui/universal_confirmation.h"

namespace Vantor {

class CertificateUI : public Tessary::UIRoot, public ICertificate {
 public:
  static constexpr const char* ID = "Certificate";
  static constexpr const char* FOLDER = "Certificates";  // inside the persistent data folder
  CertificateUI() { m_id = ID; }

  // Functional elements.
  Engine::Weak<ScreenshotCamera> screenshotCam;
  Engine::Weak<Engine::Object> certificateCanvas;    // the page; the screen's own object when unset
  Engine::Weak<Engine::CanvasGroup> mainCam;         // the game view, hidden while the certificate is open
  Engine::Weak<Engine::Button> printButton;          // saves the page as a picture
  Engine::Weak<Engine::Button> backButton;           // closes the certificate
  Engine::Weak<UniversalConfirmation> takeaScreenshotPopup;
  Engine::Weak<Engine::Button> popupClose, fullScreenClose;
  Engine::Weak<Engine::Text> savedNotice;            // where the picture went, or why it failed

  // Content.
  Engine::Weak<Engine::Text> dateField, playtimeField, impactScoreField;
  Engine::Weak<Engine::Text> presidentName;          // as written
  Engine::Weak<Engine::Object> presidentPortraitMount;  // the president's framed portrait, where the art has one
  Engine::Weak<Engine::Text> playerName;             // the logged-in player's name; hidden when none is known
  Engine::Weak<Engine::Object> anonymousName;        // shown instead when no name is known
  Engine::Weak<Brindle::LocalizedText> challengeTitleKey, selectedSuggestionTitleKey;
  Engine::Weak<Engine::Text> insightsCollectedText;
  std::vector<Engine::Weak<CertificateContact>> intervieweeContacts;
  Engine::Weak<Engine::Text> suggestionInsightsCollectedScoreText;
  Engine::Weak<Findings> suggestionInsights;  // its findings for and against; a note when none was found
  std::string popupKey = "Core/Certificate/ScreenshotPrompt";
  bool contentSet = false;
  // The name printed for the player; the default asks the session manager for a logged-in player.
  std::function<std::optional<std::string>()> playerNameSource;

  // Raised when the certificate closes: the game's stage event.
  static Engine::Event<>& CloseCertificate() { return StageEvents::CloseCertificate; }

  // Fills the page from the active challenge and the score manager (the director calls it when the
  // results stage is entered, after the score was computed).
  void SetContent() override;
  // Rewrites the date in the language's order (only once content is set).
  void TextRefresh(const Brindle::LanguagePtr& language);
  static std::string GetTimeInMinutesSeconds(double seconds);
  void SetCertificateContactsContent();
  void SetCertificateThoughtsContent();

  // Hides the buttons, waits for the end of the frame, writes the page as a PNG, shows the buttons
  // again and tells the player where the file went. Acts once at a time.
  void SaveCertificate();
  Engine::Routine SaveCertificate_CR();
  // Captures the page and writes it; the file written, or nullopt (the reason in *error).
  std::optional<Engine::Files::Path> WriteCertificatePng(std::string* error = nullptr);
  const std::optional<Engine::Files::Path>& LastSavedPath() const { return lastSavedPath; }
  bool IsSaving() const { return saving.IsRunning(); }

 protected:
  void HandleInitialize() override;  // wires the buttons and the prompt once; listens to languages
  void HandleOpen() override;        // date refreshed, game view hidden, screen and prompt opened
  void HandleClose() override;       // game view shown, CloseCertificate raised, screen closed
  void OnDestroy() override;

 private:
  Engine::Object* Page() const;
  void SetButtonsShown(bool shown);
  void ShowSavedNotice();  // the saved-to message (with the path) in the current language
  bool saveFailed = false;
  bool offered = false;  // the hosting page gave the picture to the player (a download, a share)
  std::optional<Engine::Files::Path> lastSavedPath;
  Engine::RoutineHandle saving;
  Engine::Subscription languageChanged_, printClick_, backClick_, popupCloseClick_, fullScreenClick_, confirm_, cancel_;
};

}  // namespace Vantor
