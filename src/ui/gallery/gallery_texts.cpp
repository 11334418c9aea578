#include "ui/gallery/gallery_texts.h"

#include <utility>
#include <vector>

#include "text_audio/language_manager.h"

namespace Vantor::Gallery {

namespace {

struct Line {
  const char* key;
  const char* en;
  const char* es;
};

const std::vector<Line>& Lines() {
  static const std::vector<Line> lines = {
      {"Gallery/Title", "<b>Vantor</b>  <color=#A9B8CC>Gallery</color>", "<b>Vantor</b>  <color=#A9B8CC>Galería</color>"},
      {"Gallery/Subtitle", "Every control, animation, sound and text feature the game's screens are built from.",
       "Todos los controles, animaciones, sonidos y textos de las pantallas del juego."},
      {"Gallery/Language", "Español", "English"},
      {"Gallery/Exit", "Exit to title", "Volver al inicio"},
      {"Gallery/Controls", "Controls", "Controles"},
      {"Gallery/Primary", "Primary", "Principal"},
      {"Gallery/Secondary", "Secondary", "Secundario"},
      {"Gallery/Danger", "Delete", "Borrar"},
      {"Gallery/Disabled", "Disabled", "Desactivado"},
      {"Gallery/Subtitles", "Subtitles", "Subtítulos"},
      {"Gallery/GlossaryLinks", "Glossary links", "Enlaces del glosario"},
      {"Gallery/Easy", "Easy", "Fácil"},
      {"Gallery/Hard", "Hard", "Difícil"},
      {"Gallery/Progress", "Reading speed", "Velocidad de lectura"},
      {"Gallery/Name", "Your name", "Tu nombre"},
      {"Gallery/Password", "Password", "Contraseña"},
      {"Gallery/Contacts", "Contacts", "Contactos"},
      {"Gallery/Text", "Rich text and glossary", "Texto y glosario"},
      {"Gallery/Story",
       "In October 1962 a <link=u2>U-2</link> spy plane photographed Soviet <link=missile>missiles</link> in Cuba. "
       "<b>President Kennedy</b> answered with a naval <link=quarantine>quarantine</link> instead of an "
       "<link=air_strike>air strike</link>. <size=22><color=#5B6B7F>Tap a highlighted term to read what it means.</color></size>",
       "En octubre de 1962, un avión espía <link=u2>U-2</link> fotografió <link=missile>misiles</link> soviéticos en Cuba. "
       "<b>El presidente Kennedy</b> respondió con una <link=quarantine>cuarentena</link> naval en lugar de un "
       "<link=air_strike>ataque aéreo</link>. <size=22><color=#5B6B7F>Toca un término resaltado para leer qué significa.</color></size>"},
      {"Gallery/Motion", "Animation and timeline", "Animación y línea de tiempo"},
      {"Gallery/ShowPanel", "Show panel", "Mostrar panel"},
      {"Gallery/HidePanel", "Hide panel", "Ocultar panel"},
      {"Gallery/Back", "Back", "Atrás"},
      {"Gallery/PanelText", "<b>Animated panel.</b> Its animator fades and slides it in and out.",
       "<b>Panel animado.</b> Su animador lo hace aparecer y desaparecer deslizándose."},
      {"Gallery/PlayTimeline", "Play timeline", "Reproducir"},
      {"Gallery/Timeline/Idle", "Timeline stopped", "Línea de tiempo detenida"},
      {"Gallery/Timeline/Briefing", "Briefing", "Informe"},
      {"Gallery/Timeline/Interviews", "Interviews", "Entrevistas"},
      {"Gallery/Timeline/Decision", "Decision", "Decisión"},
      {"Gallery/Sound", "Sound", "Sonido"},
      {"Gallery/PlayMusic", "Play music", "Música"},
      {"Gallery/StopMusic", "Stop music", "Parar música"},
      {"Gallery/Effect", "Effect", "Efecto"},
      {"Gallery/Voice", "Voice line", "Voz"},
      {"Gallery/Master", "Master", "General"},
      {"Gallery/Music", "Music", "Música"},
      {"Gallery/Effects", "Effects", "Efectos"},
      {"Gallery/VoiceVolume", "Voice", "Voz"},
      {"Gallery/Playing", "playing", "sonando"},
      {"Gallery/Silent", "silent", "en silencio"},
      {"Gallery/Status/Ready", "Ready. Tab moves the focus; Enter or Space activates.",
       "Listo. Tab mueve el foco; Intro o Espacio activan."},
      {"Gallery/Status/Pressed", "You pressed: ", "Has pulsado: "},
      {"Gallery/Status/Typed", "Name: ", "Nombre: "},
      {"Gallery/Status/Effect", "Effect played.", "Efecto reproducido."},
      {"Gallery/Status/Music", "Music started.", "Música iniciada."},
      {"Gallery/Status/MusicStopped", "Music fading out.", "La música se apaga."},
      {"Gallery/Status/Voice", "Voice line playing; the music ducks under it.", "Suena la voz; la música baja mientras tanto."},
      {"Gallery/Status/NoVoice", "No voice file for this line yet (vantor-tool vo generate).",
       "Todavía no hay archivo de voz para esta frase (vantor-tool vo generate)."},
      {"Gallery/Status/VoiceEnglishOnly", "Voice-over exists in English only.", "La locución solo existe en inglés."},
      {"Gallery/Status/Confirmed", "You chose to leave.", "Has elegido salir."},
      {"Gallery/Status/Cancelled", "You chose to stay.", "Has elegido quedarte."},
      {"Gallery/Status/TimelineDone", "Timeline finished.", "La línea de tiempo ha terminado."},
      {"Gallery/Yes", "Leave", "Salir"},
      {"Gallery/No", "Stay", "Quedarme"},
      {"Gallery/Close", "Close", "Cerrar"},
      {"Gallery/Footer", "Tab and the arrow keys move the focus  \u00b7  Enter or Space activates  \u00b7  drag or scroll the list",
       "Tab y las flechas mueven el foco  \u00b7  Intro o Espacio activan  \u00b7  arrastra o desplaza la lista"},
      // The exit question of the shared confirmation dialog, in case the shipped tables lack it.
      {"UI/Settings/ExitConfirm/LoggedIn", "Return to the title screen? Your progress is saved to your account.",
       "¿Volver a la pantalla de inicio? Tu progreso se guarda en tu cuenta."},
      {"UI/Settings/ExitConfirm/NotLoggedIn", "Return to the title screen? Your progress is saved on this device.",
       "¿Volver a la pantalla de inicio? Tu progreso se guarda en este dispositivo."},
  };
  return lines;
}

}  // namespace

Brindle::LanguagePtr MakeLanguage(const std::string& code) {
  auto language = Brindle::LocalizationLanguage::Load("strings/" + code + ".json");
  if (!language) language = std::make_shared<Brindle::LocalizationLanguage>(Brindle::LanguageCode(code));
  bool es = code == "es";
  for (const Line& line : Lines())
    if (!language->Contains(line.key)) language->Set(line.key, es ? line.es : line.en);
  return language;
}

std::string Say(const std::string& key) {
  auto* manager = Brindle::LanguageManager::Instance();
  if (!manager || !manager->Current()) return "<" + key + ">";
  return manager->Current()->Get(key);
}

}  // namespace Vantor::Gallery
