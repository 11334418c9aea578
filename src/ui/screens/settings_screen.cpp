#include "engine/render/font.h"
#include "engine/ui/accessibility.h"
#include "engine/ui/modal_scope.h"
#include "engine/ui/widgets.h"
#include "text_audio/language_manager.h"
#include "text_audio/localized_text.h"
#include "ui/screens/frontend_screens.h"
#include "ui/screens/paper_style.h"
#include "ui/settings/self_voicing.h"
#include "ui/settings/settings_panel.h"

namespace Tessary {

using namespace Engine;
using namespace Paper;

SettingsPanel* BuildSettings(const ScreenCanvas& where) {
  SelfVoicing::InstallStringTableNames();  // the sliders are named by string-table keys
  bool portrait = where.portrait;
  Object* root = ScreenRoot(where.canvas, "Settings");
  auto* panel = root->AddComponent<Vantor::VantorSettingsPanel>();
  panel->m_id = "Settings";
  Vec2 size = portrait ? Vec2{960, 1500} : Vec2{1320, 900};
  Image* card = ModalCard(root, "Card", size);
  Object* c = card->GetObject();
  TitleBand(c, "UI/Settings/Title");

  // Audio: a column of labelled sliders under the master switch.
  float columnWidth = portrait ? 840.0f : 560.0f;
  Vec2 audioAt = portrait ? Vec2{0, -size.y / 2 + 200} : Vec2{-310, -size.y / 2 + 190};
  Toggle* master = Check(c, "Audio", "UI/Settings/Audio", {columnWidth, 64});
  Place(master->GetObject(), {columnWidth, 64}, audioAt);
  const char* sliders[][2] = {{"Voice", "UI/Settings/Voice"}, {"Effects", "UI/Settings/Effects"}, {"Music", "UI/Settings/Music"}};
  Slider* made[3];
  for (int i = 0; i < 3; ++i) {
    float y = audioAt.y + 100 + i * 130.0f;
    Text* label = Say(c, std::string(sliders[i][0]) + "Label", sliders[i][1], kBody, kInk);
    Place(label->GetObject(), {columnWidth, 44}, {audioAt.x, y});
    made[i] = Volume(c, sliders[i][0], {columnWidth, 56});
    made[i]->GetObject()->AddComponent<Accessible>()->labelKey = sliders[i][1];
    Place(made[i]->GetObject(), {columnWidth, 56}, {audioAt.x, y + 56});
  }
  Text* voiceNote = Say(c, "VoiceNote", "UI/Settings/VoiceEnglishOnly", kSmall, kSlate);
  voiceNote->italic = true;
  Place(voiceNote->GetObject(), {columnWidth, 36}, {audioAt.x, audioAt.y + 100 + 3 * 130.0f - 10});

  // Reading and language on the other side (below the audio in portrait).
  Vec2 readAt = portrait ? Vec2{0, audioAt.y + 640} : Vec2{310, audioAt.y};
  Toggle* spanish = Check(c, "Language", "UI/Settings/Spanish", {columnWidth, 64});
  Place(spanish->GetObject(), {columnWidth, 64}, readAt);
  Toggle* glossary = Check(c, "GlossaryLinks", "UI/Settings/GlossaryLinks", {columnWidth, 64});
  Place(glossary->GetObject(), {columnWidth, 64}, {readAt.x, readAt.y + 100});
  Toggle* reader = Check(c, "ScreenReader", "UI/Settings/ScreenReader", {columnWidth, 64});
  Place(reader->GetObject(), {columnWidth, 64}, {readAt.x, readAt.y + 200});
  Text* readerNote = Say(c, "ScreenReaderNote", "UI/Settings/ScreenReaderNote", kSmall, kSlate);
  readerNote->italic = true;
  Place(readerNote->GetObject(), {columnWidth, 90}, {readAt.x, readAt.y + 280});

  Button* exit = Action(c, "ExitToTitle", "UI/Settings/ExitToTitle", Kind::Danger, {420, kTarget});
  Button* confirm = Action(c, "Confirm", "UI/Settings/Done", Kind::Primary, {420, kTarget});
  Row({exit->GetObject(), confirm->GetObject()}, {420, kTarget}, {0, size.y / 2 - 56 - (portrait ? 154.0f : 44.0f)},
      portrait, portrait ? 20.0f : kGap);

  Object* ask = Object::Create("ExitConfirm", root);
  ask->Transform().Stretch();
  Image* askCard = ModalCard(ask, "Card", portrait ? Vec2{900, 600} : Vec2{1000, 480});
  Text* question = Say(askCard->GetObject(), "Question", "UI/Settings/ExitConfirm/NotLoggedIn", kBody + 2, kInk,
                       TextAlign::Center);
  Place(question->GetObject(), {portrait ? 800.0f : 880.0f, 220}, {0, portrait ? -120.0f : -80.0f});
  Button* stay = Action(askCard->GetObject(), "Cancel", "UI/Settings/ExitConfirm/Stay", Kind::Secondary, {380, kTarget});
  Button* leave = Action(askCard->GetObject(), "Confirm", "UI/Settings/ExitConfirm/Leave", Kind::Danger, {380, kTarget});
  Row({stay->GetObject(), leave->GetObject()}, {380, kTarget}, {0, portrait ? 140.0f : 130.0f}, portrait);
  ask->SetActive(false);
  panel->exitConfirmation = ask;
  panel->exitQuestion = question->GetObject()->GetComponent<Brindle::LocalizedText>();
  panel->exitConfirmButton = leave;
  panel->exitCancelButton = stay;
  askCard->GetObject()->GetComponent<ModalScope>()->CloseWith(stay);

  panel->masterAudioOnOff = master;
  panel->voiceSlider = made[0];
  panel->soundEffectsSlider = made[1];
  panel->backgroundMusicSlider = made[2];
  panel->languageToggle = spanish;
  panel->glossaryLinksOnOff = glossary;
  panel->screenReaderOnOff = reader;
  panel->exitToTitleButton = exit;
  card->GetObject()->GetComponent<ModalScope>()->CloseWith(confirm);
  panel->confirmButton = confirm;
  panel->languageToggleOnCode = "es";
  panel->languageToggleOffCode = "en";
  return panel;
}

}  // namespace Tessary
