#include "teacher/page_text.h"

#include <map>
#include <utility>

namespace VantorServices {
namespace {

using Texts = std::map<std::string, std::pair<const char*, const char*>>;  // key -> English, Spanish

const Texts& AllTexts() {
  static const Texts texts = {
      {"title", {"Class report", "Informe de la clase"}},
      {"lang.other", {"Español", "English"}},
      {"lang.other.code", {"es", "en"}},
      {"login.heading", {"Teacher's login", "Acceso para docentes"}},
      {"login.intro",
       {"Log in with your teacher's account to read your classes' reports.",
        "Inicia sesión con tu cuenta de docente para leer los informes de tus clases."}},
      {"login.name", {"User name", "Nombre de usuario"}},
      {"login.password", {"Password", "Contraseña"}},
      {"login.submit", {"Log in", "Entrar"}},
      {"login.wrong", {"Wrong user name or password.", "Nombre de usuario o contraseña incorrectos."}},
      {"login.wait",
       {"Too many failed logins: try again in {0} seconds.",
        "Demasiados intentos fallidos: vuelve a intentarlo dentro de {0} segundos."}},
      {"login.expired",
       {"The form had expired; please try again.", "El formulario había caducado; inténtalo de nuevo."}},
      {"logout", {"Log out", "Cerrar sesión"}},
      {"forbidden.heading", {"Not available", "No disponible"}},
      {"forbidden.notTeacher",
       {"Only a teacher's account can read class reports.",
        "Solo una cuenta de docente puede leer los informes de las clases."}},
      {"forbidden.notYours", {"This class is not one of yours.", "Esta clase no es una de las tuyas."}},
      {"notFound", {"There is no such student in this class.", "No hay ningún estudiante así en esta clase."}},
      {"classes.heading", {"Your classes", "Tus clases"}},
      {"classes.none",
       {"You have no class yet. Make one with: vantor-services add-class NAME --teacher YOU",
        "Aún no tienes ninguna clase. Crea una con: vantor-services add-class NOMBRE --teacher TÚ"}},
      {"classes.students", {"{0} students", "{0} estudiantes"}},
      {"class.back", {"All classes", "Todas las clases"}},
      {"class.csv", {"Download the grid (CSV)", "Descargar la tabla (CSV)"}},
      {"class.print",
       {"To print, use your browser's Print command.", "Para imprimir, usa la orden Imprimir del navegador."}},
      {"class.grid", {"Progress of each student", "Progreso de cada estudiante"}},
      {"class.gridHint",
       {"Scroll sideways to see every challenge.", "Desplázate de lado para ver todos los desafíos."}},
      {"class.empty", {"Nobody is enrolled in this class yet.", "Aún no hay nadie inscrito en esta clase."}},
      {"class.student", {"Student", "Estudiante"}},
      {"class.challenges", {"Challenge by challenge", "Desafío por desafío"}},
      {"stage.notStarted", {"Not started", "Sin empezar"}},
      {"stage.briefing", {"Briefing", "Reunión inicial"}},
      {"stage.interview", {"Interview {0} of 3", "Entrevista {0} de 3"}},
      {"stage.suggestion", {"Choosing a recommendation", "Eligiendo una recomendación"}},
      {"stage.finished", {"Finished", "Terminado"}},
      {"cell.score", {"{0} points", "{0} puntos"}},
      {"cell.stars", {"{0} of 3 stars", "{0} de 3 estrellas"}},
      {"cell.times", {"finished {0} times", "terminado {0} veces"}},
      {"cell.replaying", {"playing again: {0}", "jugando otra vez: {0}"}},
      {"cell.time", {"{0} min played", "{0} min jugados"}},
      {"cell.last", {"last played {0}", "última vez {0}"}},
      {"csv.status", {"status", "estado"}},
      {"csv.score", {"score", "puntos"}},
      {"csv.stars", {"stars", "estrellas"}},
      {"csv.minutes", {"minutes played", "minutos jugados"}},
      {"csv.last", {"last played", "última vez"}},
      {"summary.counts", {"Began it: {0}. Finished it: {1}.", "Lo empezaron: {0}. Lo terminaron: {1}."}},
      {"summary.nobody", {"Nobody has played this challenge yet.", "Nadie ha jugado este desafío todavía."}},
      {"summary.suggestions", {"What the students recommended", "Lo que recomendaron los estudiantes"}},
      {"summary.suggestion", {"Recommendation", "Recomendación"}},
      {"summary.chosenBy", {"Students", "Estudiantes"}},
      {"summary.history", {"History", "Historia"}},
      {"summary.historyChose", {"History chose this", "La historia eligió esta"}},
      {"summary.findings", {"Findings, the most missed first", "Hallazgos, los más pasados por alto primero"}},
      {"summary.finding", {"Finding", "Hallazgo"}},
      {"summary.side", {"Side", "Lado"}},
      {"summary.foundBy", {"Found by", "Encontrado por"}},
      {"summary.foundOf", {"{0} of {1}", "{0} de {1}"}},
      {"summary.highlighted",
       {"Finding highlighted in the briefing: For {0}, Against {1}.",
        "Hallazgo destacado en la reunión: a favor {0}, en contra {1}."}},
      {"side.pro", {"For", "A favor"}},
      {"side.con", {"Against", "En contra"}},
      {"student.none", {"This student has not played yet.", "Este estudiante aún no ha jugado."}},
      {"student.recommendation", {"Recommendation", "Recomendación"}},
      {"student.highlighted", {"Finding highlighted", "Hallazgo destacado"}},
      {"student.findings", {"Findings discovered", "Hallazgos descubiertos"}},
      {"student.noFindings", {"No finding discovered yet.", "Aún no ha descubierto ningún hallazgo."}},
      {"student.score", {"Score", "Puntuación"}},
      {"student.status", {"Progress", "Progreso"}},
      {"none", {"none yet", "todavía ninguna"}},
  };
  return texts;
}

}  // namespace

std::string PageLanguage(const std::string& requested, const std::string& acceptLanguage) {
  if (requested == "es" || requested == "en") return requested;
  return acceptLanguage.rfind("es", 0) == 0 ? "es" : "en";
}

std::string PageText(const std::string& language, const std::string& key, const std::string& first,
                     const std::string& second) {
  auto found = AllTexts().find(key);
  if (found == AllTexts().end()) return key;
  std::string text = language == "es" ? found->second.second : found->second.first;
  if (auto at = text.find("{0}"); at != std::string::npos) text.replace(at, 3, first);
  if (auto at = text.find("{1}"); at != std::string::npos) text.replace(at, 3, second);
  return text;
}

}  // namespace VantorServices
